#pragma once

// Drawing on a 24-bit bitmap with a pen and a brush, as a window's canvas offers it: one-pixel
// lines, rectangles, rounded rectangles and flood fill. Shapes take the rectangle from (left,
// top) to (right, bottom) with the right column and the bottom row left out; lines leave out
// their end point. Nothing is drawn outside the bitmap.

#include <cstdint>

#include "platform/bitmap.h"

namespace tessera {

// Paints the pixels x0 to x1 (both included) of row y, as far as they lie inside the bitmap
// (24 bits). The other shapes are made of such runs.
void PaintRun(Bitmap& bitmap, int64_t y, int64_t x0, int64_t x1, RgbColor colour);
// Paints every pixel from (left, top) to (right, bottom), both corners included, inside the
// bitmap.
void PaintBox(Bitmap& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom,
              RgbColor colour);

class Canvas {
 public:
  // The bitmap must be 24 bits deep (std::logic_error otherwise) and outlive the canvas.
  explicit Canvas(Bitmap& bitmap);

  RgbColor PenColor = kBlack;
  RgbColor BrushColor = kWhite;

  // The pen position for LineTo.
  void MoveTo(int x, int y);
  // A one-pixel line in the pen colour from the pen position to (x, y), that point left out;
  // the pen then stands at (x, y).
  void LineTo(int x, int y);
  // A one-pixel outline in the pen colour, the inside in the brush colour.
  void Rectangle(int left, int top, int right, int bottom);
  // The whole rectangle in the brush colour, without outline.
  void FillRect(int left, int top, int right, int bottom);
  // A rectangle whose corners are quarters of an ellipse of cornerWidth x cornerHeight pixels
  // (at most the rectangle's own size): a one-pixel outline in the pen colour, the inside in the
  // brush colour. The shape is symmetric left to right and top to bottom. Swapped edges are put
  // in order first.
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  // Paints in the brush colour the region of pixels connected (side by side) to (x, y) that are
  // not of the border colour; nothing when (x, y) is of the border colour or outside.
  void FloodFill(int x, int y, RgbColor border);

 private:
  Bitmap& bitmap_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace tessera
