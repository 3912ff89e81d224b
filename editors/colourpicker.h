#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "resources/palette.h"
#include "resources/panel.h"

namespace tessera {

class MessageTable;

// The colour picker: a borderless pop-up of 16 palette swatches from which the user picks one
// palette index. The pop-up is 101 x 101 pixels: a frame of 100 x 100 at (1, 1) holding swatches
// of 20 x 20, swatch i at column i mod 4 and row i div 4, its corner at (4 + 24 x column,
// 4 + 24 x row) inside the frame.
inline constexpr int kPickerFrameOffset = 1;
inline constexpr int kPickerFrameSize = 100;
inline constexpr int kPickerSize = kPickerFrameSize + 1;
inline constexpr int kPickerSwatchSize = 20;

struct PickerRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
};

// Swatch i (0..15) in the pop-up's coordinates.
PickerRect PickerSwatchRect(int index);
// The swatch under a point of the pop-up (swatches tested in index order); -1 over none.
int PickerSwatchAt(int x, int y);

// The status-bar text that describes a swatch: "Color : A -- Rojo : FF -- Verde : 80 --
// Azul : 00 -- Transparencia : Opaco" (labels from the message table; a mode other than 0, 1
// and 2 as two hexadecimal digits).
std::string PickerStatusText(const MessageTable& messages, int index, const TPaletteEntry& entry);

// The pulsing grey of the selection mark: each tick moves the grey by 30, turning at black and
// white (0, 30, ..., 240, 255, 225, ..., 15, 0, 30, ...).
class MarkPulse {
 public:
  uint8_t Grey() const { return grey_; }
  bool Rising() const { return rising_; }
  void Tick();

 private:
  uint8_t grey_ = 0;
  bool rising_ = true;
};

// What the picker holds while it is open, and its answer: the chosen index + 1 (1..16).
class ColourPickerState {
 public:
  ColourPickerState(const PaletteEntries& entries, uint8_t selected)
      : Colours(entries), Selected(selected) {}

  PaletteEntries Colours;
  uint8_t Selected;
  MarkPulse Mark;

  // A left button down at a point of the pop-up: a swatch under it becomes the selection; any
  // click ends the pick, so one beside the swatches keeps the current colour.
  void Click(int x, int y);
  int Result() const { return Selected + 1; }
};

// The screen-visibility mask of a widget (kScreenCount screens): bit n set means the widget shows
// on screen n.
std::array<bool, kScreenCount> ScreensOfMask(uint32_t mask);
uint32_t MaskOfScreens(const std::array<bool, kScreenCount>& screens);

}  // namespace tessera
