#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace tessera {

class MessageTable;
class TMHWFont;

// The picture of the virtual keyboard: the 256 glyphs of one receiver font in 16 rows of 16
// cells, code 16 x row + column in each. A cell is as wide as the font's widest glyph and as high
// as the font; each glyph is drawn black on white from its cell's top-left corner (the bitmap's
// top pixel row is never painted, as in every drawing of the receiver fonts). The cell under the
// mouse is framed by inverting the colours of its outermost pixels; inverting them again restores
// the cell.
class KeyboardGrid {
 public:
  static constexpr int kCellsPerRow = 16;

  // Lays the grid out for font fontIndex of fonts and draws it, without a hovered cell. A font
  // that is not loaded (or no fonts at all) gives an empty grid: no cells, no codes.
  void Build(const TMHWFont* fonts, uint8_t fontIndex);

  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  int Width() const { return kCellsPerRow * cellWidth_; }
  int Height() const { return kCellsPerRow * cellHeight_; }
  bool Empty() const { return cellWidth_ == 0 || cellHeight_ == 0; }

  // The code of the cell under the point (x, y) of the picture; none for a point outside the grid
  // and for an empty grid.
  std::optional<int> CodeAt(int x, int y) const;

  // The mouse moved to (x, y): the frame moves to the cell there, and true is returned when the
  // hovered code changed. A point outside the grid changes nothing.
  bool Hover(int x, int y);
  // The code under the mouse, -1 while none.
  int HoveredCode() const { return hovered_; }
  // Takes the frame away; no cell is hovered afterwards.
  void ClearHover();

  // The 24-bit picture, with the frame of the hovered cell.
  const Bitmap& Picture() const { return picture_; }

  // The status text of a hovered code: "Carácter :", the code in decimal and in two hexadecimal
  // digits, as "Carácter : 34 (0x22)".
  static std::string StatusText(const MessageTable& messages, int code);

 private:
  void InvertFrame(int code);

  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int hovered_ = -1;
  Bitmap picture_;
};

}  // namespace tessera
