#include "resources/selectionframe.h"

#include <algorithm>
#include <utility>

namespace tessera {

namespace {

// A frame reaches at most this far outside any bitmap, so that its pixel count stays small
// whatever rectangle it is given.
constexpr int32_t kFarthest = 2 * Bitmap::kMaxDimension;

int32_t Bounded(int32_t v) { return std::clamp(v, -kFarthest, kFarthest); }

}  // namespace

TBordeAnimado::TBordeAnimado(const Rect& rect, uint8_t dashLength)
    : DashLength(dashLength),
      Left(Bounded(rect.Left)),
      Top(Bounded(rect.Top)),
      Right(Bounded(rect.Right)),
      Bottom(Bounded(rect.Bottom)) {
  if (Left > Right) std::swap(Left, Right);
  if (Top > Bottom) std::swap(Top, Bottom);
  const int32_t w = Right - Left, h = Bottom - Top;
  if (w > 0 && h > 0) {
    Perimeter = 2 * w + 2 * h;
  } else if (w > 0 || h > 0) {
    Perimeter = w + h + 1;  // a line: the top row and the bottom row are the same pixels
  }
  Phases.resize(dashLength);
  for (size_t j = 0; j < Phases.size(); ++j) Phases[j] = static_cast<uint8_t>(2 - j);
  Pixels.assign(static_cast<size_t>(Perimeter), 0);
}

void TBordeAnimado::PixelPosition(int32_t n, int32_t& x, int32_t& y) const {
  const int32_t w = Right - Left, h = Bottom - Top;
  if (h == 0) {
    x = Left + n;
    y = Top;
  } else if (w == 0) {
    x = Left;
    y = Top + n;
  } else if (n <= w) {
    x = Left + n;
    y = Top;
  } else if (n < w + h) {
    x = Right;
    y = Top + (n - w);
  } else if (n <= 2 * w + h) {
    x = Right - (n - w - h);
    y = Bottom;
  } else {
    x = Left;
    y = Bottom - (n - 2 * w - h);
  }
}

void TBordeAnimado::Draw(bool advance, Bitmap& bitmap) {
  if (Perimeter < 1 || DashLength == 0 || bitmap.IsIndexed()) return;
  for (int32_t p = 0; p < Perimeter; ++p) {
    const uint8_t base = (p / DashLength) % 2 == 1 ? 255 : 0;
    const bool flipped = Phases[static_cast<size_t>(p % DashLength)] < 3;
    Pixels[static_cast<size_t>(p)] = flipped ? static_cast<uint8_t>(255 - base) : base;
  }
  if (advance) {
    for (uint8_t& phase : Phases) {
      ++phase;
      if (phase > 2 * DashLength) phase = 0;
    }
  }
  // Row by row: the top and bottom rows in one pass each, the columns one pixel a row.
  const auto paint = [&bitmap](int32_t x, uint8_t* row, uint8_t grey) {
    if (x < 0 || x >= bitmap.Width()) return;
    std::fill_n(row + 3 * static_cast<size_t>(x), 3, grey);
  };
  int32_t x = 0, y = 0;
  int32_t lastRow = -1;
  uint8_t* row = nullptr;
  for (int32_t p = 0; p < Perimeter; ++p) {
    PixelPosition(p, x, y);
    if (y < 0 || y >= bitmap.Height()) continue;
    if (y != lastRow) {
      row = bitmap.ScanLine(y);
      lastRow = y;
    }
    paint(x, row, Pixels[static_cast<size_t>(p)]);
  }
}

}  // namespace tessera
