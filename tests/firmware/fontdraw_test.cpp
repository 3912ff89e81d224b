/*
 * Tests how font glyphs are measured, painted, and exchanged with BMP files. Glyphs are built by
 * hand as strings of ink and background characters, drawn onto small white bitmaps, and judged by
 * which pixels stopped being white. The file tests share a fixture with one patterned glyph and a
 * temporary directory; they export, import, feed in pictures that must be refused, and finally
 * swap files with ImageMagick or netpbm where those are installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/fonts.h"
#include "fixtures/externaltool.h"
#include "fixtures/tempdir.h"
#include "platform/bmpfile.h"

namespace tessera {
namespace {

// One font of the given height whose glyphs are set by the test.
TMHWFont OneFont(uint8_t height) {
  TMHWFont fonts;
  fonts.Count = 1;
  fonts.Fonts[0].Name = "test";
  fonts.Fonts[0].Height = height;
  return fonts;
}

// Pixels run row by row from the top, one character each, so the string must hold width times the
// font's height: 7 x 12 = 84 for the "A" below. The length is not checked here.
void SetGlyph(TMHWFont& fonts, uint8_t code, uint8_t width, const std::string& pixels) {
  TGlyph& g = fonts.Fonts[0].Glyphs[code];
  g.Width = width;
  g.Pixels = pixels;
}

Bitmap White(int w, int h) {
  Bitmap b(w, h, 24);
  b.Fill(kWhite);
  return b;
}

// The pixels that are not white, as "x,y" texts.
std::vector<std::string> Painted(const Bitmap& b) {
  // Scans row by row, left to right, so the first entry is the topmost painted pixel and the last
  // the lowest; the zoom test relies on this order.
  std::vector<std::string> p;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (!(b.PixelColor(x, y) == kWhite)) p.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  return p;
}

TEST(FontDrawing, TextWidthSumsTheGlyphWidths) {
  TMHWFont fonts = OneFont(12);
  SetGlyph(fonts, 'A', 7, std::string(84, kInk));
  SetGlyph(fonts, 'B', 5, std::string(60, kInk));
  SetGlyph(fonts, 0xE9, 9, std::string(108, kInk));  // the code is the byte value
  EXPECT_EQ(fonts.TextWidth("AB", 0), 12);
  EXPECT_EQ(fonts.TextWidth("", 0), 0);
  EXPECT_EQ(fonts.TextWidth("\xE9", 0), 9);
  EXPECT_EQ(fonts.TextWidth("AB", 1), 0);  // a font not loaded measures nothing
  EXPECT_THROW(fonts.TextWidth("AB", 4), std::out_of_range);
}

TEST(FontDrawing, DrawTextLeavesOutWholeGlyphsOutsideTheClip) {
  TMHWFont fonts = OneFont(12);
  for (char c : {'a', 'b', 'c'}) SetGlyph(fonts, static_cast<uint8_t>(c), 8, std::string(96, kInk));
  const Rect clip{0, 0, 20, 16};

  Bitmap b = White(30, 20);
  fonts.DrawText(b, "abc", 0x00FF0000, 0, 2, 0, clip);
  // The 0xFF in bits 16 to 23 of the colour number comes out as the third member of RgbColor.
  EXPECT_EQ(b.PixelColor(0, 2), (RgbColor{0, 0, 255}));
  EXPECT_EQ(b.PixelColor(15, 13), (RgbColor{0, 0, 255}));
  EXPECT_EQ(b.PixelColor(16, 2), kWhite);  // the third glyph would end at 24 > 20
  // Two solid glyphs of 8 x 12, at columns 0 to 7 and 8 to 15, and not a single column of the
  // third.
  EXPECT_EQ(Painted(b).size(), 16u * 12u);

  Bitmap none = White(30, 20);
  fonts.DrawText(none, "abc", 0, 0, 5, 0, clip);  // 5 + 12 > 16
  EXPECT_TRUE(Painted(none).empty());

  // The pen moves on over a glyph left out: "b" starting at -4 is left out, "c" drawn at 4.
  Bitmap pen = White(30, 20);
  fonts.DrawText(pen, "bc", 0, -4, 2, 0, clip);
  EXPECT_EQ(pen.PixelColor(4, 2), kBlack);
  EXPECT_EQ(pen.PixelColor(3, 2), kWhite);
  EXPECT_THROW(fonts.DrawText(pen, "a", 0, 0, 0, 4, clip), std::out_of_range);
}

TEST(FontDrawing, DrawCharNeverPaintsRowZeroOrOutsideTheBitmap) {
  TMHWFont fonts = OneFont(5);
  // Ink only in column 1 of every row, and in column 0 of row 4.
  SetGlyph(fonts, 'x', 2, ".o.o.o.ooo");
  // Each case gives the pen position and the pixels expected on a 7 x 6 bitmap. At (-1, 2) glyph
  // column 1 lands on x = 0 for rows 2 to 5, while glyph row 4 would land on y = 6, below the
  // bitmap.
  struct Case {
    int x, y;
    std::vector<std::string> painted;
  } cases[] = {
      {0, 0, {"1,1", "1,2", "1,3", "0,4", "1,4"}},  // row 0 of the bitmap stays as it was
      {3, -3, {"4,1", "3,1"}},                      // the first four glyph rows fall off
      {6, 1, {"6,5"}},                              // column 1 falls off the right
      {7, 1, {}},                                   // past the right edge
      {-1, 2, {"0,2", "0,3", "0,4", "0,5"}},        // column -1 falls off the left
  };
  for (const Case& c : cases) {
    Bitmap b = White(7, 6);
    fonts.DrawChar(b, 'x', 0x000000, c.x, c.y, 0);
    std::vector<std::string> got = Painted(b);
    std::vector<std::string> want = c.painted;
    // The expected lists are not in scan order, so both sides are sorted before comparing.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "at " << c.x << "," << c.y;
  }
}

TEST(FontDrawing, ZoomedGlyphsAndClearRect) {
  TMHWFont fonts = OneFont(3);
  SetGlyph(fonts, 'z', 4, "......o.....");  // row 1, column 2
  Bitmap b = White(40, 30);
  // The ink pixel at column 2, row 1 becomes a 10 x 10 square from (20, 10) to (29, 19), hence the
  // 100 painted pixels.
  fonts.DrawCharZoomed(b, 0, 'z', 10);
  const std::vector<std::string> painted = Painted(b);
  ASSERT_EQ(painted.size(), 100u);
  EXPECT_EQ(painted.front(), "20,10");
  EXPECT_EQ(painted.back(), "29,19");

  // Rectangles reaching past the bitmap are painted as far as they lie inside it.
  Bitmap small = White(4, 3);
  // The bottom edge counts as inside: a rectangle ending at 1 paints rows 0 and 1.
  TMHWFont::ClearRect(small, {2, -5, 100, 1});
  EXPECT_EQ(Painted(small), (std::vector<std::string>{"2,0", "3,0", "2,1", "3,1"}));
  // Wholly outside the bitmap, so the four pixels painted before are still the only ones.
  TMHWFont::ClearRect(small, {-9, 5, -1, 9});
  EXPECT_EQ(Painted(small).size(), 4u);
}

// Gives each file test a 12-row font with one glyph "g", 5 pixels wide, and a directory of its own
// for the pictures.
class GlyphFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts_ = OneFont(12);
    std::string pixels;
    for (int i = 0; i < 60; ++i)
      pixels.push_back((i * 7) % 5 == 0 || i % 11 == 0 ? kInk : kBackground);
    SetGlyph(fonts_, 'g', 5, pixels);
  }
  std::string File(const std::string& name) const { return dir_.Path(name); }

  TMHWFont fonts_;
  testing::TempDir dir_{"fonts"};
};

TEST_F(GlyphFiles, ExportAndImportRoundTrip) {
  fonts_.ExportCharBmp(File("g.bmp"), 0, 'g');
  const BmpPicture p = LoadBmpFile(File("g.bmp"));
  EXPECT_EQ(p.FileBitsPerPixel, 1);
  EXPECT_EQ(p.Image.Width(), 5);
  EXPECT_EQ(p.Image.Height(), 12);
  EXPECT_EQ(p.Image.ColorTable(), (std::vector<RgbColor>{kBlack, kWhite}));
  const std::string& pixels = fonts_.Fonts[0].Glyphs['g'].Pixels;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Index 0 is black in the exported colour table, so ink is stored as 0 and background as 1.
      EXPECT_EQ(p.Image.PixelIndex(x, y), pixels[static_cast<size_t>(y * 5 + x)] == kInk ? 0 : 1);
    }
  }
  // Imported under another code, so the comparison cannot succeed merely because "g" was left
  // untouched.
  ASSERT_TRUE(fonts_.ImportCharBmp(File("g.bmp"), 0, 'h'));
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['h'].Width, 5);
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['h'].Pixels, pixels);

  // An empty glyph goes out as a picture 0 pixels wide and comes back empty.
  fonts_.ExportCharBmp(File("empty.bmp"), 0, 'e');
  // The target still holds the 5-pixel glyph, which shows that an empty picture replaces what was
  // there.
  ASSERT_TRUE(fonts_.ImportCharBmp(File("empty.bmp"), 0, 'g'));
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['g'].Width, 0);
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['g'].Pixels, "");

  EXPECT_THROW(fonts_.ExportCharBmp(File("no/dir/x.bmp"), 0, 'g'), BmpError);
  EXPECT_THROW(fonts_.ExportCharBmp(File("x.bmp"), 4, 'g'), std::out_of_range);
}

TEST_F(GlyphFiles, PicturesThatDoNotFitLeaveTheGlyphAlone) {
  const TGlyph before = fonts_.Fonts[0].Glyphs['g'];
  auto save = [&](const std::string& name, Bitmap b) {
    // Only indexed bitmaps have a colour table to set; the 24-bit one is saved as it is.
    if (b.IsIndexed()) b.SetColorTable({kBlack, kWhite});
    SaveBmpFile(File(name), b);
    return File(name);
  };
  // Refusals come in two forms. A wrong colour depth or a height other than the font's 12 returns
  // false; a width of 256, an unreadable file or a bad font index throws. In both, "g" must stay
  // as it was, which the checks after the last refusal confirm.
  EXPECT_FALSE(fonts_.ImportCharBmp(save("four.bmp", Bitmap(5, 12, 4)), 0, 'g'));
  EXPECT_FALSE(fonts_.ImportCharBmp(save("rgb.bmp", Bitmap(5, 12, 24)), 0, 'g'));
  EXPECT_FALSE(fonts_.ImportCharBmp(save("tall.bmp", Bitmap(5, 13, 1)), 0, 'g'));
  EXPECT_THROW(fonts_.ImportCharBmp(save("wide.bmp", Bitmap(256, 12, 1)), 0, 'g'),
               std::out_of_range);
  EXPECT_THROW(fonts_.ImportCharBmp(File("missing.bmp"), 0, 'g'), BmpError);
  // Starts with the BMP signature but ends after five bytes, inside the file header.
  testing::WriteWholeFile(File("junk.bmp"), {'B', 'M', 1, 2, 3});
  EXPECT_THROW(fonts_.ImportCharBmp(File("junk.bmp"), 0, 'g'), BmpError);
  EXPECT_THROW(fonts_.ImportCharBmp(save("ok.bmp", Bitmap(5, 12, 1)), 4, 'g'), std::out_of_range);
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['g'].Width, before.Width);
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['g'].Pixels, before.Pixels);

  // Ink is black whatever index the file gives it.
  Bitmap inverted(3, 12, 1);
  inverted.SetColorTable({kWhite, kBlack});
  // Only pixel (1, 0) gets index 1, black in this table. The first two rows of three therefore
  // read ".o." and "...".
  inverted.SetPixelIndex(1, 0, 1);
  SaveBmpFile(File("inverted.bmp"), inverted);
  ASSERT_TRUE(fonts_.ImportCharBmp(File("inverted.bmp"), 0, 'g'));
  EXPECT_EQ(fonts_.Fonts[0].Glyphs['g'].Pixels.substr(0, 6), ".o....");
}

TEST_F(GlyphFiles, GlyphsDrawnByOtherTools) {
  const bool magick = testing::HasProgram("convert");
  const bool netpbm = testing::HasProgram("pbmtext") && testing::HasProgram("ppmtobmp");
  // Either tool set is enough; the test is skipped only when both are absent.
  if (!magick && !netpbm) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
  // 4 x 12, a frame of ink.
  std::string pbm = "P1\n4 12\n";
  std::string want;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool ink = y == 0 || y == 11 || x == 0 || x == 3;
      // In plain PBM a 1 is black, so ink maps to 1, the reverse of the index in the exported BMP.
      pbm += ink ? "1 " : "0 ";
      want.push_back(ink ? kInk : kBackground);
    }
    pbm += "\n";
  }
  testing::WriteWholeFile(File("frame.pbm"), std::vector<uint8_t>(pbm.begin(), pbm.end()));
  std::vector<std::string> commands;
  // Each command stops just before the output name, which the loop appends: after the format
  // prefix for convert, after the redirection for ppmtobmp.
  if (magick) commands.push_back("convert " + File("frame.pbm") + " -type Bilevel BMP3:");
  if (netpbm) commands.push_back("ppmtobmp -bpp 1 " + File("frame.pbm") + " >");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    ASSERT_EQ(testing::RunCommand(command + File("frame.bmp")), 0);
    ASSERT_TRUE(fonts_.ImportCharBmp(File("frame.bmp"), 0, 'f'));
    EXPECT_EQ(fonts_.Fonts[0].Glyphs['f'].Pixels, want);
  }
  // The other direction: the frame imported last is exported and read back by netpbm, pixel by
  // pixel over 4 x 12 = 48.
  if (testing::HasProgram("bmptopnm")) {
    fonts_.ExportCharBmp(File("out.bmp"), 0, 'f');
    std::string text;
    ASSERT_EQ(testing::RunCommand("bmptopnm -plain " + File("out.bmp"), &text), 0);
    const testing::PnmPicture p = testing::ParsePlainPnm(text);
    ASSERT_EQ(p.Width, 4);
    ASSERT_EQ(p.Height, 12);
    for (int i = 0; i < 48; ++i) {
      EXPECT_EQ(p.Pixels[static_cast<size_t>(i)] == kBlack, want[static_cast<size_t>(i)] == kInk);
    }
  }
}

}  // namespace
}  // namespace tessera
