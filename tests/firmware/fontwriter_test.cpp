#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/fonts.h"
#include "firmware/messagetable.h"
#include "fixtures/fontfixture.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using testing::BuildFontImage;
using testing::FontImageSpec;
using testing::MakeFont;
using testing::TableStyle;

MessageTable Builtins() {
  MessageTable m;
  m.LoadBuiltins();
  return m;
}

bool IsBigEndian(uint8_t type) { return type != 1 && type != 2 && type != 30 && type != 10; }

// An image of the type's layout with a named first font and one more of another name.
FontImageSpec SpecFor(uint8_t type, uint32_t gap = 16) {
  FontImageSpec spec;
  spec.BigEndian = IsBigEndian(type);
  spec.Style = (type == 5 || type == 6 || type == 9 || type == 21)
                   ? TableStyle::CountBeforeName
                   : TableStyle::PointersBeforeTable;
  spec.PadGlyphs = type != 23;
  spec.BaseAddress = spec.BigEndian ? 0x2C020000 : 0x7FE00000;
  spec.FileSize = 0x8000;
  spec.GapBytes = gap;
  // Type 23 reads the low codes of "eurost" as empty; the other named fonts share code 32's.
  spec.Fonts = {type == 23 ? MakeFont("eurost", 18, 11, 9, 14, true, true)
                           : MakeFont("fudemi", 18, 0, 9, 14, true),
                MakeFont("arial", 12, 10, 10, 11)};
  return spec;
}

TMHWFont Read(const std::vector<uint8_t>& image, const FontImageInfo& info) {
  TMHWFont fonts;
  const FontReadError e = IsBigEndian(info.FirmwareType) ? fonts.ReadImageBE(image, info)
                                                         : fonts.ReadImageLE(image, info);
  EXPECT_EQ(e, FontReadError::None);
  return fonts;
}

std::vector<uint8_t> FileBytes(const std::vector<uint8_t>& image, uint32_t fileSize) {
  return {image.begin(), image.begin() + fileSize};
}

// Every glyph of every font as drawn: widths and pixel matrices.
void ExpectSameGlyphs(const TMHWFont& got, const TMHWFont& want, int firstCode = 0) {
  ASSERT_EQ(got.Count, want.Count);
  for (int i = 0; i < want.Count; ++i) {
    for (int c = firstCode; c < kGlyphCount; ++c) {
      const TGlyph& g = got.Fonts[static_cast<size_t>(i)].Glyphs[static_cast<size_t>(c)];
      const TGlyph& w = want.Fonts[static_cast<size_t>(i)].Glyphs[static_cast<size_t>(c)];
      EXPECT_EQ(g.Width, w.Width) << "font " << i << " code " << c;
      EXPECT_EQ(g.Pixels, w.Pixels) << "font " << i << " code " << c;
    }
  }
}

void Resize(TGlyph& g, uint8_t height, uint8_t width) {
  std::string pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back((x + y) % 2 ? kInk : kBackground);
  }
  g.Width = width;
  g.Pixels = pixels;
}

TEST(FontWriters, EncodeGlyphAndFontDataSize) {
  TMHWFont fonts;
  fonts.Count = 1;
  TFontRecord& f = fonts.Fonts[0];
  f.Height = 2;
  f.Glyphs[7] = {100, 0, 3, "o.o..o", 0};
  std::vector<uint8_t> buffer(110, 0xFF);
  EXPECT_EQ(fonts.EncodeGlyph(buffer, 0, 7, true), 4);
  EXPECT_EQ(fonts.EncodeGlyph(buffer, 0, 7, false), 2);
  EXPECT_EQ(buffer[100], 0xA0);
  EXPECT_EQ(buffer[101], 0x20);
  EXPECT_EQ(buffer[102], 0xFF);
  EXPECT_EQ(buffer[103], 0xFF);
  // Width 0 writes nothing and takes 4 bytes with or without padding.
  f.Glyphs[8] = {104, 0, 0, "", 0};
  EXPECT_EQ(fonts.EncodeGlyph(buffer, 0, 8, false), 4);
  EXPECT_EQ(buffer[104], 0xFF);
  // A glyph that would not fit the buffer is refused, not written.
  f.Glyphs[9] = {109, 0, 9, std::string(18, kInk), 0};
  EXPECT_THROW(fonts.EncodeGlyph(buffer, 0, 9, true), std::out_of_range);
  EXPECT_EQ(buffer[109], 0xFF);

  // Height 10, everything from code 32 empty but one glyph 12 wide: 223 x 4 + 2 x 10.
  f.Height = 10;
  for (auto& g : f.Glyphs) g.Width = 0;
  f.Glyphs[40].Width = 12;
  f.Glyphs[5].Width = 30;
  EXPECT_EQ(fonts.FontDataSize(0, 32, true), 912u);
  EXPECT_EQ(fonts.FontDataSize(0, 0, false), 912u + 31u * 4u + 40u);
  // Widths 9 and 8 at heights 2 and 3: 4 bytes each.
  EXPECT_EQ(GlyphStoredSize(9, 2, true), 4u);
  EXPECT_EQ(GlyphStoredSize(8, 3, true), 4u);
  EXPECT_EQ(GlyphStoredSize(8, 3, false), 3u);
}

