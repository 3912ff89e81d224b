#include "firmware/fonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "firmware/context.h"
#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"
#include "fixtures/tempdir.h"
#include "platform/bytes.h"
#include "platform/prompt.h"

namespace tessera {
namespace {

using testing::BuildFontImage;
using testing::FontImageSpec;
using testing::FontSpec;
using testing::MakeFont;
using testing::TableStyle;

// The fonts read must be those laid: names, sizes, heights, widths, pixels and where they lie.
void ExpectFont(const TFontRecord& got, const FontSpec& want, const testing::BuiltFont& where,
                uint32_t height, bool lowCodesEmpty = false) {
  EXPECT_EQ(got.Name, want.Name);
  EXPECT_EQ(got.Size, want.Size);
  EXPECT_EQ(got.Height, height);
  EXPECT_EQ(got.NameOffset, where.NameOffset);
  EXPECT_EQ(got.WidthsOffset, where.WidthsOffset);
  for (int c = 0; c < kGlyphCount; ++c) {
    const TGlyph& g = got.Glyphs[static_cast<size_t>(c)];
    const auto& w = want.Glyphs[static_cast<size_t>(c)];
    SCOPED_TRACE("code " + std::to_string(c));
    EXPECT_EQ(g.PointerSlot, where.FirstPointer + 4u * static_cast<uint32_t>(c));
    EXPECT_EQ(g.DataOffset, where.DataOffset[static_cast<size_t>(c)]);
    if (lowCodesEmpty && c < 32) {
      EXPECT_EQ(g.Width, 0);
      EXPECT_EQ(g.Pixels, "");
    } else {
      EXPECT_EQ(g.Width, w.Width);
      EXPECT_EQ(g.Pixels, w.Pixels);
    }
  }
}

TEST(FontReaders, LittleEndianImage) {
  FontImageSpec spec;
  spec.BaseAddress = 0x7FE00000;
  spec.Fonts = {MakeFont("fudemi", 26, 0, 1, 12, true), MakeFont("eurost", 12, 10, 2, 20)};
  const testing::BuiltImage built = BuildFontImage(spec);

  TMHWFont fonts;
  ASSERT_EQ(fonts.ReadImageLE(built.Bytes, testing::ImageInfo(1, spec)), FontReadError::None);
  EXPECT_EQ(fonts.Count, 2);
  EXPECT_EQ(fonts.Origin, FontOrigin::LittleEndianImage);
  EXPECT_EQ(fonts.SourceType, 1);
  EXPECT_EQ(fonts.TableOffset, built.TableOffset);
  // A stored height of 0 stands for 12.
  ExpectFont(fonts.Fonts[0], spec.Fonts[0], built.Fonts[0], 12);
  // The little-endian reader keeps every stored width of a font named "eurost".
  ExpectFont(fonts.Fonts[1], spec.Fonts[1], built.Fonts[1], 10);
  EXPECT_EQ(fonts.GlyphAreaEnd, built.Fonts[1].NameOffset);
}

TEST(FontReaders, BigEndianImagesOfEveryLayout) {
  struct Case {
    uint8_t type;
    TableStyle style;
    int fonts;
  } cases[] = {{5, TableStyle::CountBeforeName, 2},      {6, TableStyle::CountBeforeName, 1},
               {9, TableStyle::CountBeforeName, 3},      {21, TableStyle::CountBeforeName, 2},
               {13, TableStyle::PointersBeforeTable, 2}, {16, TableStyle::PointersBeforeTable, 3},
               {23, TableStyle::PointersBeforeTable, 2}, {26, TableStyle::PointersBeforeTable, 1},
               {29, TableStyle::PointersBeforeTable, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    FontImageSpec spec;
    spec.BigEndian = true;
    spec.Style = c.style;
    spec.BaseAddress = 0x81200000;
    spec.FileSize = 0x8000;
    spec.PadGlyphs = c.type != 23;
    // The run of glyphs is followed by whole words of 0x00 and 0xFF.
    spec.GapPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    // Type 23 finds its first font by "eurost", whose low codes it reads as empty.
    spec.Fonts.push_back(c.type == 23 ? MakeFont("eurost", 18, 11, 7, 14)
                                      : MakeFont("fudemi", 18, 0, 7, 14, true));
    for (int i = 1; i < c.fonts; ++i) {
      spec.Fonts.push_back(MakeFont("font" + std::to_string(i), 10, 9, 20 + i, 9));
    }
    const testing::BuiltImage built = BuildFontImage(spec);
    if (c.type == 16) {
      // The count word of these images is little-endian, although nothing else is.
      EXPECT_EQ(ReadLE(&built.Bytes[built.TableOffset], 4), 3u);
    }

    TMHWFont fonts;
    ASSERT_EQ(fonts.ReadImageBE(built.Bytes, testing::ImageInfo(c.type, spec)),
              FontReadError::None);
    ASSERT_EQ(fonts.Count, c.fonts);
    for (int i = 0; i < c.fonts; ++i) {
      const auto& want = spec.Fonts[static_cast<size_t>(i)];
      ExpectFont(fonts.Fonts[static_cast<size_t>(i)], want, built.Fonts[static_cast<size_t>(i)],
                 want.Height(), c.type == 23 && i == 0);
    }
    const testing::BuiltFont& last = built.Fonts.back();
    if (c.style == TableStyle::CountBeforeName) {
      // Past the 16 bytes of fill, up to the first word that is not fill.
      EXPECT_EQ(fonts.GlyphAreaEnd, last.GlyphsEnd + 16);
    } else if (spec.PadGlyphs) {
      EXPECT_EQ(fonts.GlyphAreaEnd, last.NameOffset);
    }
  }
}

TEST(FontReaders, SkipFillStepsWholeWordsAndStaysInTheImage) {
  // Eight bytes of image and the zero byte after them.
  const std::vector<uint8_t> image = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x12, 0x00};
  EXPECT_EQ(TMHWFont::SkipFill(image, 0, 8), 4u);
  EXPECT_EQ(TMHWFont::SkipFill(image, 7, 8), 7u);
  // The word may end on the byte at the limit, here the zero after the image.
  EXPECT_EQ(TMHWFont::SkipFill(std::vector<uint8_t>(9, 0xFF), 5, 8), 9u);
  // A limit past the buffer never reads past it.
  EXPECT_EQ(TMHWFont::SkipFill(std::vector<uint8_t>(9, 0x00), 0, 1000), 8u);
}

TEST(FontReaders, MalformedImagesGiveNoFonts) {
  FontImageSpec spec;
  spec.BaseAddress = 0x60000000;
  spec.Fonts = {MakeFont("fudemi", 26, 12, 3, 12, true), MakeFont("arial", 12, 12, 4, 10)};
  const testing::BuiltImage built = BuildFontImage(spec);
  const FontImageInfo info = testing::ImageInfo(2, spec);
  const uint32_t t = built.TableOffset;
  auto put = [](std::vector<uint8_t>& b, uint32_t at, uint32_t v) { WriteLE(&b[at], v, 4); };

  struct Case {
    const char* what;
    FontReadError error;
    std::function<void(std::vector<uint8_t>&)> mutate;
  } cases[] = {
      {"no key", FontReadError::KeyNotFound, [&](auto& b) { b[built.Fonts[0].NameOffset] = 'x'; }},
      {"nothing points at the name", FontReadError::TableNotFound,
       [&](auto& b) { put(b, t + 4, 0); }},
      {"no fonts", FontReadError::BadCount, [&](auto& b) { put(b, t, 0); }},
      {"more fonts than four", FontReadError::BadCount, [&](auto& b) { put(b, t, 5); }},
      {"name outside", FontReadError::OutsideImage,
       [&](auto& b) { put(b, t + 8, spec.BaseAddress + spec.FileSize - 4); }},
      {"widths outside", FontReadError::OutsideImage,
       [&](auto& b) { put(b, t + 12, spec.BaseAddress - 16); }},
      {"glyph data outside", FontReadError::OutsideImage,
       [&](auto& b) {
         // Code 65 of font 1, given a width so that it reads something.
         b[built.Fonts[1].WidthsOffset + 65] = 16;
         put(b, built.Fonts[1].FirstPointer + 4 * 65, spec.BaseAddress + spec.FileSize - 8);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = built.Bytes;
    c.mutate(bytes);
    TMHWFont fonts;
    EXPECT_EQ(fonts.ReadImageLE(bytes, info), c.error) << c.what;
    EXPECT_EQ(fonts.Count, 0) << c.what;
    EXPECT_EQ(fonts.Origin, FontOrigin::None) << c.what;
    EXPECT_EQ(fonts.Fonts[0].Name, "") << c.what;
  }

  // An empty glyph reads nothing, so its pointer may point anywhere.
  std::vector<uint8_t> bytes = built.Bytes;
  bytes[built.Fonts[1].WidthsOffset + 66] = 0;
  put(bytes, built.Fonts[1].FirstPointer + 4 * 66, 0xFFFFFFFF);
  TMHWFont fonts;
  EXPECT_EQ(fonts.ReadImageLE(bytes, info), FontReadError::None);

  // A table too close to the start for its pointer arrays, and a big-endian name too close for
  // the count before it: small images laid by hand.
  std::vector<uint8_t> tiny(400, 0xFF);
  StrToBytes(&tiny[100], "fudemi", 8);
  WriteLE(&tiny[200], 1, 4);
  WriteLE(&tiny[204], 100, 4);
  FontImageInfo tinyInfo;
  tinyInfo.FirmwareType = 1;
  tinyInfo.FileSize = 399;
  EXPECT_EQ(fonts.ReadImageLE(tiny, tinyInfo), FontReadError::OutsideImage);
  std::vector<uint8_t> early(400, 0xFF);
  StrToBytes(&early[2], "fudemi", 8);
  WriteBE(&early[200], 2, 4);
  tinyInfo.FirmwareType = 5;
  tinyInfo.ImageSize = 399;
  EXPECT_EQ(fonts.ReadImageBE(early, tinyInfo), FontReadError::OutsideImage);
}

class FontFiles : public ::testing::Test {
 protected:
  void Write(int n, const std::vector<uint8_t>& bytes) {
    testing::WriteWholeFile(dir_.Path("fuente" + std::to_string(n) + ".font"), bytes);
  }
  bool Load(TMHWFont& fonts, bool widthsFirst) {
    app_.AppDir = dir_.Dir();
    app_.abladelongitudesalprincipio1 = widthsFirst;
    return fonts.LoadFromFiles(app_);
  }

  testing::TempDir dir_{"fonts"};
  ScriptedPrompt prompt_;
  FormatContext app_{prompt_};
};

TEST_F(FontFiles, ThreeFilesWithTheWidthTableFirstOrLast) {
  for (bool widthsFirst : {true, false}) {
    SCOPED_TRACE(widthsFirst ? "widths first" : "widths last");
    std::vector<FontSpec> specs;
    for (int n = 1; n <= 3; ++n) {
      specs.push_back(MakeFont("file" + std::to_string(n), static_cast<uint8_t>(10 + n),
                               static_cast<uint8_t>(n == 2 ? 0 : 7 + n),
                               static_cast<uint32_t>(40 + n), 17));
      Write(n, testing::BuildFontFile(specs.back(), widthsFirst));
    }
    TMHWFont fonts;
    ASSERT_TRUE(Load(fonts, widthsFirst));
    EXPECT_EQ(fonts.Count, 3);
    EXPECT_EQ(fonts.Origin, FontOrigin::Files);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(fonts.Fonts[i].Name, specs[i].Name);
      EXPECT_EQ(fonts.Fonts[i].Size, specs[i].Size);
      EXPECT_EQ(fonts.Fonts[i].Height, specs[i].Height());
      for (size_t c = 0; c < 256; ++c) {
        EXPECT_EQ(fonts.Fonts[i].Glyphs[c].Pixels, specs[i].Glyphs[c].Pixels) << i << " " << c;
      }
    }
  }
  EXPECT_TRUE(prompt_.Messages.empty());
}

TEST_F(FontFiles, WidthTablePlacementFollowsTheOption) {
  // 256 widths, 1024 bytes of glyph data, a 24-byte name record: every width 0 but code 200 of
  // width 3, height 1, so that every glyph takes 4 bytes.
  std::vector<uint8_t> file(1304, 0);
  file[200] = 3;
  file[256 + 4 * 200] = 0xA0;  // o.o
  StrToBytes(&file[1280], "tiny", 8);
  file[1280 + 9] = 1;
  file[1280 + 10] = 7;
  for (int n = 1; n <= 3; ++n) Write(n, file);

  TMHWFont fonts;
  ASSERT_TRUE(Load(fonts, true));
  EXPECT_EQ(fonts.Fonts[2].Name, "tiny");
  EXPECT_EQ(fonts.Fonts[2].Height, 1);
  EXPECT_EQ(fonts.Fonts[2].Glyphs[200].Pixels, "o.o");
  EXPECT_EQ(fonts.Fonts[2].Glyphs[201].Width, 0);

  // Unticked, the width table is the 256 bytes before the name record: here glyph data, so code
  // 32 gets the width 0xA0 from the byte at 1024 + 32.
  TMHWFont other;
  ASSERT_TRUE(Load(other, false));
  EXPECT_EQ(other.Fonts[0].Glyphs[32].Width, 0xA0);
  EXPECT_EQ(other.Fonts[0].Glyphs[200].Width, 0);
}

TEST_F(FontFiles, MissingShortOrOverlongFilesAreRefused) {
  const FontSpec spec = MakeFont("ok", 10, 8, 5, 12);
  const std::vector<uint8_t> good = testing::BuildFontFile(spec, true);
  Write(1, good);
  Write(3, good);
  TMHWFont fonts;
  // A missing file: false without a word, and three empty fonts.
  EXPECT_FALSE(Load(fonts, true));
  EXPECT_TRUE(prompt_.Messages.empty());
  EXPECT_EQ(fonts.Count, 3);
  EXPECT_EQ(fonts.Fonts[0].Name, "");
  EXPECT_EQ(fonts.TextWidth("ok", 0), 0);

  struct Case {
    const char* what;
    std::vector<uint8_t> second;
  } cases[] = {
      {"shorter than its tables", std::vector<uint8_t>(279, 0)},
      {"glyph data cut short", std::vector<uint8_t>(good.begin() + 30, good.end())},
      {"larger than any font", std::vector<uint8_t>(5 * 1024 * 1024, 0)},
  };
  for (const Case& c : cases) {
    prompt_.Messages.clear();
    Write(2, c.second);
    TMHWFont f;
    EXPECT_FALSE(Load(f, true)) << c.what;
    EXPECT_EQ(f.Count, 3) << c.what;
    EXPECT_EQ(f.Fonts[0].Name, "") << c.what;
    ASSERT_EQ(prompt_.Messages.size(), 1u) << c.what;
    EXPECT_EQ(prompt_.Messages[0].Icon, MsgIcon::Error);
  }
}

}  // namespace
}  // namespace tessera
