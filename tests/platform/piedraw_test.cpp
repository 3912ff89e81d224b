#include "platform/piedraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace tessera {
namespace {

constexpr RgbColor kFace{200, 200, 200};
constexpr RgbColor kBase{0, 0, 128};
constexpr RgbColor kBaseDark{0, 0, 64};
constexpr RgbColor kUsed{255, 255, 255};
constexpr RgbColor kUsedDark{127, 127, 127};
constexpr PieColors kColors{kFace, kBase, kBaseDark, kUsed, kUsedDark};

// The size of the information window's gauges.
constexpr int kWidth = 136;
constexpr int kHeight = 89;
// The centre of the top and its half axes, as the drawing lays them out.
constexpr int kCx = (kWidth - 1) / 2 + 1;
constexpr int kCy = (kHeight - 12) / 2 + 1;
constexpr int kRx = (kWidth - 1) / 2;
constexpr int kRy = (kHeight - 12) / 2;

Bitmap Draw(int position) {
  Bitmap b(kWidth, kHeight, 24);
  DrawPieGauge(b, position, kColors);
  return b;
}

// A point of the top at a share of the way round (0 left, 25 back, 50 right, 75 front) and a
// fraction of the way from the centre to the rim.
RgbColor TopAt(const Bitmap& b, double share, double fraction = 0.6) {
  const double a = share * 2 * std::numbers::pi / 100;
  const int x = static_cast<int>(std::lround(kCx - std::cos(a) * kRx * fraction));
  const int y = static_cast<int>(std::lround(kCy - std::sin(a) * kRy * fraction));
  return b.PixelColor(x, y);
}

// A pixel of the side band below the front of the top, at a column.
RgbColor SideAt(const Bitmap& b, int x) {
  const double c = static_cast<double>(kCx - x) / kRx;
  const int y = static_cast<int>(std::lround(kCy + kRy * std::sqrt(1 - c * c))) + 6;
  return b.PixelColor(x, y);
}

std::map<std::tuple<int, int, int>, int> Census(const Bitmap& b) {
  std::map<std::tuple<int, int, int>, int> n;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const RgbColor c = b.PixelColor(x, y);
      ++n[{c.R, c.G, c.B}];
    }
  }
  return n;
}
int Count(const Bitmap& b, RgbColor c) {
  const auto n = Census(b);
  const auto it = n.find({c.R, c.G, c.B});
  return it == n.end() ? 0 : it->second;
}

TEST(PieDraw, SharesOfTheTopAndTheSide) {
  struct Row {
    int position;
    // Top at 10, 40, 60 and 90 of the way round; side at the left, middle and right.
    RgbColor top10, top40, top60, top90;
    RgbColor sideLeft, sideRight;
  } rows[] = {
      {0, kBase, kBase, kBase, kBase, kBaseDark, kBaseDark},
      {25, kUsed, kBase, kBase, kBase, kBaseDark, kBaseDark},
      {50, kUsed, kUsed, kBase, kBase, kBaseDark, kBaseDark},
      // Just past half: the side shows no used part yet.
      {51, kUsed, kUsed, kBase, kBase, kBaseDark, kBaseDark},
      {75, kUsed, kUsed, kUsed, kBase, kBaseDark, kUsedDark},
      {92, kUsed, kUsed, kUsed, kUsed, kBaseDark, kUsedDark},
      {100, kUsed, kUsed, kUsed, kUsed, kUsedDark, kUsedDark},
  };
  for (const Row& r : rows) {
    const Bitmap b = Draw(r.position);
    EXPECT_EQ(TopAt(b, 10), r.top10) << r.position;
    EXPECT_EQ(TopAt(b, 40), r.top40) << r.position;
    EXPECT_EQ(TopAt(b, 60), r.top60) << r.position;
    EXPECT_EQ(TopAt(b, 90), r.top90) << r.position;
    EXPECT_EQ(SideAt(b, 8), r.sideLeft) << r.position;
    EXPECT_EQ(SideAt(b, kWidth - 9), r.sideRight) << r.position;
    // Corners and the middle of the outlines.
    EXPECT_EQ(b.PixelColor(0, 0), kFace) << r.position;
    EXPECT_EQ(b.PixelColor(kWidth - 1, kHeight - 1), kFace) << r.position;
    EXPECT_EQ(b.PixelColor(kCx, 1), kBlack) << r.position;
    EXPECT_EQ(b.PixelColor(kCx, kHeight - 1), kBlack) << r.position;
    // The line from the centre to the left edge, where the share starts.
    EXPECT_EQ(b.PixelColor(kCx / 2, kCy), kBlack) << r.position;
    // Nothing but the six colours.
    int known = 0;
    for (const RgbColor c : {kFace, kBase, kBaseDark, kUsed, kUsedDark, kBlack}) {
      known += Count(b, c);
    }
    EXPECT_EQ(known, kWidth * kHeight) << r.position;
  }
}

TEST(PieDraw, TheSharesTakeTheirPartOfTheTop) {
  for (int position : {10, 30, 50, 80}) {
    const Bitmap b = Draw(position);
    const double used = Count(b, kUsed);
    const double free = Count(b, kBase);
    // An ellipse's sectors by angle from its centre are its share of the area.
    EXPECT_NEAR(used / (used + free), position / 100.0, 0.03) << position;
  }
  // At the full share no free colour is left, on the top or the side.
  const Bitmap full = Draw(100);
  EXPECT_EQ(Count(full, kBase), 0);
  EXPECT_EQ(Count(full, kBaseDark), 0);
  const Bitmap none = Draw(0);
  EXPECT_EQ(Count(none, kUsed), 0);
  EXPECT_EQ(Count(none, kUsedDark), 0);
}

TEST(PieDraw, TheFrontEdgeOfTheUsedSide) {
  const Bitmap b = Draw(75);
  // At three quarters the end point is the front of the top, straight below the centre; the edge
  // runs down from it across the side.
  const int endY = kCy + kRy;
  for (int y = endY; y <= endY + 11; ++y) EXPECT_EQ(b.PixelColor(kCx, y), kBlack) << y;
  EXPECT_EQ(b.PixelColor(kCx - 1, endY + 6), kBaseDark);
  EXPECT_EQ(b.PixelColor(kCx + 1, endY + 6), kUsedDark);
  // From 98 on the free part of the side is too thin to colour.
  EXPECT_GT(Count(Draw(95), kBaseDark), 0);
  EXPECT_EQ(Count(Draw(98), kBaseDark), 0);
}

TEST(PieDraw, ASmallBitmapIsOnlyFilled) {
  Bitmap b(2, 10, 24);
  DrawPieGauge(b, 50, kColors);
  EXPECT_EQ(Census(b).size(), 1u);
  EXPECT_EQ(b.PixelColor(1, 9), kFace);
  // The least picture that holds a disk draws one.
  Bitmap least(3, 14, 24);
  DrawPieGauge(least, 50, kColors);
  EXPECT_GT(Count(least, kBlack), 0);
}

}  // namespace
}  // namespace tessera
