#include "resources/selectionframe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {
namespace {

constexpr RgbColor kRed{255, 0, 0};

Bitmap Red(int w, int h) {
  Bitmap b(w, h, 24);
  b.Fill(kRed);
  return b;
}

// 'W' white, 'K' black, '.' untouched.
std::string Picture(const Bitmap& b) {
  std::string s;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const RgbColor c = b.PixelColor(x, y);
      s += c == kWhite ? 'W' : c == kBlack ? 'K' : c == kRed ? '.' : '?';
    }
    s += '\n';
  }
  return s;
}

TEST(SelectionFrame, PixelsAreNumberedClockwiseFromTheTopLeftCorner) {
  // Right - Left = 4 and Bottom - Top = 2: 12 pixels, the first dash of three white.
  TBordeAnimado frame({1, 1, 5, 3}, 3);
  EXPECT_EQ(frame.Perimeter, 12);
  EXPECT_EQ(frame.Phases, (std::vector<uint8_t>{2, 1, 0}));
  Bitmap b = Red(7, 5);
  frame.Draw(false, b);
  // Numbers 0-2 white, 3-5 black, 6-8 white, 9-11 black: top row 0..4, right column 5,
  // bottom row 6..10 from the right, left column 11.
  EXPECT_EQ(Picture(b),
            ".......\n"
            ".WWWKK.\n"
            ".K...K.\n"
            ".KKWWW.\n"
            ".......\n");
  int32_t x = 0, y = 0;
  frame.PixelPosition(6, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 3);
  frame.PixelPosition(11, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
}

TEST(SelectionFrame, DashesMoveOneStepEachDrawAndRepeatAfterSeven) {
  TBordeAnimado frame({0, 0, 10, 10}, 3);
  Bitmap b = Red(11, 11);
  // The first two dashes along the top row (pixels 0 to 5) at each draw with advance.
  const std::vector<std::string> steps = {"WWWKKK", "KWWWKK", "KKWWWK", "KKKWWW",
                                          "KKKWWW", "WKKKWW", "WWKKKW", "WWWKKK"};
  for (size_t step = 0; step < steps.size(); ++step) {
    SCOPED_TRACE(step);
    frame.Draw(true, b);
    std::string top;
    for (int px = 0; px < 6; ++px) top += b.PixelColor(px, 0) == kWhite ? 'W' : 'K';
    EXPECT_EQ(top, steps[step]);
  }
  // Without advance the pattern stays.
  const std::vector<uint8_t> phases = frame.Phases;
  frame.Draw(false, b);
  EXPECT_EQ(frame.Phases, phases);
  const std::string once = Picture(b);
  frame.Draw(false, b);
  EXPECT_EQ(Picture(b), once);
}

TEST(SelectionFrame, DegenerateRectanglesAndTheBitmapsEdges) {
  struct Case {
    const char* what;
    Rect rect;
    int32_t perimeter;
    const char* picture;
  };
  const Case cases[] = {
      {"a single pixel draws nothing", {2, 1, 2, 1}, 0, ".....\n.....\n.....\n"},
      {"one row is a line", {0, 1, 4, 1}, 5, ".....\nWWWKK\n.....\n"},
      {"one column is a line", {3, 0, 3, 2}, 3, "...W.\n...W.\n...W.\n"},
      {"swapped edges are put in order", {4, 2, 0, 0}, 12, "WWWKK\nK...K\nKKWWW\n"},
      {"a frame larger than the bitmap", {-2, -1, 6, 2}, 22, ".....\n.....\nKKKWW\n"},
      {"a frame outside the bitmap", {10, 10, 20, 20}, 40, ".....\n.....\n.....\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBordeAnimado frame(c.rect, 3);
    EXPECT_EQ(frame.Perimeter, c.perimeter);
    EXPECT_EQ(frame.Pixels.size(), static_cast<size_t>(c.perimeter));
    Bitmap b = Red(5, 3);
    frame.Draw(true, b);
    EXPECT_EQ(Picture(b), c.picture);
  }
  // A dash length of 0 has no pattern and draws nothing; a huge rectangle stays bounded.
  Bitmap b = Red(5, 3);
  TBordeAnimado none({0, 0, 4, 2}, 0);
  none.Draw(true, b);
  EXPECT_EQ(Picture(b), ".....\n.....\n.....\n");
  TBordeAnimado huge({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 3);
  EXPECT_GT(huge.Perimeter, 0);
  EXPECT_LE(huge.Perimeter, 8 * 2 * Bitmap::kMaxDimension);
  huge.Draw(true, b);
}

}  // namespace
}  // namespace tessera
