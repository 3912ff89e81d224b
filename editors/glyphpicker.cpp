/*
 * Draws a font's glyphs into one bitmap and tracks which cell is framed and which is picked.
 * Prepare sets the cell size and the picture the other methods compute with; until it has run,
 * CodeAt finds no cell. MoveTo then turns a point into a code and shifts the frame by inverting
 * pixels in that same bitmap.
 */
#include "editors/glyphpicker.h"

#include "editors/fonteditor.h"

namespace tessera {

void GlyphPicker::Prepare(const TMHWFont& fonts, uint8_t fontIndex) {
  const TFontRecord& font = fonts.Font(fontIndex);
  PickerFontIndex = fontIndex;
  CellWidth = LargestGlyphWidth(font);
  CellHeight = font.Height;
  Picture = Bitmap(16 * CellWidth, 16 * CellHeight, 24);
  Picture.Fill(kWhite);
  for (int c = 0; c < kGlyphCount; ++c) {
    fonts.DrawChar(Picture, static_cast<uint8_t>(c), ColorValue(kBlack), CellWidth * (c % 16),
                   CellHeight * (c / 16), fontIndex);
  }
  HighlightedCode = -1;
  SelectedCode = -1;
}

std::optional<uint8_t> GlyphPicker::CodeAt(int x, int y) const {
  if (CellWidth == 0 || CellHeight == 0 || x < 0 || y < 0) return std::nullopt;
  if (x >= Picture.Width() || y >= Picture.Height()) return std::nullopt;
  // With cells 10 wide and 12 high, the point (57, 50) lies in row 4, column 5, which is code 69.
  return static_cast<uint8_t>((y / CellHeight * 16 + x / CellWidth) % 256);
}

// Inverting twice restores the pixels, so no copy of the unframed cell is kept. The scan visits
// each pixel once, corners included; inverting a corner twice in one pass would leave it unframed.
void GlyphPicker::InvertOutline(int code) {
  const int left = CellWidth * (code % 16);
  const int top = CellHeight * (code / 16);
  for (int y = top; y < top + CellHeight; ++y) {
    for (int x = left; x < left + CellWidth; ++x) {
      const bool edge =
          y == top || y == top + CellHeight - 1 || x == left || x == left + CellWidth - 1;
      if (!edge) continue;
      const RgbColor c = Picture.PixelColor(x, y);
      Picture.SetPixelColor(x, y,
                            {static_cast<uint8_t>(255 - c.R), static_cast<uint8_t>(255 - c.G),
                             static_cast<uint8_t>(255 - c.B)});
    }
  }
}

bool GlyphPicker::MoveTo(int x, int y) {
  const std::optional<uint8_t> code = CodeAt(x, y);
  // A point outside the grid leaves the old frame standing.
  if (!code || *code == HighlightedCode) return false;
  InvertOutline(*code);
  if (HighlightedCode != -1) InvertOutline(HighlightedCode);
  HighlightedCode = *code;
  return true;
}

std::string GlyphPicker::StatusText(const MessageTable& messages) const {
  if (HighlightedCode < 0) return {};
  return messages[49] + " " + std::to_string(HighlightedCode) + " (0x" +
         CodeListItem(static_cast<uint8_t>(HighlightedCode)) + ")";
}

}  // namespace tessera
