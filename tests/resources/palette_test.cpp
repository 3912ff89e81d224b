/*
 * Covers a palette resource of exactly sixteen entries, four bytes each in the order red, green,
 * blue, mode, and its exchange with JASC text and BMP files. Raw bytes go into a tree node, Create
 * turns them into Entries, the tests edit Entries or import into them, and SaveToNode takes them
 * back to the node. Neither exchange format carries modes, so an import sets each entry to opaque,
 * while saving keeps the mode bytes as they are. An import that fails must leave all sixteen
 * entries untouched, which the refusal tests check against a copy.
 */
#include "resources/palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::PaletteColour;

// Sixteen colours that differ in every channel, with modes 0 to 15 (above 5 carries no meaning
// but must survive).
std::vector<PaletteColour> SampleColours() {
  std::vector<PaletteColour> c;
  for (int i = 0; i < 16; ++i) {
    // No channel leaves the byte range: red ends at 241, green at 150 and blue at 45. The three
    // channels of an entry differ from each other, so a swapped pair shows up.
    c.push_back({.R = static_cast<uint8_t>(i * 16 + 1),
                 .G = static_cast<uint8_t>(255 - i * 7),
                 .B = static_cast<uint8_t>(i * 3),
                 .Mode = static_cast<uint8_t>(i)});
  }
  return c;
}

class PaletteTest : public ::testing::Test {
 protected:
  // A refused file still leaves its node in the tree, so node_ can be examined after Create has
  // returned null.
  std::unique_ptr<TMHWPalette> Make(const Bytes& raw, ResourceStatus* why = nullptr) {
    node_ = testing::AddResourceNode(tree_, "MAIN.LUT", raw);
    return TMHWPalette::Create(node_, why);
  }
  std::string File(const std::string& name) const { return dir_.Path(name); }
  // Passes the characters on as bytes one for one, so the CR and LF chosen by a test are what the
  // writer receives.
  void WriteText(const std::string& name, const std::string& text) const {
    testing::WriteWholeFile(File(name), Bytes(text.begin(), text.end()));
  }

  TNodeTree tree_;
  TTreeNode* node_ = nullptr;
  testing::TempDir dir_{"palette"};
};

TEST_F(PaletteTest, ReadsSixteenEntriesInFileOrderAndRefusesOtherSizes) {
  const Bytes raw = testing::PaletteFile(SampleColours());
  auto palette = Make(raw);
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->Node(), node_);
  EXPECT_EQ(palette->DataSize(), 64);
  // Entry i starts at byte 4 * i; entry 15 ends at byte 63, the last of the 64.
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(palette->Entries[i].R, raw[4 * i]) << i;
    EXPECT_EQ(palette->Entries[i].G, raw[4 * i + 1]) << i;
    EXPECT_EQ(palette->Entries[i].B, raw[4 * i + 2]) << i;
    EXPECT_EQ(palette->Entries[i].Mode, raw[4 * i + 3]) << i;
  }
  // A multiple of 64 is not enough: 128 is refused just as the sizes one below and one above. The
  // resize pads with 9 past the original bytes.
  for (size_t size : {size_t{0}, size_t{63}, size_t{65}, size_t{128}}) {
    Bytes other = raw;
    other.resize(size, 9);
    ResourceStatus why;
    EXPECT_FALSE(Make(other, &why)) << size;
    EXPECT_EQ(why.Position(), kMsgPaletteWrongSize) << size;
    EXPECT_EQ(node_->Data().Data, testing::LiteralPack(other)) << "the node stays as it was";
  }
}

