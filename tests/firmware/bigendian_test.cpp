// The Strong, Nokia and Asscom images: what their loaders refuse, how a Strong record file is
// assembled and written back, and the space rules of their writers at their edges. The layouts
// themselves round-trip in the contract suite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/strong.h"
#include "fixtures/bigendianimage.h"
#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"
#include "fixtures/loadsession.h"
#include "fixtures/plaintree.h"
#include "fixtures/tempdir.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using fixtures::AboveRoot;
using fixtures::BigEndianImageOptions;

// The image the tests start from: three directories and five spare entries. Tests then change
// single fields to bring a section or table to its edge.
BigEndianImageOptions Options(int type, AboveRoot second = AboveRoot::Nothing) {
  BigEndianImageOptions o;
  o.Type = type;
  o.Directories = fixtures::BootDirectories({3, 2, 4}, 11u * type);
  o.SpareEntries = 5;
  o.Second = second;
  return o;
}

// The record options are filled by position: first the blocks to write, where an empty list stands
// for all of them, and last the number of bytes cut from the end of the file.
std::vector<uint8_t> Record(int type, const BigEndianImageOptions& o,
                            const fixtures::RecordFileOptions& r = {}) {
  return fixtures::BuildStrongRecordFile(type, fixtures::BuildBigEndianImage(o).Bytes, r);
}

// Keeps the order of the full block list. A number that is not in that list drops nothing, so a
// wrong one would leave the file complete.
std::vector<uint32_t> BlocksWithout(int type, std::vector<uint32_t> left) {
  std::vector<uint32_t> blocks;
  for (uint32_t b : fixtures::AllStrongBlocks(type)) {
    if (std::find(left.begin(), left.end(), b) == left.end()) blocks.push_back(b);
  }
  return blocks;
}

// Runs through 89 values and starts over: from 0x90 it reaches 0xE8. With the starts used here no
// byte is 0x00 or 0xFF, so the data can't be taken for fill, and as 89 is odd and no power of two,
// data shifted by a word or a block don't match.
std::vector<uint8_t> Pattern(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i % 89);
  return v;
}

TEST(BigEndianLoaders, RefuseWithTheirMessages) {
  struct Row {
    const char* Name;
    int Type;
    std::function<std::vector<uint8_t>()> Bytes;
    int Message;
  };
  // The rows use three message numbers: 220 when no root table is found, 229 when a block needed
  // on the way to the first file table is absent, and 5 when the file is too large. The bytes come
  // from functions, so each image is built only when its row runs.
  const std::vector<Row> rows = {
      {"an Asscom file of one megabyte, searched nowhere", 9,
       [] {
         std::vector<uint8_t> b = fixtures::BuildBigEndianImage(Options(9)).Bytes;
         // Cuts the image to exactly 0x100000 bytes, which leaves nothing from the first megabyte
         // on to search. The name is then copied with its ending zero, hence five bytes.
         b.resize(0x100000);
         // A root table below the first megabyte is not looked for.
         std::memcpy(b.data() + 0x80004, "boot", 5);
         return b;
       },
       220},
      {"a Nokia image whose root table lies before the search start", 13,
       [] {
         // 0xB0000 lies below 0xC0000, the search start that the next row's file length is set to.
         BigEndianImageOptions o = Options(13);
         o.RootTable = 0xB0000;
         return fixtures::BuildBigEndianImage(o).Bytes;
       },
       220},
      {"a Nokia file no longer than the search start", 23,
       [] { return std::vector<uint8_t>(0xC0000, 0xFF); }, 220},
      {"a Strong file without the block of its root table", 5,
       [] {
         return Record(5, Options(5), {BlocksWithout(5, {1}), {}, 0});
       },
       220},
      {"a Strong file without a block between the root table and the first file table", 21,
       [] {
         return Record(21, Options(21), {BlocksWithout(21, {2}), {}, 0});
       },
       229},
      {"a Strong 8100 file without the block of its first file table", 6,
       [] {
         return Record(6, Options(6), {BlocksWithout(6, {0x17}), {}, 0});
       },
       229},
      {"a Strong file of more records than any image needs", 6,
       [] { return std::vector<uint8_t>(256 * 0x10008 + 1, 0x00); }, 5},
      {"a Nokia file larger than the flash of any receiver", 13,
       [] { return std::vector<uint8_t>(0x1000001, 0xFF); }, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // A session for each row keeps the messages of one refusal out of the check of the next.
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Type, row.Bytes());
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(row.Message));
  }
}

