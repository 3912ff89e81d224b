#include "platform/piedraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tessera {

namespace {

constexpr int kSide = 11;  // height of the disk's side band

// Pixels marked on a grid of the bitmap's size; marks outside it are dropped.
class Mask {
 public:
  Mask(int width, int height)
      : width_(width), height_(height), bits_(static_cast<size_t>(width) * height, 0) {}
  void Mark(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[Index(x, y)] = 1;
  }
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[Index(x, y)] != 0;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<uint8_t> bits_;
};

// The 8-connected outline of the ellipse inscribed in the box [left, right) x [top, bottom):
// in each row the two points of the ellipse, joined to the next row towards the top or bottom
// by a horizontal run, and the first and last rows drawn whole. Only rows from `fromRow` on are
// marked.
void MarkEllipse(Mask& mask, int left, int top, int right, int bottom, int fromRow) {
  const double xc = (left + right - 1) / 2.0;
  const double yc = (top + bottom - 1) / 2.0;
  const double rx = (right - left - 1) / 2.0;
  const double ry = (bottom - top - 1) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const int rows = bottom - top;
  std::vector<int> l(static_cast<size_t>(rows));
  std::vector<int> r(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const double dy = std::clamp((top + i - yc) / ry, -1.0, 1.0);
    const double xo = rx * std::sqrt(1.0 - dy * dy);
    l[static_cast<size_t>(i)] = static_cast<int>(std::lround(xc - xo));
    r[static_cast<size_t>(i)] = static_cast<int>(std::lround(xc + xo));
  }
  for (int i = 0; i < rows; ++i) {
    const int y = top + i;
    if (y < fromRow) continue;
    const int li = l[static_cast<size_t>(i)];
    const int ri = r[static_cast<size_t>(i)];
    if (i == 0 || i == rows - 1) {
      for (int x = li; x <= ri; ++x) mask.Mark(x, y);
      continue;
    }
    // The neighbouring row farther from the centre lies nearer the middle column.
    const size_t far = static_cast<size_t>(y < yc ? i - 1 : i + 1);
    for (int x = li; x <= std::max(li, l[far] - 1); ++x) mask.Mark(x, y);
    for (int x = std::min(ri, r[far] + 1); x <= ri; ++x) mask.Mark(x, y);
  }
}

// A line with both ends, one pixel per step of its longer axis.
void MarkLine(Mask& mask, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    mask.Mark(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Put(Bitmap& bitmap, int x, int y, RgbColor c) {
  if (bitmap.Contains(x, y)) bitmap.SetPixelColor(x, y, c);
}

}  // namespace

void DrawPieGauge(Bitmap& bitmap, int position, const PieColors& colors) {
  bitmap.Fill(colors.Face);
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  if (width < 3 || height < 14) return;
  position = std::clamp(position, 0, 100);

  const int w = width - 1;
  const int h = height - 12;
  const int cx = w / 2 + 1;
  const int cy = h / 2 + 1;
  const double rx = w / 2;
  const double ry = h / 2;
  const int rimMiddle = h / 2 + 12;
  const double angle = position * 2.0 * std::numbers::pi / 100.0;
  const int endX = static_cast<int>(std::nearbyint(cx - std::cos(angle) * rx));
  const int endY = static_cast<int>(std::nearbyint(cy - std::sin(angle) * ry));
  const bool usedSide = position > 51;
  const bool freeSide = position < 98;

  Mask top(width, height);
  MarkEllipse(top, 1, 1, width, height - kSide, 0);
  Mask rim(width, height);
  MarkEllipse(rim, 1, 1 + kSide, width, height, rimMiddle);

  // Where a pixel of the top lies on the circle: 0 at the left, a quarter at the back, a half at
  // the right, three quarters at the front.
  const auto angleOf = [&](int x, int y) {
    double a = std::atan2((cy - y) / ry, (cx - x) / rx);
    if (a < 0) a += 2.0 * std::numbers::pi;
    return a;
  };
  constexpr double kEps = 1e-9;

  // The top: the pixels between the outline's ends in each row.
  for (int y = 0; y < height; ++y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < width; ++x) {
      if (top.At(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    for (int x = first + 1; x < last; ++x) {
      if (top.At(x, y)) continue;
      const bool used = position > 0 && angleOf(x, y) <= angle + kEps;
      Put(bitmap, x, y, used ? colors.Used : colors.Base);
    }
  }

  // The side: in each column between the side edges, the pixels between the top's lowest
  // outline pixel and the rim's.
  for (int x = 2; x < w; ++x) {
    int lowTop = -1;
    int lowRim = -1;
    for (int y = 0; y < height; ++y) {
      if (top.At(x, y)) lowTop = y;
      if (rim.At(x, y)) lowRim = y;
    }
    if (lowTop < 0 || lowRim < 0) continue;
    // The front point of the top above this column.
    const double c = std::clamp((cx - x) / rx, -1.0, 1.0);
    const double at = 2.0 * std::numbers::pi - std::acos(c);
    const bool used = usedSide && at <= angle + kEps;
    if (!used && !freeSide) continue;
    for (int y = lowTop + 1; y < lowRim; ++y) {
      if (!top.At(x, y) && !rim.At(x, y))
        Put(bitmap, x, y, used ? colors.UsedDark : colors.BaseDark);
    }
  }

  Mask lines(width, height);
  MarkLine(lines, 1, rimMiddle, 1, cy);
  MarkLine(lines, 1, cy, cx, cy);
  MarkLine(lines, w, rimMiddle, w, cy);
  MarkLine(lines, cx, cy, endX, endY);
  if (usedSide) MarkLine(lines, endX, endY, endX, endY + kSide);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (top.At(x, y) || rim.At(x, y) || lines.At(x, y)) Put(bitmap, x, y, kBlack);
    }
  }
}

}  // namespace tessera
