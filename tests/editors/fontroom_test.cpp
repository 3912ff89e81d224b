// The room check of the font editor: width changes and imports against the room each receiver
// family gives its fonts in the image, on fonts laid out here from the stored layout.

#include "editors/fontroom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editors/fonteditor.h"
#include "firmware/fontlayout.h"
#include "fixtures/glyphbmp.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

// Every glyph is 5 pixels wide but 'A' (8) and 'B' (16). `Spare`: bytes between the end of the
// font's glyph data and its limit (its name record, or for type 23 its width table; for the
// types that lay all fonts in one run, the last font's Spare ends the glyph area).
struct FontPlan {
  std::string Name;
  uint8_t Height = 12;
  uint32_t Spare = 0;
};

uint8_t PlannedWidth(int code) { return code == 'A' ? 8 : code == 'B' ? 16 : 5; }

uint32_t Stored(uint8_t width, uint8_t height, bool pad) {
  if (width == 0) return 4;
  const uint32_t bytes = (width + 7u) / 8u * height;
  return pad ? (bytes + 3) / 4 * 4 : bytes;
}

bool OneRunType(uint8_t type) {
  return type == 5 || type == 6 || type == 9 || type == 21 || type == 26 || type == 29;
}

// The fonts as the reader of the type finds them: each font's glyph data laid in code order from
// 1000 (a font named "fudemi" or "eurost" from code 32, the codes below pointing there too).
TMHWFont Laid(uint8_t type, const std::vector<FontPlan>& plans) {
  TMHWFont fonts;
  fonts.Count = static_cast<int32_t>(plans.size());
  fonts.SourceType = type;
  fonts.Origin = fontlayout::IsLittleEndianType(type) ? FontOrigin::LittleEndianImage
                                                      : FontOrigin::BigEndianImage;
  const bool pad = type != 23;
  uint32_t at = 1000;
  for (size_t i = 0; i < plans.size(); ++i) {
    TFontRecord& f = fonts.Fonts[i];
    f.Name = plans[i].Name;
    f.Height = plans[i].Height;
    f.Size = static_cast<uint8_t>(10 + i);
    const bool shared = f.Name == "fudemi" || f.Name == "eurost";
    for (int c = 0; c < 256; ++c) {
      TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
      g.Width = PlannedWidth(c);
      g.Pixels.assign(size_t{g.Width} * f.Height, c % 2 == 0 ? kInk : kBackground);
      g.ReadSize = Stored(g.Width, f.Height, true);
    }
    for (int c = shared ? 32 : 0; c < 256; ++c) {
      f.Glyphs[static_cast<size_t>(c)].DataOffset = at;
      at += Stored(PlannedWidth(c), f.Height, pad);
    }
    for (int c = 0; shared && c < 32; ++c) {
      f.Glyphs[static_cast<size_t>(c)].DataOffset = f.Glyphs[32].DataOffset;
    }
    if (OneRunType(type)) continue;
    const uint32_t limit = at + plans[i].Spare;
    if (type == 23) {
      f.WidthsOffset = limit;
      f.NameOffset = limit + 256;
    } else {
      f.NameOffset = limit;
      f.WidthsOffset = limit + 24;
    }
    at = limit + 24 + 256;
  }
  if (OneRunType(type)) {
    fonts.GlyphAreaEnd = at + plans.back().Spare;
    // The structures lie before the glyphs in these images.
    for (size_t i = 0; i < plans.size(); ++i) {
      fonts.Fonts[i].NameOffset = static_cast<uint32_t>(100 + 24 * i);
      fonts.Fonts[i].WidthsOffset = static_cast<uint32_t>(200 + 256 * i);
    }
  } else {
    fonts.GlyphAreaEnd = fonts.Fonts[plans.size() - 1].NameOffset;
  }
  return fonts;
}

enum class Change { Width, Import };

struct RoomRow {
  const char* Case;
  uint8_t Type;
  std::vector<FontPlan> Fonts;
  int Font = 0;
  uint8_t Code = 'A';
  int NewWidth = 0;
  bool Kept = false;
  Change By = Change::Width;
  bool FromFiles = false;
};

const FontPlan kNamed{.Name = "fudemi"};
const FontPlan kNamedRoom12{.Name = "fudemi", .Spare = 12};
const FontPlan kOther{.Name = "arial"};