TEST(BigEndianLoaders, AFileThatCannotBeOpenedIsSaidSo) {
  for (int type : {5, 9, 13}) {
    fixtures::LoadSession s;
    // The firmware is constructed directly because the session's Open takes bytes, not a path. The
    // object exists even after a refusal; only Loaded tells the two outcomes apart.
    TFirmware fw("/nonexistent/receiver.bin", type, s.tree, s.app);
    EXPECT_FALSE(fw.Loaded);
    EXPECT_TRUE(s.RefusedWith(6));
  }
}

TEST(NokiaLoader, TakesAFreeRunOfItsLengthAsTheSecondSection) {
  // 0x9FFC is one word short of 0xA000. The shorter run is no error: the image still loads, with a
  // second section start of 0.
  for (const uint32_t run : {0xA000u, 0x9FFCu}) {
    SCOPED_TRACE(run);
    BigEndianImageOptions o = Options(23, AboveRoot::FreeRun);
    o.FreeRunLength = run;
    fixtures::LoadSession s;
    const auto fw = s.Open(23, fixtures::BuildBigEndianImage(o).Bytes);
    ASSERT_TRUE(fw->Loaded);
    EXPECT_EQ(fw->Section2Start, run == 0xA000 ? 0x100000u : 0u);
  }
}

class StrongFiles : public ::testing::Test {
 protected:
  // Saves through the save dialog; the bytes written, or nothing after a refusal.
  std::vector<uint8_t> Save(fixtures::LoadSession& s, TFirmware& fw) {
    // The counter gives each save a file of its own, so a test that saves twice never reads back
    // the bytes of the earlier save.
    const std::string target = dir_.Path("saved" + std::to_string(saves_++) + ".bin");
    // Clearing first means that the messages found afterwards belong to this save alone, which the
    // tests that count them rely on.
    s.prompt.Messages.clear();
    s.prompt.SaveAnswers.push_back({true, target, 0, {}});
    if (!fw.Save()) return {};
    return testing::ReadWholeFile(target);
  }
  testing::TempDir dir_{"strong"};
  int saves_ = 0;
};

TEST_F(StrongFiles, TheFirstRecordOfABlockCountsOnLoadAndOnSave) {
  // Block 2 holds the first section; a second record of it carries other bytes.
  std::vector<uint32_t> blocks = fixtures::AllStrongBlocks(5);
  // The file now has 26 records, the last of them a repeat of block 2.
  blocks.push_back(2);
  const std::vector<uint8_t> file = Record(5, Options(5), {blocks, {}, 0});
  // An image of 0x190000 bytes has 25 blocks of 64 KB, so the repeated record begins behind 25
  // whole records.
  const uint64_t second = uint64_t{25} * kStrongRecordSize;
  fixtures::LoadSession s;
  const auto fw = s.Open(5, file);
  ASSERT_TRUE(fw->Loaded);
  // A grown file changes block 2: only its first record takes the change.
  TTreeNode* f = s.tree.GetFirstNode()->Child(0)->Child(0);
  const std::vector<uint8_t> grown = Pattern(500, 0x90);
  SetNodeBytes(f, grown.data(), static_cast<int32_t>(grown.size()));
  const std::vector<uint8_t> saved = Save(s, *fw);
  // The save neither drops the repeated record nor adds one. From there on the file is unchanged,
  // while the part before it must differ, or the edit would not have reached the file.
  ASSERT_EQ(saved.size(), file.size());
  EXPECT_TRUE(std::equal(saved.begin() + second, saved.end(), file.begin() + second));
  EXPECT_FALSE(std::equal(saved.begin(), saved.begin() + second, file.begin()));

  fixtures::LoadSession again;
  const auto reread = again.Open(5, saved);
  ASSERT_TRUE(reread->Loaded);
  const TNodeData& d = again.tree.GetFirstNode()->Child(0)->Child(0)->Data();
  // The node's buffer is compared only up to Size, the length that counts as the file's content.
  EXPECT_EQ(std::vector<uint8_t>(d.Data.begin(), d.Data.begin() + d.Size), grown);
}

