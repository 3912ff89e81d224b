/*
 * Checks the pie control through its properties and the bitmap it draws. Each setter is followed
 * by a look at the stored value or at the pixels, so the test notices both a wrong value and a
 * picture that was not redrawn. The steps share one pie and build on each other's size, position
 * and colours.
 */
#include "shell/simplepie.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessera {
namespace {

std::vector<RgbColor> Pixels(const Bitmap& b) {
  std::vector<RgbColor> out;
  for (int y = 0; y < b.Height(); ++y) {
    // Pixels are collected row by row into a copy, which stays comparable after the control draws
    // again.
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.PixelColor(x, y));
  }
  return out;
}

TEST(SimplePie, PropertiesAndTheirPicture) {
  TSimplePie pie;
  EXPECT_EQ(pie.Position(), 64);
  EXPECT_EQ(pie.Basecolor(), 0xFF00FFu);
  EXPECT_EQ(pie.Usedcolor(), 0xFF0000u);
  EXPECT_EQ(pie.Width(), 128);
  EXPECT_EQ(pie.Height(), 64);
  EXPECT_EQ(pie.Picture().Width(), 128);

  struct Row {
    int set;
    int stored;
  } rows[] = {{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {37, 37}};
  // Values outside 0 to 100 are clamped to the nearer end, not rejected: 150 is stored as 100 and
  // -5 as 0.
  for (const Row& r : rows) {
    pie.SetPosition(r.set);
    EXPECT_EQ(pie.Position(), r.stored) << r.set;
  }

  // The dark twins halve each byte of the colour.
  pie.SetUsedcolor(0x0080FF);
  EXPECT_EQ(pie.DarkUsedcolor(), 0x00407Fu);
  pie.SetBasecolor(0x800000);  // navy
  EXPECT_EQ(pie.DarkBasecolor(), 0x400000u);
  EXPECT_EQ(TSimplePie::DarkTwin(0xFFFFFF), 0x7F7F7Fu);
  // Each byte is halved and rounded down by itself. Shifting the whole number would give 0x008080
  // here, because the low bit of one byte would move into the next.
  EXPECT_EQ(TSimplePie::DarkTwin(0x010101), 0u);

  // Each change draws the picture again, in the new size too.
  pie.SetBounds(136, 89);
  EXPECT_EQ(pie.Picture().Width(), 136);
  EXPECT_EQ(pie.Picture().Height(), 89);
  pie.SetPosition(20);
  const std::vector<RgbColor> at20 = Pixels(pie.Picture());
  pie.SetPosition(70);
  EXPECT_NE(Pixels(pie.Picture()), at20);
  pie.SetPosition(20);
  // Returning to 20 must give the identical picture, so nothing drawn for 70 may remain.
  EXPECT_EQ(Pixels(pie.Picture()), at20);
  pie.SetUsedcolor(0xFFFFFF);
  const std::vector<RgbColor> white = Pixels(pie.Picture());
  EXPECT_NE(white, at20);
  int used = 0;
  for (const RgbColor c : white) used += c == kWhite ? 1 : 0;
  EXPECT_GT(used, 0);
  pie.SetFacecolor(0x00FF00);
  EXPECT_EQ(pie.Picture().PixelColor(0, 0), (RgbColor{0, 255, 0}));
}

}  // namespace
}  // namespace tessera
