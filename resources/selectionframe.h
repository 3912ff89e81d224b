#pragma once

// The marching frame the panel editor draws around the selected widget: a dashed outline of
// black and white dashes that move along the frame each time it is drawn with advance.

#include <cstdint>
#include <vector>

#include "firmware/fonts.h"
#include "platform/bitmap.h"

namespace tessera {

class TBordeAnimado {
 public:
  // The frame of rect, both corners included; swapped edges are put in order. The editor uses a
  // dash length of 3.
  TBordeAnimado(const Rect& rect, uint8_t dashLength);

  // Paints the frame's pixels, each black or white by the dash pattern of the current phases,
  // as far as they lie inside bitmap (24 bits); with advance the phases then move on one step
  // (with dash length 3 the pattern repeats after 7 steps). A rectangle of a single pixel, or a
  // dash length of 0, draws nothing.
  void Draw(bool advance, Bitmap& bitmap);

  // The column and row of frame pixel n (0 <= n < Perimeter), numbered clockwise from the
  // top-left corner along the top row, down the right column, back along the bottom row and up
  // the left column. A frame of one row or one column is that line, numbered from its left or
  // top end.
  void PixelPosition(int32_t n, int32_t& x, int32_t& y) const;

  // One phase for each pixel of a dash: a pixel shows the dash's colour while its phase is
  // below 3, else the other colour.
  std::vector<uint8_t> Phases;
  // The grey (0 or 255) of each frame pixel as last drawn.
  std::vector<uint8_t> Pixels;
  uint8_t DashLength = 0;
  // The number of distinct frame pixels: 2 x width + 2 x height for a true rectangle (width and
  // height being Right - Left and Bottom - Top), the length of a line of one row or one column,
  // 0 for a single pixel.
  int32_t Perimeter = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

}  // namespace tessera