TEST_F(StrongFiles, AnImageWithoutItsSecondRegionReadsTheFontFilesWithoutTouchingTheOption) {
  std::vector<uint32_t> blocks = fixtures::AllStrongBlocks(5);
  blocks.pop_back();  // the last block of the second region
  fixtures::LoadSession s;
  const auto fw = s.Open(5, Record(5, Options(5), {blocks, {}, 0}));
  ASSERT_TRUE(fw->Loaded);
  EXPECT_TRUE(fw->FontsFromFiles);
  // The need for font files is noted in the firmware object alone. The user's option stays off, so
  // it is not carried over to the next image opened.
  EXPECT_FALSE(s.app.Usararchivosexternos1);
  TMHWFont fonts;
  fonts.LoadForFirmware(*fw);
  EXPECT_EQ(fonts.Origin, FontOrigin::Files);

  // The same image with every block has fonts of its own to look for.
  fixtures::LoadSession whole;
  const auto complete = whole.Open(5, Record(5, Options(5)));
  ASSERT_TRUE(complete->Loaded);
  EXPECT_FALSE(complete->FontsFromFiles);
  // And a Strong 8000 CONAX image without its second region keeps to the option.
  fixtures::LoadSession conax;
  const auto c = conax.Open(21, Record(21, Options(21), {BlocksWithout(21, {40}), {}, 0}));
  ASSERT_TRUE(c->Loaded);
  EXPECT_FALSE(c->FontsFromFiles);
}

TEST_F(StrongFiles, ALastRecordCutShortCountsWhileTheFileStillHoldsItsBlocks) {
  // Records are looked for in each 64 KB of the file: a last record cut by a few bytes still
  // gives what it has; cut by half a block it is not looked at, and its block is missing.
  struct Row {
    uint32_t Cut;
    bool Missing;
  };
  // Half a block is 0x8000 bytes. That record keeps 0x8008 of its 0x10008 bytes, yet none of them
  // are used.
  for (const Row& row : {Row{0x40, false}, Row{0x8000, true}}) {
    SCOPED_TRACE(row.Cut);
    const std::vector<uint8_t> file = Record(5, Options(5), {{}, {}, row.Cut});
    fixtures::LoadSession s;
    const auto fw = s.Open(5, file);
    ASSERT_TRUE(fw->Loaded);
    EXPECT_EQ(fw->FontsFromFiles, row.Missing);
    EXPECT_EQ(fw->Image[0x190000 - 1], 0);
    // This is image offset 0x187FF7, a byte the file still holds in both rows. Zero here shows
    // that the whole block was passed over, not just the part cut away.
    EXPECT_EQ(fw->Image[0x190000 - 0x8000 - 9] != 0, !row.Missing);
    // Written back as long as it was read.
    EXPECT_EQ(Save(s, *fw), file);
  }
}

TEST_F(StrongFiles, TheLastBlockOfAStrong8100ImageIsWrittenBack) {
  BigEndianImageOptions o = Options(6, AboveRoot::Directories);
  // Eight bytes of fill in the first section can't take the 0x1000 bytes added below, while the
  // second section has 0x8000. The second section lies at 0x3F0000, so the new file reads back
  // only if that block is written.
  o.Section1Fill = 8;
  o.Section2Start = 0x3F0000;
  o.Section2Fill = 0x8000;
  fixtures::LoadSession s;
  const auto fw = s.Open(6, Record(6, o));
  ASSERT_TRUE(fw->Loaded);
  ASSERT_EQ(fw->Section2Start, 0x3F0000u);
  // The model is a plain copy of the directories. InsertFile changes it together with the tree, so
  // it describes what the saved file must read back as.
  fixtures::PlainNode model = fixtures::PlainFromDirectories(o.Directories);
  fixtures::InsertFile(s.tree, model, {2}, "NEW.da0", Pattern(0x1000, 0x81));
  const std::vector<uint8_t> saved = Save(s, *fw);
  ASSERT_FALSE(saved.empty());
  fixtures::LoadSession again;
  ASSERT_TRUE(again.Open(6, saved)->Loaded);
  EXPECT_EQ(fixtures::TreeDifference(model, fixtures::PlainFromTree(again.tree)), "");
}

