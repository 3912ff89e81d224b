#pragma once

#include <cstdint>
#include <optional>

#include "firmware/fonts.h"

namespace tessera {

// The room the receiver fonts have in the image they were read from, as the image writers lay
// them back. The font editor asks it before it keeps a width change or an imported glyph.
//
// By receiver type:
//   1, 2, 3, 10, 20, 22   each font: a font named "fudemi" or "eurost", relaid from its first
//                         glyph, must end (codes 32 to 255, padded) at or before its name record;
//                         any other font is written where it was read, so each of its glyphs must
//                         fit the bytes it was read from
//   5, 6, 9, 21, 26, 29   all fonts as one run from font 0's first glyph (the named fonts from
//                         code 32, the others from code 0, padded) must end below the end of the
//                         glyph area
//   13, 16 / 23           each named font (from code 32) must end at or before its name record
//                         (padded) / its width table (unpadded); the writers relay the other
//                         fonts without a limit of their own
//   any other type        no limit
// Glyphs are measured as the writers lay them: ceil(width / 8) x height bytes, and 4 for a glyph
// of width 0. Fonts not read from an image of the type (the font files) are written into no
// image, and have no limit.

// The first font that does not fit, or nothing.
std::optional<int> FontOutOfRoom(const TMHWFont& fonts, uint8_t firmwareType);

}  // namespace tessera
