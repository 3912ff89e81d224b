/*
 * Works out where the swatches of a palette pop-up lie, which one a click hits, the status text of
 * a colour and the grey of the selection mark, and converts screen masks to flags and back.
 * ColourPickerState::Click goes through PickerSwatchAt to the rectangles of PickerSwatchRect, so
 * layout and hit test share one set of numbers. Nothing here draws.
 */
#include "editors/colourpicker.h"

#include <cstdio>

#include "firmware/messagetable.h"

namespace tessera {

namespace {

constexpr int kMsgColour = 264;
constexpr int kMsgRed = 265;
constexpr int kMsgGreen = 266;
constexpr int kMsgBlue = 267;
constexpr int kMsgTransparency = 268;
constexpr int kMsgModeTexts = 269;  // modes 0, 1 and 2
constexpr int kPulseStep = 30;

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

// Index 6 gives column 2 and row 1, hence Left 1 + 4 + 48 = 53 and Top 1 + 4 + 24 = 29.
PickerRect PickerSwatchRect(int index) {
  const int column = index % 4;
  const int row = index / 4;
  return {kPickerFrameOffset + 4 + 24 * column, kPickerFrameOffset + 4 + 24 * row,
          kPickerSwatchSize, kPickerSwatchSize};
}

int PickerSwatchAt(int x, int y) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    if (PickerSwatchRect(i).Contains(x, y)) return i;
  }
  return -1;
}

std::string PickerStatusText(const MessageTable& messages, int index, const TPaletteEntry& entry) {
  const std::string sep = " -- ";
  std::string mode;
  if (entry.Mode <= kModeHalfTransparent) {
    // The three mode texts must stay consecutive in the message table, in mode order.
    mode = messages[kMsgModeTexts + entry.Mode];
  } else {
    mode = Hex(entry.Mode, 2);
  }
  return messages[kMsgColour] + " " + Hex(static_cast<unsigned>(index) & 0xF, 1) + sep +
         messages[kMsgRed] + " " + Hex(entry.R, 2) + sep + messages[kMsgGreen] + " " +
         Hex(entry.G, 2) + sep + messages[kMsgBlue] + " " + Hex(entry.B, 2) + sep +
         messages[kMsgTransparency] + " " + mode;
}

void MarkPulse::Tick() {
  // The sum is an int because 240 + 30 = 270 and 15 - 30 = -15 would wrap in a uint8_t and the
  // turn would be missed.
  int g = grey_ + (rising_ ? kPulseStep : -kPulseStep);
  if (g > 255) {
    g = 255;
    rising_ = false;
  } else if (g < 0) {
    g = 0;
    rising_ = true;
  }
  grey_ = static_cast<uint8_t>(g);
}

void ColourPickerState::Click(int x, int y) {
  const int swatch = PickerSwatchAt(x, y);
  if (swatch >= 0) Selected = static_cast<uint8_t>(swatch);
}

std::array<bool, kScreenCount> ScreensOfMask(uint32_t mask) {
  std::array<bool, kScreenCount> screens{};
  for (int n = 0; n < kScreenCount; ++n) screens[static_cast<size_t>(n)] = (mask >> n) & 1u;
  return screens;
}

uint32_t MaskOfScreens(const std::array<bool, kScreenCount>& screens) {
  uint32_t mask = 0;
  for (int n = 0; n < kScreenCount; ++n) {
    if (screens[static_cast<size_t>(n)]) mask |= 1u << n;
  }
  return mask;
}

}  // namespace tessera