TEST_F(StrongFiles, AFirstDirectoryThatNoLongerFitsTakesTheWholeImageToTheSecondSection) {
  BigEndianImageOptions o = Options(6, AboveRoot::FreeRun);
  o.Section1Fill = 8;
  fixtures::LoadSession s;
  const auto fw = s.Open(6, Record(6, o));
  ASSERT_TRUE(fw->Loaded);
  // Taken before the save, to be compared with where the reread image has its first section.
  const uint32_t section2 = fw->Section2Start;
  ASSERT_NE(section2, 0u);
  fixtures::PlainNode model = fixtures::PlainFromDirectories(o.Directories);
  // Larger than the whole first section.
  ASSERT_LT(fw->Section1End - fw->Section1Start, 2000u);
  // The file alone is longer than the section, so directory 0 can't stay whatever else is moved.
  fixtures::SetFileBytes(s.tree, model, {0, 0}, Pattern(2000, 0x84));
  const std::vector<uint8_t> saved = Save(s, *fw);
  ASSERT_FALSE(saved.empty()) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
  fixtures::LoadSession again;
  const auto reread = again.Open(6, saved);
  ASSERT_TRUE(reread->Loaded);
  // Directory 0 leads the image, so once it has moved, the loader finds the first section where
  // the second one used to be.
  EXPECT_EQ(reread->Section1Start, section2);
  EXPECT_EQ(fixtures::TreeDifference(model, fixtures::PlainFromTree(again.tree)), "");
}

// The data (each directory rounded up to 4 bytes) and the entries of the open tree.
struct Sums {
  uint32_t Data = 0;
  uint32_t Files = 0;
};
// The rows use these sums to work out how large a file may still be added. The mask 3 rounds to
// words: a directory of 17 bytes counts as 20.
Sums SumsOf(const TFirmware& fw) {
  Sums sums;
  const TTreeNode* root = fw.Tree->GetFirstNode();
  for (int i = 0; i < root->Count(); ++i) {
    sums.Data += static_cast<uint32_t>(SumSizesAligned(root->Child(i), 3));
    sums.Files += static_cast<uint32_t>(root->Child(i)->Count());
  }
  return sums;
}

