#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {
namespace {

constexpr RgbColor kRed{255, 0, 0};
constexpr RgbColor kBlue{0, 0, 255};
constexpr RgbColor kGrey{128, 128, 128};

Bitmap Grey(int w, int h) {
  Bitmap b(w, h, 24);
  b.Fill(kGrey);
  return b;
}

// One character per pixel: '.' grey, 'R' red, 'B' blue, 'K' black, 'W' white, '?' other.
std::string Picture(const Bitmap& b) {
  std::string s;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const RgbColor c = b.PixelColor(x, y);
      s += c == kGrey    ? '.'
           : c == kRed   ? 'R'
           : c == kBlue  ? 'B'
           : c == kBlack ? 'K'
           : c == kWhite ? 'W'
                         : '?';
    }
    s += '\n';
  }
  return s;
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  Bitmap b = Grey(6, 4);
  Canvas canvas(b);
  canvas.PenColor = kRed;
  canvas.MoveTo(0, 0);
  canvas.LineTo(4, 0);
  canvas.LineTo(4, 3);  // goes on from (4, 0)
  canvas.MoveTo(0, 1);
  canvas.LineTo(3, 3);
  EXPECT_EQ(Picture(b),
            "RRRRR.\n"
            "R...R.\n"
            ".RR.R.\n"
            "......\n");
  // A line through and out of the bitmap paints only what lies inside.
  Bitmap c = Grey(3, 3);
  Canvas clipped(c);
  clipped.PenColor = kBlue;
  clipped.MoveTo(-2, 1);
  clipped.LineTo(10, 1);
  EXPECT_EQ(Picture(c), "...\nBBB\n...\n");
}

TEST(Canvas, RectanglesLeaveOutTheRightColumnAndBottomRow) {
  Bitmap b = Grey(7, 5);
  Canvas canvas(b);
  canvas.PenColor = kRed;
  canvas.BrushColor = kBlue;
  canvas.Rectangle(1, 0, 6, 4);
  EXPECT_EQ(Picture(b),
            ".RRRRR.\n"
            ".RBBBR.\n"
            ".RBBBR.\n"
            ".RRRRR.\n"
            ".......\n");
  Bitmap f = Grey(4, 3);
  Canvas fill(f);
  fill.BrushColor = kBlue;
  fill.FillRect(-3, 1, 2, 9);
  EXPECT_EQ(Picture(f), "....\nBB..\nBB..\n");
}

