// The glyph picker's work without its window: the grid of glyphs, the framed cell under the
// pointer, its status text and the picked code.

#include "editors/glyphpicker.h"

#include <gtest/gtest.h>

namespace tessera {
namespace {

// A font of height 4 whose glyph c is (c % 5) + 1 pixels wide and all ink but for the glyph 'A'
// (3 wide), whose only ink is its bottom-right pixel.
TMHWFont InkFont() {
  TMHWFont fonts;
  fonts.Count = 1;
  TFontRecord& f = fonts.Fonts[0];
  f.Name = "fudemi";
  f.Height = 4;
  for (int c = 0; c < 256; ++c) {
    TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
    g.Width = static_cast<uint8_t>(c % 5 + 1);
    g.Pixels.assign(size_t{g.Width} * 4, kInk);
  }
  f.Glyphs['A'].Width = 3;
  f.Glyphs['A'].Pixels =
      "..........."
      "o";
  return fonts;
}

RgbColor Inverted(RgbColor c) {
  return {static_cast<uint8_t>(255 - c.R), static_cast<uint8_t>(255 - c.G),
          static_cast<uint8_t>(255 - c.B)};
}

TEST(GlyphPickerModel, DrawsEveryGlyphInItsCell) {
  const TMHWFont fonts = InkFont();
  GlyphPicker picker;
  picker.Prepare(fonts, 0);
  EXPECT_EQ(picker.CellWidth, 5);
  EXPECT_EQ(picker.CellHeight, 4);
  ASSERT_EQ(picker.Picture.Width(), 80);
  ASSERT_EQ(picker.Picture.Height(), 64);
  EXPECT_EQ(picker.HighlightedCode, -1);
  EXPECT_EQ(picker.SelectedCode, -1);
  // 'A' = 65: row 4, column 1; its one ink pixel at (5 + 2, 16 + 3).
  for (int y = 16; y < 20; ++y) {
    for (int x = 5; x < 10; ++x) {
      EXPECT_EQ(picker.Picture.PixelColor(x, y), x == 7 && y == 19 ? kBlack : kWhite)
          << x << "," << y;
    }
  }
  // Code 0x23 (width 1) at (15, 8); nothing right of it in its cell.
  EXPECT_EQ(picker.Picture.PixelColor(15, 8), kBlack);
  EXPECT_EQ(picker.Picture.PixelColor(16, 8), kWhite);
  // The picture's top row stays white; the glyphs of the first row start on the next one.
  EXPECT_EQ(picker.Picture.PixelColor(0, 0), kWhite);
  EXPECT_EQ(picker.Picture.PixelColor(0, 1), kBlack);
}

TEST(GlyphPickerModel, ThePointerFramesTheCellUnderItAndAClickPicksIt) {
  MessageTable messages;
  messages.LoadBuiltins();
  const TMHWFont fonts = InkFont();
  GlyphPicker picker;
  picker.Prepare(fonts, 0);
  const Bitmap clean = picker.Picture;
  picker.Click();
  EXPECT_EQ(picker.SelectedCode, -1);  // nothing framed yet

  ASSERT_TRUE(picker.MoveTo(6, 17));
  EXPECT_EQ(picker.HighlightedCode, 65);
  EXPECT_EQ(picker.StatusText(messages),
            "Car\xE1"
            "cter : 65 (0x41)");
  // The outline of cell 65 is inverted, its inside and the rest are not.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool outline =
          x >= 5 && x <= 9 && y >= 16 && y <= 19 && (x == 5 || x == 9 || y == 16 || y == 19);
      const RgbColor want = outline ? Inverted(clean.PixelColor(x, y)) : clean.PixelColor(x, y);
      ASSERT_EQ(picker.Picture.PixelColor(x, y), want) << x << "," << y;
    }
  }
  // Within the same cell nothing changes.
  EXPECT_FALSE(picker.MoveTo(8, 18));
  // The next cell: the old frame goes back.
  ASSERT_TRUE(picker.MoveTo(79, 63));
  EXPECT_EQ(picker.HighlightedCode, 255);
  EXPECT_EQ(picker.StatusText(messages),
            "Car\xE1"
            "cter : 255 (0xFF)");
  EXPECT_EQ(picker.Picture.PixelColor(5, 16), clean.PixelColor(5, 16));
  EXPECT_EQ(picker.Picture.PixelColor(75, 60), Inverted(clean.PixelColor(75, 60)));
  picker.Click();
  EXPECT_EQ(picker.SelectedCode, 255);
  // Preparing again forgets the frame and the pick.
  picker.Prepare(fonts, 0);
  EXPECT_EQ(picker.HighlightedCode, -1);
  EXPECT_EQ(picker.SelectedCode, -1);
}

TEST(GlyphPickerModel, CellsOfOnePixelAndEmptyFonts) {
  // One pixel wide cells: the left and right edges are one column, inverted once.
  TMHWFont narrow;
  narrow.Count = 1;
  narrow.Fonts[0].Height = 3;
  narrow.Fonts[0].Glyphs[0].Width = 1;
  narrow.Fonts[0].Glyphs[0].Pixels = "...";
  GlyphPicker picker;
  picker.Prepare(narrow, 0);
  ASSERT_TRUE(picker.MoveTo(0, 1));
  EXPECT_EQ(picker.Picture.PixelColor(0, 1), kBlack);

  // A font whose glyphs are all empty, or a font not loaded: no cells, and no code anywhere.
  TMHWFont empty;
  empty.Count = 1;
  empty.Fonts[0].Height = 12;
  for (const TMHWFont* fonts : {&empty, &narrow}) {
    picker.Prepare(*fonts, fonts == &empty ? 0 : 1);
    EXPECT_EQ(picker.Picture.Width(), 0);
    EXPECT_FALSE(picker.CodeAt(0, 0).has_value());
    EXPECT_FALSE(picker.CodeAt(10, 10).has_value());
    EXPECT_FALSE(picker.MoveTo(3, 3));
    EXPECT_EQ(picker.HighlightedCode, -1);
  }
}

}  // namespace
}  // namespace tessera