// The space rules at their edges: the largest tree that saves, and one word more, refused.
TEST_F(StrongFiles, SpaceRulesHoldToTheWord) {
  // Bytes builds the image and Added gives the size of the new file once that image is loaded.
  // Either of them may depend on fits, so the edge can lie in the image or in the file.
  struct Row {
    const char* Name;
    int Type;
    std::function<std::vector<uint8_t>(bool fits)> Bytes;
    // The bytes of the file added to directory 0.
    std::function<uint32_t(const TFirmware&, bool fits)> Added;
  };
  const std::vector<Row> rows = {
      {"Strong 8000 CONAX: data and tables end below the end of the first region", 21,
       [](bool) {
         // The fill is stretched to 0x200000 so that the end of the region is the limit, not the
         // end of the fill the fixture laid.
         fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(Options(21));
         // Fill words from the tables up to the end of the first region.
         std::fill(img.Bytes.begin() + img.Section1End, img.Bytes.begin() + 0x200000,
                   uint8_t{0xFF});
         return fixtures::BuildStrongRecordFile(21, img.Bytes);
       },
       [](const TFirmware& fw, bool fits) {
         const Sums sums = SumsOf(fw);
         // Each file takes a table entry of 20 bytes; the last 20 are for the entry of the file
         // about to be added.
         const uint32_t end = fw.Section1Start + sums.Data + 20 * sums.Files + 20;
         // Data and tables must end below 0x200000. The fitting file leaves one word free and ends
         // at 0x1FFFFC; one word more would end exactly at the limit and is refused.
         return 0x200000 - end - (fits ? 4 : 0);
       }},
      {"Nokia 9701s: data end at the root table", 13,
       [](bool) {
         BigEndianImageOptions o = Options(13);
         o.Section1Start = 0xCF000;
         return fixtures::BuildBigEndianImage(o).Bytes;
       },
       [](const TFirmware& fw, bool fits) {
         // Here the data may touch the limit: the fitting file ends exactly at the root table. Its
         // entry takes nothing from this space, so no 20 bytes are subtracted.
         return fw.RootTable - fw.Section1Start - SumsOf(fw).Data + (fits ? 0 : 4);
       }},
      {"Asscom: the file tables end below the end of their fill words", 9,
       [](bool fits) {
         BigEndianImageOptions o = Options(9);
         // The new file is 8 bytes in both runs and only the fill changes. Its entry needs 20
         // bytes and the tables must end below the end of the fill, so 20 is too little and 24
         // leaves one word.
         o.Section2Fill = fits ? 24 : 20;
         return fixtures::BuildBigEndianImage(o).Bytes;
       },
       [](const TFirmware&, bool) { return 8u; }},
      {"Asscom: the data end at the first file table", 9,
       [](bool) {
         BigEndianImageOptions o = Options(9);
         // The fill is 0x40 bytes: a file of 0x40 uses it up and still saves, one of 0x44 would
         // run into the file table.
         o.Section1Fill = 0x40;
         return fixtures::BuildBigEndianImage(o).Bytes;
       },
       [](const TFirmware&, bool fits) { return fits ? 0x40u : 0x44u; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    for (const bool fits : {true, false}) {
      SCOPED_TRACE(fits ? "fits" : "one word more");
      fixtures::LoadSession s;
      const auto fw = s.Open(row.Type, row.Bytes(fits));
      ASSERT_TRUE(fw->Loaded);
      // The size must be worked out before AddNode, because the sums are taken from the tree as
      // loaded.
      const uint32_t n = row.Added(*fw, fits);
      const std::vector<uint8_t> data = Pattern(n, 0x88);
      AddNode(data.data(), static_cast<int32_t>(n), "ADDED.da0", s.tree.GetFirstNode()->Child(0),
              s.tree, NodeKind::File);
      const bool saved = !Save(s, *fw).empty();
      EXPECT_EQ(saved, fits);
      if (fits) continue;
      // A refusal shows one message, made of two texts joined by a line break.
      ASSERT_EQ(s.prompt.Messages.size(), 1u);
      EXPECT_EQ(s.prompt.Messages[0].Text, s.app.Messages[223] + "\r\n" + s.app.Messages[224]);
    }
  }
}

// --- Fonts -------------------------------------------------------------------------------------

struct FontRow {
  int Type;
  testing::TableStyle Style;
  bool Pad;
  const char* Named;  // the font the reader finds first
  uint32_t Start;     // image offset of the fonts, in code
};

// One row for each type whose fonts are written back, as style, padding and place differ between
// them. The padding is off only for type 23.
const FontRow kFontRows[] = {
    {9, testing::TableStyle::CountBeforeName, true, "fudemi", 0x150000},
    {6, testing::TableStyle::CountBeforeName, true, "fudemi", 0x200000},
    {5, testing::TableStyle::CountBeforeName, true, "fudemi", 0x110000},
    {13, testing::TableStyle::PointersBeforeTable, true, "fudemi", 0x110000},
    {23, testing::TableStyle::PointersBeforeTable, false, "eurost", 0x110000},
};

// The file of a row's image with two fonts laid into its code.
std::vector<uint8_t> FontFile(const FontRow& row) {
  const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(Options(row.Type));
  testing::FontImageSpec spec;
  spec.BigEndian = true;
  spec.Style = row.Style;
  spec.PadGlyphs = row.Pad;
  // The spec takes the base address and the size from the built image, so the fonts are laid for
  // the addresses of that very image.
  spec.BaseAddress = img.BaseAddress;
  spec.FileSize = static_cast<uint32_t>(img.Bytes.size());
  spec.Start = row.Start;
  // The 9850 reads the low codes of "eurost" as empty glyphs.
  const bool eurost = std::string(row.Named) == "eurost";
  spec.Fonts = {testing::MakeFont(row.Named, 22, 0, 5, 12, true, eurost),
                testing::MakeFont("other", 14, 10, 6)};
  std::vector<uint8_t> bytes = testing::LayFontsInto(img.Bytes, spec).Bytes;
  // Laying the fonts must not change the length of the image. The record form comes last, since
  // the font offsets count in the plain image and not in the file.
  bytes.resize(img.Bytes.size());
  return row.Type == 5 || row.Type == 6 ? fixtures::BuildStrongRecordFile(row.Type, bytes) : bytes;
}

// Puts the fonts where Save takes them from. It returns void because the ASSERT macros need that;
// a failure ends this helper but not the test that called it.
void ReadFonts(fixtures::LoadSession& s, const TFirmware& fw) {
  s.app.CurrentFonts = std::make_unique<TMHWFont>();
  ASSERT_TRUE(s.app.CurrentFonts->LoadForFirmware(fw));
  ASSERT_EQ(s.app.CurrentFonts->Count, 2);
}

// Changes one pixel and no dimension, so the font takes up the same space and the save can't be
// refused for size.
void Flip(TGlyph& g) { g.Pixels[0] = g.Pixels[0] == kInk ? kBackground : kInk; }

TEST_F(StrongFiles, FontsGoBackIntoTheBigEndianImages) {
  for (const FontRow& row : kFontRows) {
    SCOPED_TRACE(row.Type);
    const std::vector<uint8_t> file = FontFile(row);
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Type, file);
    ASSERT_TRUE(fw->Loaded);
    ReadFonts(s, *fw);
    // Unchanged, the fonts are written as they were read.
    EXPECT_EQ(Save(s, *fw), file) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);

    // One glyph is changed in each font, to show that the writer reaches the second font too. The
    // references stay good because the reread fonts live in another session.
    TGlyph& first = s.app.CurrentFonts->Fonts[0].Glyphs['B'];
    TGlyph& second = s.app.CurrentFonts->Fonts[1].Glyphs['A'];
    Flip(first);
    Flip(second);
    const std::vector<uint8_t> saved = Save(s, *fw);
    ASSERT_FALSE(saved.empty());
    fixtures::LoadSession again;
    const auto reread = again.Open(row.Type, saved);
    ASSERT_TRUE(reread->Loaded);
    ReadFonts(again, *reread);
    EXPECT_EQ(again.app.CurrentFonts->Fonts[0].Glyphs['B'].Pixels, first.Pixels);
    EXPECT_EQ(again.app.CurrentFonts->Fonts[1].Glyphs['A'].Pixels, second.Pixels);

    // With the font files in use, the image keeps its own font bytes.
    fixtures::LoadSession external;
    const auto ex = external.Open(row.Type, file);
    ReadFonts(external, *ex);
    Flip(external.app.CurrentFonts->Fonts[0].Glyphs['B']);
    // Set after the fonts were read from the image and one was changed. The save must then ignore
    // that change and give back the file as it was.
    external.app.Usararchivosexternos1 = true;
    EXPECT_EQ(Save(external, *ex), file);
  }
}