const RoomRow kRows[] = {
    // Little-endian images: a named font is relaid up to its name record.
    {.Case = "named font, no room: one more byte column is refused",
     .Type = 2,
     .Fonts = {kNamed},
     .NewWidth = 9,
     .Kept = false},
    {.Case = "named font, no room: a wider glyph in the same bytes is kept",
     .Type = 2,
     .Fonts = {kNamed},
     .Code = 'C',
     .NewWidth = 6,
     .Kept = true},
    {.Case = "named font, no room: a narrower glyph is kept",
     .Type = 2,
     .Fonts = {kNamed},
     .Code = 'B',
     .NewWidth = 8,
     .Kept = true},
    {.Case = "named font, 12 bytes of room: one more byte column fits",
     .Type = 2,
     .Fonts = {kNamedRoom12},
     .NewWidth = 9,
     .Kept = true},
    {.Case = "named font, 12 bytes of room: 8 to 50 in one step is counted at 50",
     .Type = 2,
     .Fonts = {kNamedRoom12},
     .NewWidth = 50,
     .Kept = false},
    {.Case = "the second named font of the image has its own limit",
     .Type = 22,
     .Fonts = {kNamedRoom12, kNamed},
     .Font = 1,
     .NewWidth = 9,
     .Kept = false},
    // Other fonts of these images are written where they were read.
    {.Case = "font written in place: a glyph may not outgrow its bytes, however much room",
     .Type = 1,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 400}},
     .Font = 1,
     .NewWidth = 9,
     .Kept = false},
    {.Case = "font written in place: the same bytes are kept",
     .Type = 3,
     .Fonts = {kNamed, kOther},
     .Font = 1,
     .Code = 'C',
     .NewWidth = 8,
     .Kept = true},
    {.Case = "font written in place: narrower is kept",
     .Type = 10,
     .Fonts = {kNamed, kOther},
     .Font = 1,
     .Code = 'B',
     .NewWidth = 3,
     .Kept = true},
    {.Case = "font written in place: an imported wider glyph is refused",
     .Type = 20,
     .Fonts = {kNamed, kOther},
     .Font = 1,
     .NewWidth = 9,
     .Kept = false,
     .By = Change::Import},
    // Type 30 has no rule of its own.
    {.Case = "type 30: any width", .Type = 30, .Fonts = {kNamed}, .NewWidth = 50, .Kept = true},
    // One run of all fonts up to the end of the glyph area (strictly below it).
    {.Case = "one run: a change in a font of another name counts",
     .Type = 5,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 1}},
     .Font = 1,
     .NewWidth = 9,
     .Kept = false},
    {.Case = "one run: the same bytes still leave the area's last byte",
     .Type = 6,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 1}},
     .Font = 1,
     .Code = 'C',
     .NewWidth = 7,
     .Kept = true},
    {.Case = "one run: a glyph that would fill the area to its end is refused",
     .Type = 6,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 12}},
     .NewWidth = 9,
     .Kept = false},
    {.Case = "one run: room for one byte column in the named font",
     .Type = 9,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 13}},
     .NewWidth = 9,
     .Kept = true},
    {.Case = "one run: 8 to 50 counted at 50",
     .Type = 21,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 13}},
     .NewWidth = 50,
     .Kept = false},
    {.Case = "one run: narrower fits where nothing was left",
     .Type = 26,
     .Fonts = {{.Name = "eurost", .Spare = 1}},
     .Code = 'B',
     .NewWidth = 8,
     .Kept = true},
    {.Case = "one run: an imported wider glyph is refused",
     .Type = 29,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 1}},
     .NewWidth = 12,
     .Kept = false,
     .By = Change::Import},
    {.Case = "one run: an imported glyph that fits is kept",
     .Type = 29,
     .Fonts = {kNamed, {.Name = "arial", .Spare = 13}},
     .NewWidth = 12,
     .Kept = true,
     .By = Change::Import},
    // Each named font up to its name record, type 23 unpadded up to its width table.
    {.Case = "type 13: a named font without room",
     .Type = 13,
     .Fonts = {kOther, kNamed},
     .Font = 1,
     .NewWidth = 9,
     .Kept = false},
    {.Case = "type 16: room for one byte column",
     .Type = 16,
     .Fonts = {kNamedRoom12},
     .NewWidth = 9,
     .Kept = true},
    {.Case = "type 16: fonts of other names have no limit",
     .Type = 16,
     .Fonts = {kOther},
     .NewWidth = 50,
     .Kept = true},
    {.Case = "type 23: unpadded, the same bytes are kept",
     .Type = 23,
     .Fonts = {{.Name = "eurost", .Height = 5}},
     .Code = 'C',
     .NewWidth = 8,
     .Kept = true},
    {.Case = "type 23: unpadded, five more bytes are refused",
     .Type = 23,
     .Fonts = {{.Name = "eurost", .Height = 5}},
     .NewWidth = 9,
     .Kept = false},
    {.Case = "type 23: five bytes of room",
     .Type = 23,
     .Fonts = {{.Name = "eurost", .Height = 5, .Spare = 5}},
     .NewWidth = 9,
     .Kept = true},
    {.Case = "type 23: an imported glyph five bytes larger is refused",
     .Type = 23,
     .Fonts = {{.Name = "eurost", .Height = 5, .Spare = 4}},
     .NewWidth = 16,
     .Kept = false,
     .By = Change::Import},
    // Fonts that no image holds.
    {.Case = "a type without fonts in its image",
     .Type = 4,
     .Fonts = {kNamed},
     .NewWidth = 50,
     .Kept = true},
    {.Case = "fonts from the font files",
     .Type = 2,
     .Fonts = {kNamed},
     .NewWidth = 50,
     .Kept = true,
     .FromFiles = true},
};