TEST(FontWriters, UnchangedFontsWriteBackTheSameBytes) {
  const MessageTable messages = Builtins();
  for (uint8_t type : {1, 2, 3, 10, 20, 22, 30, 5, 6, 9, 13, 16, 21, 23, 26, 29}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const FontImageSpec spec = SpecFor(type);
    const testing::BuiltImage built = BuildFontImage(spec);
    const FontImageInfo info = testing::ImageInfo(type, spec);
    TMHWFont fonts = Read(built.Bytes, info);
    std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
    EXPECT_EQ(fonts.CheckAndWrite(out, info, true, messages), std::nullopt);
    EXPECT_EQ(out, FileBytes(built.Bytes, spec.FileSize));
  }
}

TEST(FontWriters, ChangedGlyphsReadBackAsEdited) {
  const MessageTable messages = Builtins();
  for (uint8_t type : {1, 30, 5, 9, 13, 23, 26}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const FontImageSpec spec = SpecFor(type, 64);
    const testing::BuiltImage built = BuildFontImage(spec);
    const FontImageInfo info = testing::ImageInfo(type, spec);
    const TMHWFont loaded = Read(built.Bytes, info);

    // The font editor works on a copy and hands back another.
    TMHWFont work;
    work.Assign(loaded);
    TFontRecord& named = work.Fonts[0];
    Resize(named.Glyphs[65], named.Height, static_cast<uint8_t>(named.Glyphs[65].Width + 9));
    named.Glyphs[66].Pixels.assign(named.Glyphs[66].Pixels.size(), kInk);
    TFontRecord& other = work.Fonts[1];
    // A new look for a glyph of the other font; in place it must keep its size.
    TGlyph& g = other.Glyphs[70];
    Resize(g, other.Height, static_cast<uint8_t>(g.Width == 0 ? 0 : (g.Width + 7) / 8 * 8));
    TMHWFont current;
    current.Assign(work);

    std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
    ASSERT_EQ(current.CheckAndWrite(out, info, true, messages), std::nullopt);
    out.push_back(0);
    const TMHWFont back = Read(out, info);
    // The low codes of a named font now show code 32's data at their own widths.
    ExpectSameGlyphs(back, current, 32);
    for (int i = 0; i < 2; ++i) {
      for (int c = 0; c < kGlyphCount; ++c) {
        const auto& w = current.Fonts[static_cast<size_t>(i)].Glyphs[static_cast<size_t>(c)];
        EXPECT_EQ(back.Fonts[static_cast<size_t>(i)].Glyphs[static_cast<size_t>(c)].DataOffset,
                  w.DataOffset);
      }
    }
  }
}

TEST(FontWriters, NamedFontsShareOneGlyphForTheLowCodes) {
  // A little-endian image whose "fudemi" keeps its own data for codes 0 to 31: after the save
  // codes 0 to 32 point at the font's first glyph and code 33 right after code 32.
  FontImageSpec spec = SpecFor(1);
  spec.Fonts[0] = MakeFont("fudemi", 18, 0, 12, 14, false);
  const testing::BuiltImage built = BuildFontImage(spec);
  const FontImageInfo info = testing::ImageInfo(1, spec);
  TMHWFont fonts = Read(built.Bytes, info);
  const uint32_t x = built.Fonts[0].DataOffset[0];
  std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
  ASSERT_EQ(fonts.CheckAndWrite(out, info, true, Builtins()), std::nullopt);
  const uint32_t slot = built.Fonts[0].FirstPointer;
  for (uint32_t c = 0; c <= 32; ++c) EXPECT_EQ(ReadLE(&out[slot + 4 * c], 4), spec.BaseAddress + x);
  const uint32_t size32 = GlyphStoredSize(fonts.Fonts[0].Glyphs[32].Width, 12, true);
  EXPECT_EQ(ReadLE(&out[slot + 4 * 33], 4), spec.BaseAddress + x + size32);
  // Their widths stay in the table.
  for (uint32_t c = 0; c < 32; ++c) {
    EXPECT_EQ(out[built.Fonts[0].WidthsOffset + c], spec.Fonts[0].Glyphs[c].Width);
  }
}