TEST_F(StrongFiles, FontsThatOutgrowTheirAreaAreRefused) {
  for (const FontRow& row : kFontRows) {
    SCOPED_TRACE(row.Type);
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Type, FontFile(row));
    ASSERT_TRUE(fw->Loaded);
    ReadFonts(s, *fw);
    TFontRecord& font = s.app.CurrentFonts->Fonts[0];
    // All 224 glyphs from 32 to 255 are widened, so the font outgrows its area in every row.
    for (int c = 32; c < 256; ++c) {
      TGlyph& g = font.Glyphs[static_cast<size_t>(c)];
      g.Width = 40;
      // The pixel buffer must hold Width times Height entries, so it is resized along with the
      // width.
      g.Pixels.assign(size_t{40} * font.Height, kInk);
    }
    EXPECT_TRUE(Save(s, *fw).empty());
    ASSERT_EQ(s.prompt.Messages.size(), 1u);
    // The Nokia writers name the font; the others measure all fonts in one run.
    const std::string expected =
        row.Type == 13 || row.Type == 23
            ? s.app.Messages[330] + " " + row.Named + "-22 " + s.app.Messages[331]
            : s.app.Messages[329];
    // For type 13 the text is message 330, then "fudemi-22", then message 331; types 5, 6 and 9
    // give message 329 without a name.
    EXPECT_EQ(s.prompt.Messages[0].Text, expected);
  }
}

}  // namespace
}  // namespace tessera