// The rounded rectangle by its properties rather than by a copied raster.
TEST(Canvas, RoundRectHasRoundCornersAnOutlineAndMirrorSymmetry) {
  struct Row {
    int left, top, right, bottom;
  };
  const Row rows[] = {{2, 3, 40, 30}, {0, 0, 15, 15}, {5, 5, 12, 30}, {1, 1, 4, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.left << "," << row.top << " " << row.right << "," << row.bottom);
    Bitmap b = Grey(44, 34);
    Canvas canvas(b);
    canvas.PenColor = kRed;
    canvas.BrushColor = kBlue;
    canvas.RoundRect(row.left, row.top, row.right, row.bottom, 14, 14);
    const int l = row.left, t = row.top, r = row.right - 1, bt = row.bottom - 1;
    // Nothing outside the rectangle, the right column and bottom row left out.
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) {
        if (x < l || x > r || y < t || y > bt) {
          ASSERT_EQ(b.PixelColor(x, y), kGrey) << x << "," << y;
        }
      }
    }
    // Mirror symmetry both ways.
    for (int y = t; y <= bt; ++y) {
      for (int x = l; x <= r; ++x) {
        ASSERT_EQ(b.PixelColor(x, y), b.PixelColor(l + r - x, y)) << x << "," << y;
        ASSERT_EQ(b.PixelColor(x, y), b.PixelColor(x, t + bt - y)) << x << "," << y;
      }
    }
    // The middle of each edge is outline.
    EXPECT_EQ(b.PixelColor((l + r) / 2, t), kRed);
    EXPECT_EQ(b.PixelColor(l, (t + bt) / 2), kRed);
    if (r - l >= 4 && bt - t >= 4) {
      // Corners left open, the centre filled, and every filled pixel walled in by outline.
      EXPECT_EQ(b.PixelColor(l, t), kGrey);
      EXPECT_EQ(b.PixelColor((l + r) / 2, (t + bt) / 2), kBlue);
      for (int y = t; y <= bt; ++y) {
        for (int x = l; x <= r; ++x) {
          if (!(b.PixelColor(x, y) == kBlue)) continue;
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            ASSERT_FALSE(b.PixelColor(x + dx, y + dy) == kGrey) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(Canvas, RoundRectCornerIsAQuarterOfA14PixelEllipse) {
  Bitmap b = Grey(40, 40);
  Canvas canvas(b);
  canvas.PenColor = kRed;
  canvas.BrushColor = kBlue;
  canvas.RoundRect(0, 0, 40, 40, 14, 14);
  // The top row starts some pixels in and is straight from the corner's end (x = 7) on; the
  // left column likewise; the diagonal of the corner is cut.
  EXPECT_EQ(b.PixelColor(0, 0), kGrey);
  EXPECT_EQ(b.PixelColor(3, 0), kGrey);
  EXPECT_EQ(b.PixelColor(7, 0), kRed);
  EXPECT_EQ(b.PixelColor(0, 7), kRed);
  EXPECT_EQ(b.PixelColor(1, 1), kGrey);
  EXPECT_EQ(b.PixelColor(2, 2), kRed);
  EXPECT_EQ(b.PixelColor(3, 3), kBlue);
  // Far from the corners the shape is the rectangle's own outline.
  EXPECT_EQ(b.PixelColor(20, 0), kRed);
  EXPECT_EQ(b.PixelColor(20, 1), kBlue);
  EXPECT_EQ(b.PixelColor(39, 20), kRed);
  // A shape partly outside the bitmap draws what lies inside, as the same shape placed inside
  // a larger bitmap does.
  Bitmap part = Grey(10, 10);
  Canvas clipped(part);
  clipped.PenColor = kRed;
  clipped.BrushColor = kBlue;
  clipped.RoundRect(-20, -20, 8, 8, 14, 14);
  Bitmap whole = Grey(40, 40);
  Canvas full(whole);
  full.PenColor = kRed;
  full.BrushColor = kBlue;
  full.RoundRect(0, 0, 28, 28, 14, 14);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(part.PixelColor(x, y), whole.PixelColor(x + 20, y + 20));
  }
}

TEST(Canvas, FloodFillPaintsUpToTheBorderColour) {
  Bitmap b = Grey(8, 6);
  Canvas canvas(b);
  canvas.PenColor = kBlack;
  canvas.BrushColor = kBlack;
  canvas.MoveTo(0, 2);
  canvas.LineTo(8, 2);
  canvas.MoveTo(4, 0);
  canvas.LineTo(4, 2);
  canvas.BrushColor = kRed;
  canvas.FloodFill(1, 0, kBlack);
  canvas.BrushColor = kBlack;  // the brush may be the border colour itself
  canvas.FloodFill(0, 5, kBlack);
  EXPECT_EQ(Picture(b),
            "RRRRK...\n"
            "RRRRK...\n"
            "KKKKKKKK\n"
            "KKKKKKKK\n"
            "KKKKKKKK\n"
            "KKKKKKKK\n");
  // Starting on the border, or outside, paints nothing.
  const std::string before = Picture(b);
  canvas.BrushColor = kBlue;
  canvas.FloodFill(4, 1, kBlack);
  canvas.FloodFill(-1, 0, kWhite);
  canvas.FloodFill(8, 0, kWhite);
  EXPECT_EQ(Picture(b), before);
  // Regions touch across a diagonal only: that does not join them.
  Bitmap d = Grey(3, 3);
  d.SetPixelColor(1, 0, kBlack);
  d.SetPixelColor(0, 1, kBlack);
  Canvas diagonal(d);
  diagonal.BrushColor = kBlue;
  diagonal.FloodFill(0, 0, kBlack);
  EXPECT_EQ(Picture(d), "BK.\nK..\n...\n");
}

}  // namespace
}  // namespace tessera