TEST(FontWriters, BigEndianRunsAcrossFontsOrRestartsPerFont) {
  for (uint8_t type : {5, 13}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const FontImageSpec spec = SpecFor(type, 64);
    const testing::BuiltImage built = BuildFontImage(spec);
    const FontImageInfo info = testing::ImageInfo(type, spec);
    TMHWFont fonts = Read(built.Bytes, info);
    // Code 200 of the first font grows by 4 bytes a row.
    TGlyph& g = fonts.Fonts[0].Glyphs[200];
    const uint32_t before = GlyphStoredSize(g.Width, fonts.Fonts[0].Height, true);
    Resize(g, fonts.Fonts[0].Height, static_cast<uint8_t>(g.Width + 32));
    const uint32_t after = GlyphStoredSize(g.Width, fonts.Fonts[0].Height, true);
    std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
    ASSERT_EQ(fonts.CheckAndWrite(out, info, true, Builtins()), std::nullopt);
    const TGlyph& last = fonts.Fonts[0].Glyphs[255];
    const uint32_t second = fonts.Fonts[1].Glyphs[0].DataOffset;
    if (type == 5) {
      EXPECT_EQ(second, last.DataOffset + GlyphStoredSize(last.Width, fonts.Fonts[0].Height, true));
      EXPECT_EQ(second, built.Fonts[1].DataOffset[0] + after - before);
      EXPECT_EQ(ReadBE(&out[fonts.Fonts[1].Glyphs[0].PointerSlot], 4), spec.BaseAddress + second);
    } else {
      EXPECT_EQ(second, built.Fonts[1].DataOffset[0]);
    }
  }
}

TEST(FontWriters, Type23LaysGlyphsUnpadded) {
  for (uint8_t type : {23, 13}) {
    FontImageSpec spec = SpecFor(type);
    spec.Fonts[0].HeightByte = 5;
    spec.Fonts[0].Glyphs[40].Width = 8;
    spec.Fonts[0].Glyphs[40].Pixels.assign(40, kInk);
    const testing::BuiltImage built = BuildFontImage(spec);
    const FontImageInfo info = testing::ImageInfo(type, spec);
    TMHWFont fonts = Read(built.Bytes, info);
    std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
    ASSERT_EQ(fonts.CheckAndWrite(out, info, true, Builtins()), std::nullopt);
    const auto& glyphs = fonts.Fonts[0].Glyphs;
    EXPECT_EQ(glyphs[41].DataOffset - glyphs[40].DataOffset, type == 23 ? 5u : 8u);
  }
}

