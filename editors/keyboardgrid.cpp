/*
 * Draws a font's glyphs into one bitmap and marks the cell under the mouse by inverting its border
 * in place. Build has to run first: it sets the cell sizes from which CodeAt and InvertFrame work
 * out positions, and it resets the hover. hovered_ names the one cell whose frame is inverted, so
 * Hover and ClearHover can restore that cell by inverting it again.
 */
#include "editors/keyboardgrid.h"

#include <algorithm>
#include <cstdio>

#include "firmware/fonts.h"
#include "firmware/messagetable.h"

namespace tessera {

namespace {

constexpr int kMsgCharacter = 49;  // "Carácter :"

}  // namespace

void KeyboardGrid::Build(const TMHWFont* fonts, uint8_t fontIndex) {
  cellWidth_ = 0;
  cellHeight_ = 0;
  hovered_ = -1;
  const TFontRecord* font =
      fonts != nullptr && fontIndex < kMaxFonts ? &fonts->Font(fontIndex) : nullptr;
  if (font != nullptr) {
    for (const TGlyph& g : font->Glyphs) cellWidth_ = std::max<int>(cellWidth_, g.Width);
    cellHeight_ = font->Height;
  }
  // Covers a missing font as well as one without width or height; the old picture is dropped with
  // the sizes.
  if (Empty()) {
    cellWidth_ = cellHeight_ = 0;
    picture_ = Bitmap();
    return;
  }
  picture_ = Bitmap(Width(), Height(), 24);
  picture_.Fill(kWhite);
  for (int code = 0; code < kGlyphCount; ++code) {
    fonts->DrawChar(picture_, static_cast<uint8_t>(code), ColorValue(kBlack),
                    (code % kCellsPerRow) * cellWidth_, (code / kCellsPerRow) * cellHeight_,
                    fontIndex);
  }
}

std::optional<int> KeyboardGrid::CodeAt(int x, int y) const {
  if (Empty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return std::nullopt;
  // With cells 12 wide and 20 high, the point (30, 45) lies in row 2, column 2, which gives 34.
  // The Empty test above keeps both divisors from being 0.
  return kCellsPerRow * (y / cellHeight_) + x / cellWidth_;
}

bool KeyboardGrid::Hover(int x, int y) {
  const std::optional<int> code = CodeAt(x, y);
  if (!code || *code == hovered_) return false;
  InvertFrame(*code);
  if (hovered_ != -1) InvertFrame(hovered_);
  hovered_ = *code;
  return true;
}

void KeyboardGrid::ClearHover() {
  if (hovered_ != -1) InvertFrame(hovered_);
  hovered_ = -1;
}

void KeyboardGrid::InvertFrame(int code) {
  const int left = (code % kCellsPerRow) * cellWidth_;
  const int top = (code / kCellsPerRow) * cellHeight_;
  const int right = left + cellWidth_ - 1;
  const int bottom = top + cellHeight_ - 1;
  // Each pixel of the frame once, the corners included, so that a second call restores them.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (y != top && y != bottom && x != left && x != right) continue;
      const RgbColor c = picture_.PixelColor(x, y);
      picture_.SetPixelColor(
          x, y,
          {static_cast<uint8_t>(~c.R), static_cast<uint8_t>(~c.G), static_cast<uint8_t>(~c.B)});
    }
  }
}

std::string KeyboardGrid::StatusText(const MessageTable& messages, int code) {
  char hex[8];
  // The mask limits the text to two digits.
  std::snprintf(hex, sizeof hex, "%02X", code & 0xFF);
  return messages[kMsgCharacter] + " " + std::to_string(code) + " (0x" + hex + ")";
}

}  // namespace tessera