TEST_F(PaletteTest, SavingWritesTheEntriesBackPackedWithEveryFeature) {
  const Bytes raw = testing::PaletteFile(SampleColours());
  auto palette = Make(raw);
  ASSERT_TRUE(palette);
  ASSERT_TRUE(palette->SaveToNode());
  // The node now holds the reference packer's form of raw, including the modes 6 to 15 that carry
  // no meaning.
  EXPECT_EQ(node_->Data().Data, testing::ReferencePackData(raw, 7));
  EXPECT_EQ(node_->Data().Size, static_cast<int32_t>(node_->Data().Data.size()));
  EXPECT_EQ(node_->Text(), "MAIN.LUT");

  // Entry 3 covers bytes 12 to 15 and the mode of entry 15 is byte 4 * 15 + 3 = 63, so exactly
  // these five bytes differ in edited.
  palette->Entries[3] = {.R = 0xAB, .G = 0xCD, .B = 0xEF, .Mode = 200};
  palette->Entries[15].Mode = 0;
  ASSERT_TRUE(palette->SaveToNode());
  Bytes edited = raw;
  edited[12] = 0xAB;
  edited[13] = 0xCD;
  edited[14] = 0xEF;
  edited[15] = 200;
  edited[63] = 0;
  EXPECT_EQ(testing::ReferenceUnpackData(node_->Data().Data, 10000).Data, edited);
  // A second palette read from the saved node must agree in every entry, mode 200 included.
  auto again = TMHWPalette::Create(node_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Entries, palette->Entries);
}