void PrintTo(const RoomRow& row, std::ostream* os) { *os << row.Case; }

class RoomCheck : public ::testing::TestWithParam<RoomRow> {};

TEST_P(RoomCheck, KeepsOnlyWhatFits) {
  const RoomRow& row = GetParam();
  TMHWFont fonts = Laid(row.Type, row.Fonts);
  if (row.FromFiles) fonts.Origin = FontOrigin::Files;
  // The fonts as read fit their image.
  ASSERT_FALSE(FontOutOfRoom(fonts, row.Type).has_value());

  FontEditor editor;
  editor.Open(fonts, row.Type);
  editor.ChooseFont(row.Font);
  editor.ChooseCode(row.Code);
  const TGlyph before = editor.Glyph();
  bool kept = false;
  if (row.By == Change::Width) {
    kept = editor.ChangeWidth(row.NewWidth);
  } else {
    testing::TempDir dir("fontroom");
    const std::string file = dir.Path("glyph.bmp");
    const uint8_t height = editor.Font().Height;
    testing::WriteGlyphBmp(file, row.NewWidth, height, std::string(size_t{height} * 64, 'o'));
    const FontEditor::ImportResult result = editor.Import(file);
    kept = result == FontEditor::ImportResult::Imported;
    if (!kept) {
      EXPECT_EQ(result, FontEditor::ImportResult::TooLarge);
      EXPECT_EQ(editor.FontOutOfRoom, OneRunType(row.Type) ? fonts.Count - 1 : row.Font);
    }
  }
  EXPECT_EQ(kept, row.Kept);
  EXPECT_EQ(editor.FontsModified, row.Kept);
  if (kept) {
    EXPECT_EQ(editor.Glyph().Width, row.NewWidth);
    EXPECT_EQ(editor.Glyph().Pixels.size(), size_t{editor.Font().Height} * row.NewWidth);
  } else {
    EXPECT_EQ(editor.Glyph().Width, before.Width);
    EXPECT_EQ(editor.Glyph().Pixels, before.Pixels);
  }
  // Whatever the editor keeps, the image writers find room for.
  EXPECT_FALSE(FontOutOfRoom(*editor.WorkFonts, row.Type).has_value());
  // The program's fonts are not touched.
  EXPECT_EQ(fonts.Fonts[static_cast<size_t>(row.Font)].Glyphs[row.Code].Width, before.Width);
}

INSTANTIATE_TEST_SUITE_P(Families, RoomCheck, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RoomRow>& info) {
                           std::string name = "t" + std::to_string(info.param.Type) + "_" +
                                              std::to_string(info.index);
                           return name;
                         });

// The measure is the writers': a glyph of width 0 takes 4 bytes, so widening one of them into
// those bytes fits where the room is exactly used.
TEST(RoomCheckMeasure, AGlyphOfWidthZeroTakesFourBytes) {
  TMHWFont fonts = Laid(2, {kNamed});
  // Code 'Z' becomes empty: its 12 bytes become 4, and the name record moves 8 bytes nearer.
  fonts.Fonts[0].Glyphs['Z'].Width = 0;
  fonts.Fonts[0].Glyphs['Z'].Pixels.clear();
  fonts.Fonts[0].NameOffset -= 8;
  ASSERT_FALSE(FontOutOfRoom(fonts, 2).has_value());
  fonts.Fonts[0].NameOffset -= 1;
  EXPECT_EQ(FontOutOfRoom(fonts, 2), 0);
}

}  // namespace
}  // namespace tessera