TEST(FontWriters, FontsThatNoLongerFitAreRefusedAndNothingIsWritten) {
  const MessageTable messages = Builtins();
  auto tooLarge = [&](const std::string& font) {
    return messages[330] + " " + font + " " + messages[331];
  };
  struct Case {
    const char* what;
    uint8_t type;
    int font;          // the font whose glyphs grow
    int codes;         // how many glyphs grow, from code 40
    uint8_t addWidth;  // by how many pixels
    std::string message;
    bool layoutOnly = false;  // a check beyond the type's own rule
  } cases[] = {
      // Only the named font is checked by the rule of these types.
      {"named font past its name record", 2, 0, 40, 16, tooLarge("fudemi-18")},
      {"all fonts past the glyph area", 30, 1, 40, 16, tooLarge("arial-12")},
      {"one run past the glyph area", 5, 1, 40, 16, messages[329]},
      {"named font past its name record", 13, 0, 40, 16, tooLarge("fudemi-18")},
      {"named font past its width table", 23, 0, 40, 16, tooLarge("eurost-18")},
      // Checks the receivers' own rules leave out: a glyph written in place that outgrew the
      // bytes it was read from, and a font laid anew over its own name record.
      {"glyph written in place outgrew its bytes", 1, 1, 1, 8, tooLarge("arial-12"), true},
      {"other font laid over its name record", 26, 1, 6, 16, tooLarge("arial-12"), true},
      {"other font laid over its name record", 16, 1, 6, 16, tooLarge("arial-12"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(c.type));
    const FontImageSpec spec = SpecFor(c.type);
    const testing::BuiltImage built = BuildFontImage(spec);
    const FontImageInfo info = testing::ImageInfo(c.type, spec);
    TMHWFont fonts = Read(built.Bytes, info);
    TFontRecord& f = fonts.Fonts[static_cast<size_t>(c.font)];
    for (int code = 40; code < 40 + c.codes; ++code) {
      TGlyph& g = f.Glyphs[static_cast<size_t>(code)];
      Resize(g, f.Height, static_cast<uint8_t>((g.Width + 7) / 8 * 8 + c.addWidth));
    }
    const TMHWFont before = fonts;
    std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
    if (c.layoutOnly) {
      // The layout check alone finds the font at fault.
      TMHWFont copy = fonts;
      EXPECT_EQ(c.type == 1 ? copy.WriteToFirmwareLE(out, spec.BaseAddress)
                            : copy.WriteToFirmwareBE(out, spec.BaseAddress, c.type),
                c.font);
    }
    EXPECT_EQ(fonts.CheckAndWrite(out, info, true, messages), c.message);
    EXPECT_EQ(out, FileBytes(built.Bytes, spec.FileSize));
    EXPECT_EQ(fonts.Fonts[1].Glyphs[0].DataOffset, before.Fonts[1].Glyphs[0].DataOffset);
  }
}

TEST(FontWriters, FontsNotReadFromThisImageAreLeftOut) {
  const FontImageSpec spec = SpecFor(5);
  const testing::BuiltImage built = BuildFontImage(spec);
  const FontImageInfo info = testing::ImageInfo(5, spec);
  const std::vector<uint8_t> original = FileBytes(built.Bytes, spec.FileSize);
  TMHWFont read = Read(built.Bytes, info);
  // Reading does not touch the image: its glyphs stay for a save that leaves the fonts out.
  EXPECT_EQ(FileBytes(built.Bytes, spec.FileSize), original);

  TMHWFont fromFiles = read;
  fromFiles.Origin = FontOrigin::Files;
  TMHWFont otherType = read;
  otherType.SourceType = 6;
  TMHWFont none;
  for (TMHWFont* fonts : {&fromFiles, &otherType, &none}) {
    for (auto& f : fonts->Fonts) {
      for (auto& g : f.Glyphs) g.Pixels.assign(g.Pixels.size(), kInk);
    }
    std::vector<uint8_t> out = original;
    EXPECT_EQ(fonts->CheckAndWrite(out, info, true, Builtins()), std::nullopt);
    EXPECT_EQ(out, original);
  }
  // An image without fonts for the little-endian writers.
  const FontImageSpec le = SpecFor(1);
  const testing::BuiltImage leBuilt = BuildFontImage(le);
  TMHWFont leFonts = Read(leBuilt.Bytes, testing::ImageInfo(1, le));
  leFonts.Fonts[1].Glyphs[50].Pixels.assign(leFonts.Fonts[1].Glyphs[50].Pixels.size(), kInk);
  std::vector<uint8_t> out = FileBytes(leBuilt.Bytes, le.FileSize);
  EXPECT_EQ(leFonts.CheckAndWrite(out, testing::ImageInfo(1, le), false, Builtins()), std::nullopt);
  EXPECT_EQ(out, FileBytes(leBuilt.Bytes, le.FileSize));
}

TEST(FontWriters, OneRunLayoutsClearTheOldGlyphArea) {
  // The words of 0xFF after the glyphs belong to the glyph area, which is laid anew from zeros.
  FontImageSpec spec = SpecFor(9);
  spec.GapPattern = {0xFF};
  const testing::BuiltImage built = BuildFontImage(spec);
  const FontImageInfo info = testing::ImageInfo(9, spec);
  TMHWFont fonts = Read(built.Bytes, info);
  const uint32_t runEnd = built.Fonts.back().GlyphsEnd;
  EXPECT_EQ(fonts.GlyphAreaEnd, runEnd + 16);
  std::vector<uint8_t> out = FileBytes(built.Bytes, spec.FileSize);
  ASSERT_EQ(fonts.CheckAndWrite(out, info, true, Builtins()), std::nullopt);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + runEnd, out.begin() + runEnd + 16),
            std::vector<uint8_t>(16, 0));
  EXPECT_EQ(out[runEnd + 16], 0x5A);
}

}  // namespace
}  // namespace tessera