TEST_F(PaletteTest, ExportsJascTextWithCrLfAndNoModes) {
  // Entries not set below are expected as 0 0 0. The mode 2 of entry 15 must not show in the text.
  std::vector<PaletteColour> colours(16);
  colours[1] = {.R = 255, .G = 0, .B = 128, .Mode = 0};
  colours[15] = {.R = 7, .G = 70, .B = 100, .Mode = 2};
  auto palette = Make(testing::PaletteFile(colours));
  ASSERT_TRUE(palette);
  // A file of this name already exists, and the comparison of its whole content fails if the
  // export appends to it.
  WriteText("old.pal", "something longer that the export replaces entirely............");
  ASSERT_TRUE(palette->ExportJascPal(File("old.pal")));
  std::string want = "JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n255 0 128\r\n";
  // Entries 2 to 14 are thirteen black lines between the two coloured ones.
  for (int i = 2; i < 15; ++i) want += "0 0 0\r\n";
  want += "7 70 100\r\n";
  EXPECT_EQ(dir_.Read("old.pal"), want);

  EXPECT_EQ(palette->ExportJascPal(File("no/such/dir/x.pal")).OwnText(), kCannotWriteFileMessage);
  WriteText("locked.pal", "kept");
  // With only read permission left, opening the file for writing fails for an ordinary account.
  // The old text must still be there afterwards.
  std::filesystem::permissions(
      File("locked.pal"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(palette->ExportJascPal(File("locked.pal")).OwnText(), kCannotWriteFileMessage);
  EXPECT_EQ(dir_.Read("locked.pal"), "kept");
}

TEST_F(PaletteTest, ImportOfAnExportGivesTheColoursOpaque) {
  auto palette = Make(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(palette);
  ASSERT_TRUE(palette->ExportJascPal(File("p.pal")));
  const PaletteEntries before = palette->Entries;
  // Overwrites every entry first, so an import that changes nothing cannot pass.
  for (TPaletteEntry& e : palette->Entries) e = {.R = 1, .G = 2, .B = 3, .Mode = 0};
  ASSERT_TRUE(palette->ImportJascPal(File("p.pal")));
  // The colours return as exported, but the sample's modes 0 to 15 all become opaque because the
  // text does not hold them.
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(palette->Entries[i].R, before[i].R);
    EXPECT_EQ(palette->Entries[i].G, before[i].G);
    EXPECT_EQ(palette->Entries[i].B, before[i].B);
    EXPECT_EQ(palette->Entries[i].Mode, kModeOpaque);
  }
}

// A JASC file whose colour lines are given, one line for entry 0 and "1 1 1" for the others.
std::string Jasc(const std::string& firstColour, const std::string& eol = "\r\n",
                 const std::string& tenth = "1 1 1") {
  std::string s = "JASC-PAL" + eol + "0100" + eol + "16" + eol + firstColour + eol;
  for (int i = 1; i < 16; ++i) s += (i == 6 ? tenth : std::string("1 1 1")) + eol;
  return s;
}

TEST_F(PaletteTest, ImportTakesEachValueLowEightBitsAndAnyLineBreak) {
  struct Row {
    std::string text;
    TPaletteEntry first;
  };
  // Values wrap to their low eight bits: 300 - 256 = 44, -1 gives 255, 256 gives 0, and
  // 2147483647, which is 0x7FFFFFFF, gives 255. A leading plus is accepted, and 08 is read as
  // decimal 8. The line break may be CR LF, LF or CR alone.
  const Row rows[] = {
      {.text = Jasc("300 -1 256"), .first = {.R = 44, .G = 255, .B = 0, .Mode = 1}},
      {.text = Jasc("1 2 3", "\n"), .first = {.R = 1, .G = 2, .B = 3, .Mode = 1}},
      {.text = Jasc("4 5 6", "\r"), .first = {.R = 4, .G = 5, .B = 6, .Mode = 1}},
      {.text = Jasc("+7 08 2147483647"), .first = {.R = 7, .G = 8, .B = 255, .Mode = 1}},
  };
  for (const Row& row : rows) {
    auto palette = Make(testing::PaletteFile(SampleColours()));
    ASSERT_TRUE(palette);
    WriteText("in.pal", row.text);
    ASSERT_TRUE(palette->ImportJascPal(File("in.pal"))) << row.text;
    EXPECT_EQ(palette->Entries[0], row.first) << row.text;
    // An entry further down shows that the later lines are split correctly with each kind of line
    // break.
    EXPECT_EQ(palette->Entries[9], (TPaletteEntry{.R = 1, .G = 1, .B = 1, .Mode = 1}));
  }
}

TEST_F(PaletteTest, ImportRefusalsLeaveThePaletteAsItWas) {
  struct Row {
    const char* what;
    std::string text;  // written to the file unless missing
    int position;
    // Tells a file that does not exist from an empty one, since text is empty in both cases.
    bool missing = false;
  };
  const std::string good = Jasc("1 2 3");
  const Row rows[] = {
      {"a blank line added at the end", good + "\r\n", kMsgBadPalFile},
      {"one colour line short", good.substr(0, good.rfind("1 1 1")), kMsgBadPalFile},
      {"first line in lower case", "jasc-pal" + good.substr(8), kMsgBadPalFile},
      {"a blank after the version", "JASC-PAL\r\n0100 \r\n16" + good.substr(18), kMsgBadPalFile},
      {"another colour count", "JASC-PAL\r\n0100\r\n15" + good.substr(18), kMsgBadPalFile},
      {"a word in line 10", Jasc("1 2 3", "\r\n", "1 x 1"), kMsgBadPalFile},
      {"four numbers in line 10", Jasc("1 2 3", "\r\n", "1 1 1 1"), kMsgBadPalFile},
      {"a double blank in line 10", Jasc("1 2 3", "\r\n", "1  1 1"), kMsgBadPalFile},
      {"two numbers in line 10", Jasc("1 2 3", "\r\n", "1 1"), kMsgBadPalFile},
      {"a hexadecimal number", Jasc("1 2 3", "\r\n", "1 1 0x10"), kMsgBadPalFile},
      {"a value beyond 32 bits", Jasc("1 2 3", "\r\n", "1 1 99999999999"), kMsgBadPalFile},
      {"a trailing blank", Jasc("1 2 3", "\r\n", "1 1 1 "), kMsgBadPalFile},
      {"an empty file", "", kMsgBadPalFile},
      {"no file", "", kMsgResourceCannotOpen, true},
  };
  for (const Row& row : rows) {
    auto palette = Make(testing::PaletteFile(SampleColours()));
    ASSERT_TRUE(palette);
    const PaletteEntries before = palette->Entries;
    const std::string name = std::string("case") + std::to_string(&row - rows) + ".pal";
    if (!row.missing) WriteText(name, row.text);
    const ResourceStatus s = palette->ImportJascPal(File(name));
    EXPECT_FALSE(s) << row.what;
    EXPECT_EQ(s.Position(), row.position) << row.what;
    EXPECT_EQ(palette->Entries, before) << row.what;
  }
}

TEST_F(PaletteTest, BmpImportTakesTheColourTableOfFourBitFilesOnly) {
  std::vector<RgbColor> table;
  for (int i = 0; i < 16; ++i) {
    table.push_back({static_cast<uint8_t>(i * 15), static_cast<uint8_t>(i), 200});
  }
  const auto rows = testing::Rows4(3, 2, [](int x, int y) { return uint8_t(x + y); });
  testing::WriteWholeFile(
      File("full.bmp"),
      testing::BmpFile({.Width = 3, .Height = 2, .Bits = 4, .Table = table, .Rows = rows}));
  auto palette = Make(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(palette);
  ASSERT_TRUE(palette->ImportBmpPalette(File("full.bmp")));
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(palette->Entries[i],
              (TPaletteEntry{.R = table[i].R, .G = table[i].G, .B = table[i].B, .Mode = 1}));
  }

  // A table of three colours: the rest become black.
  testing::WriteWholeFile(File("three.bmp"),
                          testing::BmpFile({.Width = 3,
                                            .Height = 2,
                                            .Bits = 4,
                                            .Table = {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}},
                                            .Rows = rows}));
  // Goes into the same palette as the first import, which left (45, 3, 200) in entry 3 and (225,
  // 15, 200) in entry 15. Black therefore shows that missing colours are written and not skipped.
  ASSERT_TRUE(palette->ImportBmpPalette(File("three.bmp")));
  EXPECT_EQ(palette->Entries[2], (TPaletteEntry{.R = 3, .G = 2, .B = 1, .Mode = 1}));
  EXPECT_EQ(palette->Entries[3], (TPaletteEntry{.R = 0, .G = 0, .B = 0, .Mode = 1}));
  EXPECT_EQ(palette->Entries[15], (TPaletteEntry{.R = 0, .G = 0, .B = 0, .Mode = 1}));

  struct Row {
    const char* what;
    Bytes file;  // empty: no file
    ResourceStatus want;
  };
  // A depth other than 4 gets the 16-colour message even where a colour table is present, while
  // content that is no BMP gets a message of its own.
  const Row rows2[] = {
      {"8 bits",
       testing::BmpFile({.Width = 2, .Height = 1, .Bits = 8, .Table = table, .Rows = {{1, 2}}}),
       ResourceStatus::Refused(kMsgBitmapNot16Colours)},
      {"24 bits",
       testing::BmpFile({.Width = 1, .Height = 1, .Bits = 24, .Table = {}, .Rows = {{1, 2, 3}}}),
       ResourceStatus::Refused(kMsgBitmapNot16Colours)},
      {"1 bit",
       testing::BmpFile({.Width = 8, .Height = 1, .Bits = 1, .Table = {{}, {}}, .Rows = {{0x0F}}}),
       ResourceStatus::Refused(kMsgBitmapNot16Colours)},
      {"no BMP", Bytes{'J', 'A', 'S', 'C'}, ResourceStatus::Refused(kNotABitmapMessage)},
      {"no file", {}, ResourceStatus::Refused(kMsgResourceCannotOpen)},
  };
  for (const Row& row : rows2) {
    // Taken anew for each case, since all cases share the palette left by the last import that
    // worked.
    const PaletteEntries before = palette->Entries;
    const std::string name = File(std::string("r") + std::to_string(&row - rows2) + ".bmp");
    if (!row.file.empty()) testing::WriteWholeFile(name, row.file);
    const ResourceStatus s = palette->ImportBmpPalette(name);
    EXPECT_FALSE(s) << row.what;
    EXPECT_EQ(s.Position(), row.want.Position()) << row.what;
    EXPECT_EQ(s.OwnText(), row.want.OwnText()) << row.what;
    EXPECT_EQ(palette->Entries, before) << row.what;
  }
}

}  // namespace
}  // namespace tessera
