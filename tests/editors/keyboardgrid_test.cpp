/*
 * Checks the 16 by 16 grid that shows a font's 256 glyphs, one cell per character code. Build
 * sizes the cells and draws the picture, CodeAt maps a point to a code, and Hover and ClearHover
 * change the frame drawn into that same picture. The tests use a made-up font with predictable
 * widths, so expected pixels and codes follow from simple arithmetic.
 */
#include "editors/keyboardgrid.h"

#include <gtest/gtest.h>

#include <string>

#include "firmware/fonts.h"
#include "firmware/messagetable.h"

namespace tessera {
namespace {

// A font whose glyph c is (c % 10) pixels wide (code 9 the widest) and fully inked, except glyph
// 65, a single ink pixel at its top-left corner and one at its bottom-right corner.
TMHWFont SampleFont(uint8_t height) {
  TMHWFont fonts;
  // Only slot 0 is filled; the empty-grid test relies on slot 2 being not loaded.
  fonts.Count = 1;
  TFontRecord& f = fonts.Fonts[0];
  f.Height = height;
  for (int c = 0; c < kGlyphCount; ++c) {
    TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
    g.Width = static_cast<uint8_t>(c % 10);
    // A glyph holds width times height pixels, so codes ending in 0, such as 20, get none.
    g.Pixels.assign(static_cast<size_t>(g.Width) * height, kInk);
  }
  TGlyph& a = f.Glyphs[65];
  a.Width = 3;
  a.Pixels.assign(3u * height, kBackground);
  // A height of 0 leaves no pixels, and front() or back() on an empty vector is undefined.
  if (!a.Pixels.empty()) {
    a.Pixels.front() = kInk;
    a.Pixels.back() = kInk;
  }
  return fonts;
}

bool Black(const Bitmap& b, int x, int y) { return b.PixelColor(x, y) == kBlack; }

TEST(KeyboardGridTest, CellsTakeTheWidestGlyphAndTheFontHeight) {
  const TMHWFont fonts = SampleFont(14);
  KeyboardGrid grid;
  grid.Build(&fonts, 0);
  EXPECT_EQ(grid.CellWidth(), 9);
  EXPECT_EQ(grid.CellHeight(), 14);
  // Sixteen cells each way: 16 * 9 = 144 and 16 * 14 = 224.
  EXPECT_EQ(grid.Width(), 144);
  EXPECT_EQ(grid.Height(), 224);
  EXPECT_EQ(grid.Picture().Width(), 144);
  EXPECT_EQ(grid.Picture().Height(), 224);

  struct Row {
    int X, Y, Code;
  };
  // The code is row * 16 + column. For (20, 30) the column is 20 / 9 = 2 and the row 30 / 14 = 2,
  // which gives 34.
  for (const Row& r :
       {Row{20, 30, 34}, Row{0, 0, 0}, Row{143, 223, 255}, Row{9, 0, 1}, Row{8, 14, 16}}) {
    EXPECT_EQ(grid.CodeAt(r.X, r.Y), r.Code) << r.X << "," << r.Y;
  }
  // The first points past each edge. Division alone would not reject them: -1 / 9 truncates to
  // column 0, and x = 144 would give column 16, the code of the next row's first cell.
  for (const auto& [x, y] :
       {std::pair{144, 0}, std::pair{0, 224}, std::pair{-1, 5}, std::pair{5, -1}}) {
    EXPECT_FALSE(grid.CodeAt(x, y).has_value()) << x << "," << y;
  }
}

TEST(KeyboardGridTest, GlyphsAreDrawnBlackOnWhiteInTheirCells) {
  const TMHWFont fonts = SampleFont(5);
  KeyboardGrid grid;
  grid.Build(&fonts, 0);
  const Bitmap& p = grid.Picture();
  ASSERT_EQ(p.BitsPerPixel(), 24);
  // Glyph 65 sits in row 4, column 1: its cell's corner is (9, 20).
  EXPECT_TRUE(Black(p, 9, 20));
  EXPECT_FALSE(Black(p, 10, 20));
  // Glyph 65 is 3 wide and 5 high, so its last pixel lies at (9 + 2, 20 + 4).
  EXPECT_TRUE(Black(p, 11, 24));
  EXPECT_FALSE(Black(p, 11, 23));
  // Glyph 19 (9 wide, row 1, column 3) fills its cell; glyph 20 is empty and stays white.
  EXPECT_TRUE(Black(p, 27, 5));
  EXPECT_TRUE(Black(p, 35, 9));
  EXPECT_EQ(p.PixelColor(36 + 4, 6), kWhite);
  // The picture's top row is never painted, though glyph 1 has ink there.
  EXPECT_EQ(p.PixelColor(9, 0), kWhite);
  EXPECT_TRUE(Black(p, 9, 1));
}

TEST(KeyboardGridTest, TheHoveredCellIsFramedAndTheFrameComesOffAgain) {
  const TMHWFont fonts = SampleFont(5);
  KeyboardGrid grid;
  grid.Build(&fonts, 0);
  // A copy, because hovering draws into the grid's own picture; framed below is a reference and
  // follows it.
  const Bitmap clean = grid.Picture();

  EXPECT_EQ(grid.HoveredCode(), -1);
  EXPECT_TRUE(grid.Hover(10, 21));  // code 65
  EXPECT_EQ(grid.HoveredCode(), 65);
  // (12, 23) is still column 1, row 4. Inverting the frame a second time here would wipe it out.
  EXPECT_FALSE(grid.Hover(12, 23)) << "the same cell";
  const Bitmap& framed = grid.Picture();
  // Every pixel on the frame of cell 65 (x 9..17, y 20..24) is inverted once, inside none is.
  for (int y = 20; y <= 24; ++y) {
    for (int x = 9; x <= 17; ++x) {
      // The corners belong to two sides each, so inverting side by side without care would turn
      // them back.
      const bool edge = x == 9 || x == 17 || y == 20 || y == 24;
      const RgbColor c = clean.PixelColor(x, y);
      const RgbColor inverted{static_cast<uint8_t>(255 - c.R), static_cast<uint8_t>(255 - c.G),
                              static_cast<uint8_t>(255 - c.B)};
      EXPECT_EQ(framed.PixelColor(x, y), edge ? inverted : c) << x << "," << y;
    }
  }

  EXPECT_TRUE(grid.Hover(0, 6));  // code 16
  EXPECT_EQ(grid.HoveredCode(), 16);
  EXPECT_EQ(grid.Picture().PixelColor(9, 20), clean.PixelColor(9, 20)) << "old frame gone";
  EXPECT_NE(grid.Picture().PixelColor(0, 5), clean.PixelColor(0, 5)) << "new frame drawn";
  // A point outside reports no change and keeps the last cell hovered; ClearHover is what removes
  // it.
  EXPECT_FALSE(grid.Hover(500, 6)) << "outside the grid";
  EXPECT_EQ(grid.HoveredCode(), 16);

  grid.ClearHover();
  EXPECT_EQ(grid.HoveredCode(), -1);
  for (int y = 0; y < clean.Height(); ++y) {
    for (int x = 0; x < clean.Width(); ++x) {
      // ASSERT stops at the first wrong pixel instead of reporting up to 144 * 80 of them.
      ASSERT_EQ(grid.Picture().PixelColor(x, y), clean.PixelColor(x, y)) << x << "," << y;
    }
  }
}

TEST(KeyboardGridTest, AFontWithoutCellsTakesNoPoint) {
  struct Case {
    const char* What;
    uint8_t Height;
    bool ZeroWidths;
    int FontIndex;
  };
  for (const Case& c : {Case{"no glyph wider than 0", 12, true, 0}, Case{"height 0", 0, false, 0},
                        Case{"a font not loaded", 12, false, 2},
                        Case{"a font index past the four", 12, false, 7}}) {
    TMHWFont fonts = SampleFont(c.Height);
    if (c.ZeroWidths) {
      // The pixels stay in place, so the width alone must make the grid empty.
      for (TGlyph& g : fonts.Fonts[0].Glyphs) g.Width = 0;
    }
    KeyboardGrid grid;
    grid.Build(&fonts, static_cast<uint8_t>(c.FontIndex));
    EXPECT_TRUE(grid.Empty()) << c.What;
    EXPECT_EQ(grid.Width(), 0) << c.What;
    EXPECT_EQ(grid.Height(), 0) << c.What;
    // With a cell size of 0 the division by width or height must not be reached, even for (0, 0),
    // which lies inside any grid that has cells.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 30}, std::pair{-3, 2}}) {
      EXPECT_FALSE(grid.CodeAt(x, y).has_value()) << c.What;
      EXPECT_FALSE(grid.Hover(x, y)) << c.What;
    }
    EXPECT_EQ(grid.HoveredCode(), -1) << c.What;
  }
  KeyboardGrid none;
  none.Build(nullptr, 0);
  EXPECT_TRUE(none.Empty());
  EXPECT_FALSE(none.Hover(1, 1));
}

TEST(KeyboardGridTest, TheStatusNamesTheCodeInDecimalAndHexadecimal) {
  MessageTable messages;
  messages.LoadBuiltins();
  // The literal is split because the c after \xE1 would count as a hex digit of the escape. The
  // hexadecimal part has two upper-case digits at least, so 7 shows as 0x07.
  EXPECT_EQ(KeyboardGrid::StatusText(messages, 34),
            "Car\xE1"
            "cter : 34 (0x22)");
  EXPECT_EQ(KeyboardGrid::StatusText(messages, 255),
            "Car\xE1"
            "cter : 255 (0xFF)");
  EXPECT_EQ(KeyboardGrid::StatusText(messages, 7),
            "Car\xE1"
            "cter : 7 (0x07)");
}

}  // namespace
}  // namespace tessera
