#include "platform/piedraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/canvas.h"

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

// Paints the pixels of each row that `colourOf` gives a colour, run by run.
template <typename ColourOf>
void PaintRows(Bitmap& bitmap, ColourOf colourOf) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    int x = 0;
    while (x < bitmap.Width()) {
      const std::optional<RgbColor> c = colourOf(x, y);
      int end = x + 1;
      while (end < bitmap.Width() && colourOf(end, y) == c) ++end;
      if (c) PaintRun(bitmap, y, x, end - 1, *c);
      x = end;
    }
  }
}

}  // namespace

void DrawPieGauge(Bitmap& bitmap, int position, const PieColors& colors) {
  Canvas canvas(bitmap);
  canvas.BrushColor = colors.Face;
  canvas.FillRect(0, 0, bitmap.Width() + 1, bitmap.Height() + 2);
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
  std::vector<int> first(static_cast<size_t>(height), -1);
  std::vector<int> last(static_cast<size_t>(height), -1);
  // The side: in each column between the side edges, the pixels between the top's lowest
  // outline pixel and the rim's.
  std::vector<int> lowTop(static_cast<size_t>(width), -1);
  std::vector<int> lowRim(static_cast<size_t>(width), -1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (top.At(x, y)) {
        if (first[static_cast<size_t>(y)] < 0) first[static_cast<size_t>(y)] = x;
        last[static_cast<size_t>(y)] = x;
        lowTop[static_cast<size_t>(x)] = y;
      }
      if (rim.At(x, y)) lowRim[static_cast<size_t>(x)] = y;
    }
  }
  PaintRows(bitmap, [&](int x, int y) -> std::optional<RgbColor> {
    if (top.At(x, y) || rim.At(x, y)) return kBlack;
    if (x > first[static_cast<size_t>(y)] && x < last[static_cast<size_t>(y)]) {
      const bool used = position > 0 && angleOf(x, y) <= angle + kEps;
      return used ? colors.Used : colors.Base;
    }
    if (x < 2 || x >= w || lowTop[static_cast<size_t>(x)] < 0 ||
        y <= lowTop[static_cast<size_t>(x)] || y >= lowRim[static_cast<size_t>(x)]) {
      return std::nullopt;
    }
    // The front point of the top above this column.
    const double c = std::clamp((cx - x) / rx, -1.0, 1.0);
    const double at = 2.0 * std::numbers::pi - std::acos(c);
    if (usedSide && at <= angle + kEps) return colors.UsedDark;
    if (freeSide) return colors.BaseDark;
    return std::nullopt;
  });

  // The edges: the side's two, the line from the centre to the left where the share starts and
  // the one to where it ends, and below that end the edge of the used side.
  canvas.PenColor = kBlack;
  canvas.MoveTo(1, rimMiddle);
  canvas.LineTo(1, cy);
  canvas.LineTo(cx, cy);
  canvas.MoveTo(w, rimMiddle);
  canvas.LineTo(w, cy);
  canvas.MoveTo(cx, cy);
  canvas.LineTo(endX, endY);
  if (usedSide) canvas.LineTo(endX, endY + kSide);
}

}  // namespace tessera
