#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessera {

void PaintRun(Bitmap& bitmap, int64_t y, int64_t x0, int64_t x1, RgbColor colour) {
  if (y < 0 || y >= bitmap.Height()) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, int64_t{bitmap.Width()} - 1);
  if (x0 > x1) return;
  uint8_t* p = bitmap.ScanLine(static_cast<int>(y)) + 3 * x0;
  for (int64_t x = x0; x <= x1; ++x, p += 3) {
    p[0] = colour.B;
    p[1] = colour.G;
    p[2] = colour.R;
  }
}

void PaintBox(Bitmap& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom,
              RgbColor colour) {
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, int64_t{bitmap.Height()} - 1);
  for (int64_t y = top; y <= bottom; ++y) PaintRun(bitmap, y, left, right, colour);
}

Canvas::Canvas(Bitmap& bitmap) : bitmap_(bitmap) {
  if (bitmap.IsIndexed()) throw std::logic_error("a canvas draws on 24-bit bitmaps only");
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Canvas::LineTo(int x, int y) {
  // Bresenham's walk over the major axis; the end point is not painted.
  int64_t cx = penX_, cy = penY_;
  const int64_t dx = std::abs(int64_t{x} - cx), dy = -std::abs(int64_t{y} - cy);
  const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
  int64_t error = dx + dy;
  while (cx != x || cy != y) {
    if (bitmap_.Contains(cx, cy)) {
      bitmap_.SetPixelColor(static_cast<int>(cx), static_cast<int>(cy), PenColor);
    }
    const int64_t e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      error += dx;
      cy += sy;
    }
  }
  MoveTo(x, y);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (right - int64_t{left} < 1 || bottom - int64_t{top} < 1) return;
  const int64_t r = int64_t{right} - 1, b = int64_t{bottom} - 1;
  PaintBox(bitmap_, left, top, r, b, PenColor);
  PaintBox(bitmap_, int64_t{left} + 1, int64_t{top} + 1, r - 1, b - 1, BrushColor);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  PaintBox(bitmap_, left, top, int64_t{right} - 1, int64_t{bottom} - 1, BrushColor);
}

namespace {

// How far row k (counted from the nearer of the top and bottom edges) of a rounded rectangle
// starts inside its left edge: the first pixel whose centre lies in the corner's quarter
// ellipse of radii rx and ry.
int64_t CornerInset(int64_t k, double rx, double ry) {
  const double dy = ry - (static_cast<double>(k) + 0.5);
  if (dy <= 0 || rx <= 0) return 0;
  const double t = dy / ry;
  const double x = rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)));
  return std::max<int64_t>(0, static_cast<int64_t>(std::ceil(x - 0.5)));
}

}  // namespace

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                       int cornerHeight) {
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const int64_t width = r - l, height = b - t;
  if (width < 1 || height < 1) return;
  const double rx = static_cast<double>(std::clamp<int64_t>(cornerWidth, 0, width)) / 2;
  const double ry = static_cast<double>(std::clamp<int64_t>(cornerHeight, 0, height)) / 2;
  // Only the rows that touch the bitmap are drawn; the insets depend on the row alone.
  const int64_t first = std::max<int64_t>(t, 0);
  const int64_t last = std::min<int64_t>(b - 1, int64_t{bitmap_.Height()} - 1);
  const auto inset = [&](int64_t y) -> int64_t {
    if (y < t || y >= b) return width;  // outside the shape: no pixel of the row is inside
    return CornerInset(std::min(y - t, b - 1 - y), rx, ry);
  };
  for (int64_t y = first; y <= last; ++y) {
    const int64_t in = inset(y);
    const int64_t x0 = l + in, x1 = r - 1 - in;
    if (x0 > x1) continue;
    // A pixel lies on the outline when a pixel beside it, above or below lies outside the
    // shape; the row above or below reaches less far out by its larger inset.
    const int64_t outer = std::max(inset(y - 1), inset(y + 1));
    const int64_t edge = std::max<int64_t>(outer - in, 1);
    if (2 * edge >= x1 - x0 + 1) {
      PaintRun(bitmap_, y, x0, x1, PenColor);
      continue;
    }
    PaintRun(bitmap_, y, x0, x0 + edge - 1, PenColor);
    PaintRun(bitmap_, y, x0 + edge, x1 - edge, BrushColor);
    PaintRun(bitmap_, y, x1 - edge + 1, x1, PenColor);
  }
}

void Canvas::FloodFill(int x, int y, RgbColor border) {
  if (!bitmap_.Contains(x, y) || bitmap_.PixelColor(x, y) == border) return;
  const int w = bitmap_.Width(), h = bitmap_.Height();
  // Pixels already painted are remembered apart, since the brush may have any colour, the
  // border's included.
  std::vector<bool> done(static_cast<size_t>(w) * static_cast<size_t>(h), false);
  const auto open = [&](int px, int py) {
    return !done[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] &&
           !(bitmap_.PixelColor(px, py) == border);
  };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int x0 = sx, x1 = sx;
    while (x0 > 0 && open(x0 - 1, sy)) --x0;
    while (x1 < w - 1 && open(x1 + 1, sy)) ++x1;
    for (int px = x0; px <= x1; ++px) {
      done[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(px)] = true;
    }
    PaintRun(bitmap_, sy, x0, x1, BrushColor);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int px = x0; px <= x1; ++px) {
        if (open(px, ny) && (px == x0 || !open(px - 1, ny))) seeds.emplace_back(px, ny);
      }
    }
  }
}

}  // namespace tessera
