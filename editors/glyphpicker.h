#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "firmware/fonts.h"
#include "firmware/messagetable.h"
#include "platform/bitmap.h"

namespace tessera {

// The glyph picker's work: the 256 glyphs of a font drawn in a 16 x 16 grid of cells as wide as
// the font's widest glyph and as high as the font, code c in row c div 16 and column c mod 16;
// the cell under the pointer is framed, and a click picks its code.
class GlyphPicker {
 public:
  // Draws the grid of a font (black ink on white; the picture's top row stays white, as on the
  // receiver's screen) with nothing framed and nothing picked.
  void Prepare(const TMHWFont& fonts, uint8_t fontIndex);

  uint8_t PickerFontIndex = 0;
  uint8_t CellWidth = 0;
  uint8_t CellHeight = 0;
  int32_t HighlightedCode = -1;
  int32_t SelectedCode = -1;
  Bitmap Picture;

  // The code of the cell at (x, y) of the picture; nothing outside the grid, or when the cells
  // have no width or no height.
  std::optional<uint8_t> CodeAt(int x, int y) const;
  // The pointer moved to (x, y): a new cell under it gets its outline inverted, the old one's is
  // inverted back. True when the framed cell changed.
  bool MoveTo(int x, int y);
  // A click picks the framed code (-1 when none is framed).
  void Click() { SelectedCode = HighlightedCode; }
  // "Carácter : 65 (0x41)" for the framed code.
  std::string StatusText(const MessageTable& messages) const;

 private:
  void InvertOutline(int code);
};

}  // namespace tessera
