#include "firmware/pioneer_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/imagesave.h"
#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/tempdir.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::AboveRoot;
using fixtures::BuildPioneerImage;
using fixtures::FixtureDirectory;
using fixtures::FixtureFile;
using fixtures::PioneerImage;
using fixtures::PioneerImageOptions;
using fixtures::SampleDirectories;

const std::string kCrLf = "\r\n";

// prefix, the number and suffix: a file name made by appending (GCC warns about "a" + b + "c").
std::string Numbered(const char* prefix, int i, const char* suffix = "") {
  std::string name = prefix;
  name += std::to_string(i);
  name += suffix;
  return name;
}

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (ReadFileLimited(path, 64 << 20, bytes) != ReadStatus::Ok) bytes.clear();
  return bytes;
}

// The CRC-32 block table of a type, computed with zlib: one big-endian word per 64 KB block, the
// last block stopping where the table begins.
std::vector<uint8_t> ZlibBlockTable(const std::vector<uint8_t>& image, int blocks) {
  const size_t tableAt = static_cast<size_t>(blocks) * 0x10000 - 0x400;
  std::vector<uint8_t> table(4 * static_cast<size_t>(blocks));
  for (int b = 0; b < blocks; ++b) {
    const size_t start = static_cast<size_t>(b) * 0x10000;
    const size_t len = b + 1 < blocks ? 0x10000 : tableAt - start;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), image.data() + start, static_cast<uInt>(len));
    WriteBE(&table[4 * static_cast<size_t>(b)], static_cast<uint32_t>(crc), 4);
  }
  return table;
}

// The CRC table of the types that check their flash: {offset, blocks}, or {0, 0}.
std::pair<size_t, int> CrcTableOf(int type) {
  switch (type) {
    case 2:
      return {0x13FC00, 20};
    case 3:
      return {0x11FC00, 18};
    case 22:
      return {0x12FC00, 19};
    default:
      return {0, 0};
  }
}

// A receiver image as the receiver holds it: with a valid CRC table where the type has one.
std::vector<uint8_t> WithCrcTable(std::vector<uint8_t> bytes, int type) {
  const auto [at, blocks] = CrcTableOf(type);
  if (blocks == 0) return bytes;
  const std::vector<uint8_t> table = ZlibBlockTable(bytes, blocks);
  std::copy(table.begin(), table.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

struct Session {
  Session() : app(prompt) { app.Messages.LoadBuiltins(); }
  ScriptedPrompt prompt;
  FormatContext app;
  TNodeTree tree;
  std::unique_ptr<TFirmware> fw;

  TFirmware& Open(int type, std::vector<uint8_t> bytes) {
    fw = std::make_unique<TFirmware>("C:\\images\\receiver.bin", type, tree, app, std::move(bytes));
    EXPECT_TRUE(fw->Loaded) << (prompt.Messages.empty() ? "" : prompt.Messages.front().Text);
    prompt.Messages.clear();
    return *fw;
  }
  // Reads the fonts of the open image, as the main window does after an open.
  void ReadFonts() {
    const FontImageInfo info{fw->FirmwareType, fw->BaseAddress, fw->FileSize,
                             fw->ImageSize,    fw->AddrTable,   fw->DirCount};
    app.CurrentFonts = std::make_unique<TMHWFont>();
    ASSERT_EQ(app.CurrentFonts->ReadImageLE(fw->Image, info), FontReadError::None);
  }
  TMHWFont& Fonts() { return *app.CurrentFonts; }
  // Saves through the save dialog, answered with path.
  bool SaveAs(const std::string& path) {
    prompt.SaveAnswers.push_back({true, path, 0, {}});
    return fw->Save();
  }
  // The last message shown, or nothing.
  std::string LastText() const {
    return prompt.Messages.empty() ? std::string() : prompt.Messages.back().Text;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : prompt.Messages) texts.push_back(m.Text);
    return texts;
  }
};

// Compares the tree with the directories expected: names, order, stored bytes.
void ExpectTree(const TNodeTree& tree, const std::vector<FixtureDirectory>& dirs) {
  const TTreeNode* root = tree.GetFirstNode();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->Count(), static_cast<int>(dirs.size()));
  for (size_t i = 0; i < dirs.size(); ++i) {
    const TTreeNode* dir = root->Child(static_cast<int>(i));
    EXPECT_EQ(dir->Text(), dirs[i].Name);
    ASSERT_EQ(dir->Count(), static_cast<int>(dirs[i].Files.size())) << dirs[i].Name;
    for (size_t k = 0; k < dirs[i].Files.size(); ++k) {
      const TTreeNode* file = dir->Child(static_cast<int>(k));
      EXPECT_EQ(file->Text(), dirs[i].Files[k].Name);
      EXPECT_EQ(file->Data().Data, dirs[i].Files[k].Data) << file->Text();
    }
  }
}

// Two receiver fonts laid into the code above the address table (or from `start`): "fudemi", laid
// anew on every save with its low codes sharing code 32, and one written where it was read.
testing::BuiltImage LayTestFonts(const PioneerImage& img, uint32_t start = 0) {
  testing::FontImageSpec spec;
  spec.BaseAddress = img.BaseAddress;
  spec.FileSize = img.FileSize;
  spec.Start = start != 0 ? start : (img.AddrTable + 4 * img.DirCount + 0x80) & ~3u;
  spec.Fonts = {testing::MakeFont("fudemi", 26, 0, 7, 12, true),
                testing::MakeFont("other", 14, 10, 8)};
  return testing::LayFontsInto(img.Bytes, spec);
}

// The fixed layout moves data to the second section only once the first is full: an image with
// directories above the root table has a first section that their data would not fit.
void FillSection1(PioneerImageOptions& o) {
  uint32_t data = 0;
  for (size_t i = 0; i < o.FirstSection2Directory; ++i) {
    uint32_t sum = 0;
    for (const FixtureFile& f : o.Directories[i].Files) sum += static_cast<uint32_t>(f.Data.size());
    data += (sum + 3) & ~3u;
  }
  o.RootTable = 0xC0000;
  o.Section1Start = o.RootTable - data - 0x10;
}

class PioneerSave : public ::testing::Test {
 protected:
  std::string Target(const std::string& name = "saved.bin") const { return dir_.Path(name); }
  testing::TempDir dir_{"pioneer_writer"};
};

// --- Unchanged images save byte for byte -----------------------------------------------------

struct RoundTripRow {
  int Type;
  AboveRoot Second;
  bool Markers;
  uint8_t SpareFill;
  bool Fonts = false;
};

std::string RowText(const RoundTripRow& r) {
  const char* second[] = {"Section1", "Section2", "FreeRun"};
  return "Type" + std::to_string(r.Type) + second[static_cast<int>(r.Second)] +
         (r.Markers ? "Markers" : "") + (r.SpareFill == 0 ? "ZeroSlots" : "") +
         (r.Fonts ? "Fonts" : "");
}
void PrintTo(const RoundTripRow& r, std::ostream* os) { *os << RowText(r); }

std::vector<RoundTripRow> RoundTripRows() {
  std::vector<RoundTripRow> rows;
  for (int type : {1, 2, 3, 10, 20, 22, 30}) {
    rows.push_back({type, AboveRoot::Nothing, false, 0xFF});
    rows.push_back({type, AboveRoot::Nothing, true, 0x00});
    rows.push_back({type, AboveRoot::Directories, true, 0xFF});
    rows.push_back({type, AboveRoot::FreeRun, true, 0x00});
    rows.push_back({type, AboveRoot::Nothing, true, 0xFF, true});
  }
  for (int type : {12, 27, 31}) {
    rows.push_back({type, AboveRoot::Nothing, false, 0xFF});
    rows.push_back({type, AboveRoot::Directories, false, 0x00});
  }
  return rows;
}

class PioneerRoundTrip : public PioneerSave, public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(PioneerRoundTrip, UnchangedImageSavesByteIdentical) {
  const RoundTripRow& row = GetParam();
  PioneerImageOptions o;
  o.Type = row.Type;
  o.Directories = SampleDirectories(row.Type, {3, 0, 5, 2}, static_cast<uint32_t>(row.Type));
  o.Directories[2].Files.push_back({"EMPTY.da0", {}});
  o.Directories[0].MarkerAfter = row.Markers;
  o.Directories[2].MarkerAfter = row.Markers && row.Second != AboveRoot::Directories;
  o.SpareSlots = 3;
  o.SpareSlotFill = row.SpareFill;
  o.Second = row.Second;
  o.FirstSection2Directory = 2;
  if (fixtures::IsFixedPioneerType(row.Type) && row.Second == AboveRoot::Directories) {
    FillSection1(o);
  }
  const PioneerImage img = BuildPioneerImage(o);
  const std::vector<uint8_t> original =
      WithCrcTable(row.Fonts ? LayTestFonts(img).Bytes : img.Bytes, row.Type);

  Session s;
  TFirmware& fw = s.Open(row.Type, original);
  if (row.Fonts) s.ReadFonts();
  const std::vector<uint8_t> imageBefore = fw.Image;
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();
  // Only the warning of a file shorter than the transfer length may come (type 3's smallest).
  for (const std::string& text : s.Texts()) EXPECT_EQ(text, s.app.Messages[359]);
  const std::vector<uint8_t> saved = ReadBytes(Target());
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_TRUE(saved == original) << "the saved image differs from the one opened";

  Session again;
  TFirmware& reread = again.Open(row.Type, saved);
  ExpectTree(again.tree, o.Directories);
  EXPECT_EQ(reread.RootTable, fw.RootTable);
  EXPECT_EQ(reread.AddrTable, fw.AddrTable);
  EXPECT_EQ(reread.DirSlots, fw.DirSlots);
  EXPECT_EQ(reread.Section2Start, fw.Section2Start);
  EXPECT_EQ(reread.Section2End, fw.Section2End);
  // The loaded object is left as it was.
  EXPECT_EQ(fw.FileSize, original.size());
  EXPECT_EQ(fw.Image, imageBefore);
}

INSTANTIATE_TEST_SUITE_P(AllPioneerTypes, PioneerRoundTrip, ::testing::ValuesIn(RoundTripRows()),
                         [](const auto& info) { return RowText(info.param); });

// --- Edited trees -------------------------------------------------------------------------------

std::vector<uint8_t> Filled(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i % 61);
  return v;
}

void AddFile(TNodeTree& tree, TTreeNode* dir, const FixtureFile& f) {
  AddNode(f.Data.data(), static_cast<int32_t>(f.Data.size()), f.Name, dir, tree, NodeKind::File);
}

// Inserts, deletes and grows files and deletes a directory, in the tree and in the expected list
// alike.
void EditBoth(TNodeTree& tree, std::vector<FixtureDirectory>& dirs) {
  TTreeNode* root = tree.GetFirstNode();
  const FixtureFile inserted{"NEW.im0", Filled(77, 0x81)};
  AddFile(tree, root->Child(3), inserted);
  dirs[3].Files.push_back(inserted);
  DeleteNode(root->Child(0)->Child(1));
  dirs[0].Files.erase(dirs[0].Files.begin() + 1);
  TTreeNode* grown = root->Child(2)->Child(0);
  const std::vector<uint8_t> more = Filled(static_cast<size_t>(grown->Data().Size) + 301, 0x90);
  SetNodeBytes(grown, more.data(), static_cast<int32_t>(more.size()));
  dirs[2].Files[0].Data = more;
  DeleteSubtree(root->Child(4));
  dirs.pop_back();
}

TEST_F(PioneerSave, EditedTreesReadBackAsEdited) {
  struct Row {
    int Type;
    AboveRoot Second;
  };
  for (const Row row : {Row{1, AboveRoot::Directories}, Row{20, AboveRoot::FreeRun},
                        Row{30, AboveRoot::Directories}, Row{22, AboveRoot::FreeRun},
                        Row{12, AboveRoot::Nothing}, Row{27, AboveRoot::Directories}}) {
    SCOPED_TRACE(row.Type);
    PioneerImageOptions o;
    o.Type = row.Type;
    o.Directories = SampleDirectories(row.Type, {4, 2, 3, 2, 1});
    o.SpareSlots = 2;
    o.Second = row.Second;
    o.FirstSection2Directory = 2;
    if (fixtures::IsFixedPioneerType(row.Type) && row.Second == AboveRoot::Directories) {
      FillSection1(o);
    }
    Session s;
    s.Open(row.Type, BuildPioneerImage(o).Bytes);
    std::vector<FixtureDirectory> expected = o.Directories;
    EditBoth(s.tree, expected);
    ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();

    Session again;
    TFirmware& reread = again.Open(row.Type, ReadBytes(Target()));
    ExpectTree(again.tree, expected);
    EXPECT_EQ(reread.DirCount, 4u);
    EXPECT_EQ(reread.DirSlots, s.fw->DirSlots);
    const auto [crcAt, blocks] = CrcTableOf(row.Type);
    if (blocks != 0) {
      const std::vector<uint8_t> saved = ReadBytes(Target());
      EXPECT_TRUE(std::equal(saved.begin() + static_cast<std::ptrdiff_t>(crcAt),
                             saved.begin() + static_cast<std::ptrdiff_t>(crcAt) + 4 * blocks,
                             ZlibBlockTable(saved, blocks).begin()));
    }
  }
}

// Names are kept as stored: a leading "~" in an image (where the table walk does not look at the
// names, in the second section) is no device-name mark and stays.
TEST_F(PioneerSave, StoredNamesWithATildeAreKept) {
  PioneerImageOptions o;
  o.Type = 20;
  o.Directories = SampleDirectories(20, {2, 2});
  o.Second = AboveRoot::Directories;
  o.FirstSection2Directory = 1;
  o.Directories[1].Name = "~DIR1";
  o.Directories[1].Files[0].Name = "~F1N0.im0";
  const std::vector<uint8_t> bytes = BuildPioneerImage(o).Bytes;
  Session s;
  s.Open(20, bytes);
  ExpectTree(s.tree, o.Directories);
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();
  EXPECT_EQ(ReadBytes(Target()), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 0x100000));
}

// A second-section directory whose table the image keeps far above the section, among other bytes:
// those bytes are not file system and a save, with or without grown files, never touches them.
TEST_F(PioneerSave, TableStoredAboveTheSecondSectionLeavesTheBytesBetweenAlone) {
  PioneerImageOptions o;
  o.Type = 20;
  o.Directories = SampleDirectories(20, {2, 2, 2, 1});
  o.Second = AboveRoot::Directories;
  o.FirstSection2Directory = 2;
  PioneerImage img = BuildPioneerImage(o);
  const uint32_t oldTable = ReadLE(&img.Bytes[img.AddrTable + 12], 4) - img.BaseAddress;
  const uint32_t far = img.Section2End + 0x200;
  o.Blobs.push_back(
      {far, std::vector<uint8_t>(img.Bytes.begin() + oldTable, img.Bytes.begin() + oldTable + 20)});
  std::vector<uint8_t> addr(4);
  WriteLE(addr.data(), img.BaseAddress + far, 4);
  o.Blobs.push_back({img.AddrTable + 12, addr});
  img = BuildPioneerImage(o);
  for (const size_t growth : {size_t{0}, size_t{0x1920}}) {
    SCOPED_TRACE(growth);
    Session s;
    TFirmware& fw = s.Open(20, img.Bytes);
    const uint32_t section2End = fw.Section2End;
    if (growth > 0) {
      TTreeNode* f = s.tree.GetFirstNode()->Child(3)->Child(0);
      std::vector<uint8_t> d = f->Data().Data;
      d.resize(d.size() + growth, 0x97);
      SetNodeBytes(f, d.data(), static_cast<int32_t>(d.size()));
    }
    const bool saved = s.SaveAs(Target());
    // Unchanged, the image saves; grown, a refusal would be safe too (it writes nothing).
    if (growth == 0) {
      ASSERT_TRUE(saved) << s.LastText();
    }
    if (!saved) continue;
    const std::vector<uint8_t> out = ReadBytes(Target());
    EXPECT_TRUE(std::equal(out.begin() + section2End, out.begin() + far + 20,
                           img.Bytes.begin() + section2End));
  }
}

TEST_F(PioneerSave, MarkedTablesStillEndAtTheAddressTableAfterEdits) {
  // The loaded image has markers after some directories. The open finds the address table by
  // walking the first section's tables, so whatever the edit, entries, markers and free room must
  // end exactly there.
  struct Row {
    const char* Name;
    std::function<void(TNodeTree&, std::vector<FixtureDirectory>&)> Edit;
    std::vector<size_t> Marked = {0, 1};
  };
  const std::vector<Row> rows = {
      {"a marked directory deleted",
       [](TNodeTree& tree, std::vector<FixtureDirectory>& dirs) {
         DeleteSubtree(tree.GetFirstNode()->Child(1));
         dirs.erase(dirs.begin() + 1);
       }},
      {"a marked directory emptied into another",
       [](TNodeTree& tree, std::vector<FixtureDirectory>& dirs) {
         TTreeNode* from = tree.GetFirstNode()->Child(1);
         while (from->HasChildren())
           tree.Move(from->GetFirstChild(), tree.GetFirstNode()->Child(2));
         for (FixtureFile& f : dirs[1].Files) dirs[2].Files.push_back(f);
         dirs[1].Files.clear();
       }},
      {"a file deleted from a marked directory",
       [](TNodeTree& tree, std::vector<FixtureDirectory>& dirs) {
         DeleteNode(tree.GetFirstNode()->Child(0)->Child(0));
         dirs[0].Files.erase(dirs[0].Files.begin());
       }},
      // No directory is left to carry the marker: the free room takes it.
      {"the last directory, marked, deleted",
       [](TNodeTree& tree, std::vector<FixtureDirectory>& dirs) {
         DeleteSubtree(tree.GetFirstNode()->Child(3));
         dirs.pop_back();
       },
       {3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PioneerImageOptions o;
    o.Type = 10;
    o.Directories = SampleDirectories(10, {3, 2, 2, 1});
    for (size_t i : row.Marked) o.Directories[i].MarkerAfter = true;
    Session s;
    s.Open(10, BuildPioneerImage(o).Bytes);
    std::vector<FixtureDirectory> expected = o.Directories;
    row.Edit(s.tree, expected);
    ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();
    Session again;
    again.Open(10, ReadBytes(Target()));
    ExpectTree(again.tree, expected);
    EXPECT_EQ(again.fw->AddrTable, s.fw->AddrTable);
  }
}

// The data address of directory i in a saved image.
uint32_t DataOffsetOf(const TFirmware& fw, const std::vector<uint8_t>& bytes, int i) {
  return ReadLE(bytes.data() + fw.RootTable + 4 + 32 * i + 12, 4) - fw.BaseAddress;
}

TEST_F(PioneerSave, DirectoriesThatNoLongerFitMoveToTheSecondSectionWithAllAfterThem) {
  // Files added to directory 1 no longer fit the room of the tables before the address table,
  // though their data would: directory 1 and every one after it go to the free run above the root
  // table, their tables after their data.
  PioneerImageOptions o;
  o.Type = 20;
  o.Directories = SampleDirectories(20, {2, 2, 3, 1});
  o.Second = AboveRoot::FreeRun;
  Session s;
  TFirmware& fw = s.Open(20, BuildPioneerImage(o).Bytes);
  for (int i = 0; i < 5; ++i) {
    const FixtureFile f{Numbered("ADD", i, ".da0"), Filled(3 + i, 0x90)};
    AddFile(s.tree, s.tree.GetFirstNode()->Child(1), f);
    o.Directories[1].Files.push_back(f);
  }
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();

  const std::vector<uint8_t> saved = ReadBytes(Target());
  Session again;
  TFirmware& reread = again.Open(20, saved);
  ExpectTree(again.tree, o.Directories);
  EXPECT_EQ(DataOffsetOf(reread, saved, 0), fw.Section1Start);
  EXPECT_EQ(DataOffsetOf(reread, saved, 1), fw.Section2Start);
  EXPECT_EQ(reread.Section2Start, fw.Section2Start);
  int64_t rest = 0;
  for (int i = 1; i < 4; ++i) rest += SumSizesAligned(s.tree.GetFirstNode()->Child(i), 3);
  EXPECT_EQ(DataOffsetOf(reread, saved, 3),
            fw.Section2Start + SumSizesAligned(s.tree.GetFirstNode()->Child(1), 3) +
                SumSizesAligned(s.tree.GetFirstNode()->Child(2), 3));
  // The tables of the moved directories follow their data, one after the other.
  const uint8_t* addr = saved.data() + reread.AddrTable;
  EXPECT_EQ(ReadLE(addr + 4, 4) - reread.BaseAddress, fw.Section2Start + rest);
  EXPECT_EQ(ReadLE(addr + 8, 4) - ReadLE(addr + 4, 4), 20u * 7);
  // The first section's tables keep directory 0's entries; the rest of their room is free.
  EXPECT_EQ(ReadLE(addr, 4) - reread.BaseAddress, fw.FirstFileTable);
  EXPECT_TRUE(std::all_of(saved.begin() + fw.FirstFileTable + 40, saved.begin() + fw.AddrTable,
                          [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(PioneerSave, DirectoriesAreAlignedAndFilesAreNot) {
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = {{"DIR0", {{"A.da0", Filled(4, 0x80)}, {"B.da0", Filled(6, 0x80)}}},
                   {"DIR1", {{"C.da0", Filled(7, 0x80)}}},
                   {"DIR2", {{"D.da0", Filled(1, 0x80)}}}};
  Session s;
  s.Open(1, BuildPioneerImage(o).Bytes);
  ASSERT_TRUE(s.SaveAs(Target()));
  const std::vector<uint8_t> saved = ReadBytes(Target());
  const TFirmware& fw = *s.fw;
  EXPECT_EQ(DataOffsetOf(fw, saved, 1) - DataOffsetOf(fw, saved, 0), 12u);
  EXPECT_EQ(DataOffsetOf(fw, saved, 2) - DataOffsetOf(fw, saved, 1), 8u);
  // Entry 1 of directory 0: offset 4 from the directory's data, 6 bytes.
  const uint8_t* entry = saved.data() + fw.FirstFileTable + 20;
  EXPECT_EQ(ReadLE(entry + 12, 4), 4u);
  EXPECT_EQ(ReadLE(entry + 16, 4), 6u);
}

TEST_F(PioneerSave, FixedLayoutMovesItsTablesBehindTheMovedData) {
  // In the fixed layout the file tables lie at the start of the image; once a directory's data
  // no longer fit the first section, the rest of the data go there and all tables behind them.
  PioneerImageOptions o;
  o.Type = 12;
  o.Directories = SampleDirectories(12, {2, 2, 2});
  o.RootTable = 0xC0000;
  o.Section1Start = 0xB0000;
  o.Section2Limit = 0x40000;
  Session s;
  TFirmware& fw = s.Open(12, BuildPioneerImage(o).Bytes);
  const FixtureFile big{"BIG.da0", Filled(0x10000, 0x82)};
  AddFile(s.tree, s.tree.GetFirstNode()->Child(1), big);
  o.Directories[1].Files.push_back(big);
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();

  const std::vector<uint8_t> saved = ReadBytes(Target());
  Session again;
  TFirmware& reread = again.Open(12, saved);
  ExpectTree(again.tree, o.Directories);
  EXPECT_EQ(DataOffsetOf(reread, saved, 0), fw.Section1Start);
  EXPECT_EQ(DataOffsetOf(reread, saved, 1), 16u);
  EXPECT_GT(DataOffsetOf(reread, saved, 2), 16u + big.Data.size());
  // The tables of all directories follow the moved data; the first section's rest is free.
  EXPECT_GT(reread.FirstFileTable, DataOffsetOf(reread, saved, 2));
  EXPECT_EQ(reread.Section2Start, 16u);
  const uint32_t end0 =
      fw.Section1Start + static_cast<uint32_t>(SumSizesAligned(s.tree.GetFirstNode()->Child(0), 3));
  EXPECT_TRUE(std::all_of(saved.begin() + end0, saved.begin() + fw.RootTable,
                          [](uint8_t b) { return b == 0xFF; }));
}

// --- Refusals -----------------------------------------------------------------------------------

std::string SpaceText(const MessageTable& m, const std::string& hex) {
  return m[347] + kCrLf + kCrLf + m[348] + kCrLf + m[349] + hex + kCrLf + m[350];
}

TEST_F(PioneerSave, SpaceRefusalsNameTheirCauseAndWriteNothing) {
  struct Row {
    const char* Name;
    int Type;
    AboveRoot Second;
    std::function<void(Session&)> Edit;
    std::function<std::string(const Session&)> Message;
    uint32_t Section1Start = 0;
    uint32_t Section2Limit = 0;
  };
  auto space = [](const Session& s) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", s.fw->Section2End);
    return SpaceText(s.app.Messages, hex);
  };
  auto tooMany = [](const Session& s) { return s.app.Messages[223] + kCrLf + s.app.Messages[224]; };
  auto addToLast = [](Session& s, size_t bytes, int files = 1) {
    TTreeNode* root = s.tree.GetFirstNode();
    TTreeNode* dir = root->Child(root->Count() - 1);
    for (int i = 0; i < files; ++i) {
      AddFile(s.tree, dir, {Numbered("X", i, ".da0"), Filled(bytes, 0x85)});
    }
  };
  const std::vector<Row> rows = {
      {"more data than both sections hold", 20, AboveRoot::FreeRun,
       [&](Session& s) { addToLast(s, 0xFF000); }, space},
      // Both sections together would hold it, but the directory that moves is larger than the
      // second section alone.
      {"a moved directory larger than the second section", 20, AboveRoot::FreeRun,
       [&](Session& s) {
         addToLast(s, s.fw->Section2End - s.fw->Section2Start + 100);
         const int64_t need =
             TotalDataSize(s.tree, 3) + 20 * CountFilesBeyondCapacity(*s.fw, s.tree);
         ASSERT_LE(need, int64_t{s.fw->RootTable} - s.fw->Section1Start + s.fw->Section2End -
                             s.fw->Section2Start);
       },
       space},
      {"a move without a second section", 1, AboveRoot::Nothing,
       [&](Session& s) { addToLast(s, 10); }, space},
      // The fixed layout's tables, while nothing moves, would pass the end of their area.
      {"fixed tables past their area", 31, AboveRoot::Nothing,
       [&](Session& s) {
         const uint32_t free = (s.fw->Section2End - s.fw->FirstFileTable) / 20 -
                               static_cast<uint32_t>(CountFiles(s.tree.GetFirstNode()));
         addToLast(s, 1, static_cast<int>(free) + 1);
       },
       tooMany},
      // The data move to the area of the tables, which cannot hold them with the tables.
      {"fixed data too large for the tables' area", 12, AboveRoot::Nothing,
       [&](Session& s) { addToLast(s, 0x20000); }, tooMany, 0xB0000, 0x20000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PioneerImageOptions o;
    o.Type = row.Type;
    o.Directories = SampleDirectories(row.Type, {3, 2, 2});
    o.Second = row.Second;
    o.Section1Start = row.Section1Start;
    o.Section2Limit = row.Section2Limit;
    if (row.Section1Start != 0) o.RootTable = 0xC0000;
    Session s;
    s.Open(row.Type, BuildPioneerImage(o).Bytes);
    row.Edit(s);
    EXPECT_FALSE(s.SaveAs(Target()));
    EXPECT_EQ(s.Texts(), std::vector<std::string>{row.Message(s)});
    EXPECT_EQ(s.prompt.Messages.back().Icon, MsgIcon::Error);
    EXPECT_FALSE(fs::exists(Target()));
  }
}

TEST_F(PioneerSave, TreesTheLoaderWouldMisreadAreRefused) {
  struct Row {
    const char* Name;
    int Type;
    std::function<void(Session&)> Edit;
    const char* Expected;  // a part of the message
  };
  auto dir = [](Session& s, int i) { return s.tree.GetFirstNode()->Child(i); };
  const std::vector<Row> rows = {
      // Directory 0's file count follows the last slot; 0 or 65 ("A") files read as one more.
      {"directory 0 emptied", 1,
       [&](Session& s) {
         while (dir(s, 0)->HasChildren()) DeleteNode(dir(s, 0)->GetFirstChild());
       },
       "no puede tener 0 archivos"},
      {"directory 0 with 65 files", 20,
       [&](Session& s) {
         for (int i = dir(s, 0)->Count(); i < 65; ++i) {
           AddFile(s.tree, dir(s, 0), {Numbered("M", i, ".da0"), {0x90}});
         }
       },
       "no puede tener 65 archivos"},
      {"a directory name without a name character", 22,
       [&](Session& s) { s.tree.SetText(dir(s, 1), "--"); }, "El nombre del directorio"},
      // The walk over the first section's tables needs four name characters at each entry.
      {"a short file name", 2, [&](Session& s) { s.tree.SetText(dir(s, 1)->Child(0), "ab"); },
       "El nombre del archivo \xAB"
       "DIR1:ab\xBB"},
      {"a file name like a marker", 10,
       [&](Session& s) { s.tree.SetText(dir(s, 1)->Child(0), "NqNq.bin"); }, "NqNq"},
      // The root table is found by directory 0's name, which the image also holds at offset 0.
      {"directory 0 renamed", 3, [&](Session& s) { s.tree.SetText(dir(s, 0), "DIRX"); },
       "El primer directorio debe llamarse \xAB"
       "DIR0\xBB"},
      {"boot renamed", 30, [&](Session& s) { s.tree.SetText(dir(s, 0), "boat"); },
       "debe llamarse \xAB"
       "boot\xBB"},
      {"a directory moved in front of directory 0", 27,
       [&](Session& s) { s.tree.Move(dir(s, 1), s.tree.GetFirstNode(), dir(s, 0)); },
       "debe llamarse \xAB"
       "boot\xBB"},
      // A directory beyond those loaded needs a word of the address table, over the code here.
      {"a new directory", 1,
       [&](Session& s) {
         TTreeNode* d =
             AddNode(nullptr, 0, "DIR9", s.tree.GetFirstNode(), s.tree, NodeKind::Directory);
         AddFile(s.tree, d, {"N.da0", {0x90}});
       },
       "tabla de direcciones crecer"},
      {"directory 0 too large for the first section", 20,
       [&](Session& s) {
         AddFile(s.tree, dir(s, 0), {"Z.da0", Filled(s.fw->RootTable - s.fw->Section1Start, 0x90)});
       },
       "no cabe en la primera secci\xF3n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PioneerImageOptions o;
    o.Type = row.Type;
    o.Directories = SampleDirectories(row.Type, {3, 2, 2});
    o.SpareSlots = 2;
    o.Second = AboveRoot::FreeRun;
    Session s;
    s.Open(row.Type, BuildPioneerImage(o).Bytes);
    row.Edit(s);
    EXPECT_FALSE(s.SaveAs(Target()));
    ASSERT_FALSE(s.Texts().empty());
    EXPECT_NE(s.Texts().back().find(row.Expected), std::string::npos) << s.LastText();
    EXPECT_FALSE(fs::exists(Target()));
  }
}

TEST_F(PioneerSave, NewDirectoryOverFreeAddressWordsIsSaved) {
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = SampleDirectories(1, {3, 2});
  o.SpareSlots = 2;
  o.Second = AboveRoot::FreeRun;
  PioneerImage img = BuildPioneerImage(o);
  // Free words after the address table leave room for two more entries.
  o.Blobs.push_back({img.AddrTable + 4 * img.DirCount, std::vector<uint8_t>(8, 0xFF)});
  img = BuildPioneerImage(o);
  Session s;
  s.Open(1, img.Bytes);
  TTreeNode* d = AddNode(nullptr, 0, "DIR9", s.tree.GetFirstNode(), s.tree, NodeKind::Directory);
  const FixtureFile f{"N.da0", {0x90, 0x91}};
  AddFile(s.tree, d, f);
  o.Directories.push_back({"DIR9", {f}});
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();
  Session again;
  again.Open(1, ReadBytes(Target()));
  ExpectTree(again.tree, o.Directories);
}

TEST_F(PioneerSave, ImagesThatWouldNotReadBackAreCaughtByReadingThemBack) {
  // A file in the first section that holds the root table's name followed by a zero byte: the
  // next open would take it for the root table. No rule of the layout sees this; reading the laid
  // image back does, and the file is named.
  struct Row {
    int Type;
    std::string Key;
    uint32_t Section1Start;  // above the offset from which "boot" is searched
  };
  for (const Row& row : {Row{20, "boot", 0x10100}, Row{1, "DIR0", 0}, Row{31, "boot", 0xC0100}}) {
    SCOPED_TRACE(row.Type);
    PioneerImageOptions o;
    o.Type = row.Type;
    o.Directories = SampleDirectories(row.Type, {3, 2});
    o.Second = fixtures::IsFixedPioneerType(row.Type) ? AboveRoot::Nothing : AboveRoot::FreeRun;
    o.Section1Start = row.Section1Start;
    Session s;
    s.Open(row.Type, BuildPioneerImage(o).Bytes);
    TTreeNode* file = s.tree.GetFirstNode()->Child(1)->Child(0);
    std::vector<uint8_t> bytes = Filled(40, 0x80);
    std::copy(row.Key.begin(), row.Key.end(), bytes.begin() + 8);
    bytes[8 + row.Key.size()] = 0;
    SetNodeBytes(file, bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(s.SaveAs(Target()));
    ASSERT_EQ(s.Texts().size(), 1u);
    const std::string text = s.Texts()[0];
    EXPECT_EQ(text.rfind(ReadBackRefusal(""), 0), 0u) << text;
    EXPECT_NE(text.find("La tabla de directorios se encontrar\xED"
                        "a en"),
              std::string::npos);
    EXPECT_NE(text.find(QuotedPath(file) + " contiene " + QuotedText(row.Key)), std::string::npos)
        << text;
    EXPECT_FALSE(fs::exists(Target()));
  }
}

TEST_F(PioneerSave, LayoutsWhoseNextOpenWouldBlankOtherBytesAreRefused) {
  // A fixed-layout image with directories above the root table and room to spare in the first
  // section: everything fits the first section, so the tables stay where they were, above the root
  // table. Reading that back, the open would take everything from offset 16 to the tables for
  // file system and blank it, root table and code included, for the save after.
  PioneerImageOptions o;
  o.Type = 12;
  o.Directories = SampleDirectories(12, {3, 2, 2});
  o.Second = AboveRoot::Directories;
  o.FirstSection2Directory = 2;
  Session s;
  s.Open(12, BuildPioneerImage(o).Bytes);
  EXPECT_FALSE(s.SaveAs(Target()));
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(s.Texts()[0].rfind(ReadBackRefusal("Al volver a abrirlo"), 0), 0u) << s.Texts()[0];
  EXPECT_FALSE(fs::exists(Target()));
}

// --- The length offer ----------------------------------------------------------------------------

TEST_F(PioneerSave, LongerFilesAreOfferedTheTransferLength) {
  PioneerImageOptions o;
  o.Type = 2;
  o.FileSize = 0x180000;
  o.Directories = SampleDirectories(2, {3, 2});
  Session s;
  TFirmware& fw = s.Open(2, WithCrcTable(BuildPioneerImage(o).Bytes, 2));
  const std::string offer =
      s.app.Messages[357] + " 1310722 (0x140002)" + kCrLf + s.app.Messages[358];

  // No keeps the length.
  s.prompt.Answers = {MsgResult::No};
  ASSERT_TRUE(s.SaveAs(Target("long.bin")));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{offer});
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Warning);
  EXPECT_EQ(s.prompt.Messages[0].Buttons, MsgButtons::YesNo);
  EXPECT_EQ(ReadBytes(Target("long.bin")).size(), 0x180000u);

  // Yes with a save that fails: the length stays, and the offer comes again.
  s.prompt.Messages.clear();
  fs::create_directory(Target("blocked"));
  s.prompt.Answers = {MsgResult::Yes};
  EXPECT_FALSE(s.SaveAs(Target("blocked")));
  EXPECT_EQ(fw.FileSize, 0x180000u);

  s.prompt.Messages.clear();
  s.prompt.Answers = {MsgResult::Yes};
  ASSERT_TRUE(s.SaveAs(Target("cut.bin")));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{offer});
  const std::vector<uint8_t> cut = ReadBytes(Target("cut.bin"));
  ASSERT_EQ(cut.size(), 0x140002u);
  EXPECT_EQ(fw.FileSize, 0x140002u);
  // The CRC table covers the cut file; its last two bytes lie beyond the last block.
  EXPECT_TRUE(std::equal(cut.begin() + 0x13FC00, cut.begin() + 0x13FC00 + 80,
                         ZlibBlockTable(cut, 20).begin()));
  Session again;
  again.Open(2, cut);
  ExpectTree(again.tree, o.Directories);

  // The next save of the same image asks nothing.
  s.prompt.Messages.clear();
  ASSERT_TRUE(s.SaveAs(Target("again.bin")));
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_EQ(ReadBytes(Target("again.bin")), cut);
}

TEST_F(PioneerSave, ShorterFilesAreWarnedAboutOnEverySave) {
  PioneerImageOptions o;
  o.Type = 3;
  o.Directories = SampleDirectories(3, {3, 2});
  Session s;
  s.Open(3, BuildPioneerImage(o).Bytes);
  for (int i = 0; i < 2; ++i) {
    s.prompt.Messages.clear();
    ASSERT_TRUE(s.SaveAs(Target()));
    ASSERT_EQ(s.Texts(), std::vector<std::string>{s.app.Messages[359]});
    EXPECT_EQ(s.prompt.Messages[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(ReadBytes(Target()).size(), 0x11FC80u);
  }
}

// --- Fonts ------------------------------------------------------------------------------------

// A type-1 image with the two test fonts, opened with its fonts read.
PioneerImage FontImage(Session& s, AboveRoot second = AboveRoot::Nothing) {
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = SampleDirectories(1, {3, 2});
  o.Second = second;
  PioneerImage img = BuildPioneerImage(o);
  img.Bytes = LayTestFonts(img).Bytes;
  s.Open(1, img.Bytes);
  s.ReadFonts();
  return img;
}

TEST_F(PioneerSave, FontsGoBackIntoTheImage) {
  Session s;
  const PioneerImage img = FontImage(s);
  // A changed glyph of the font written in place, and one of the font laid anew.
  TGlyph& inPlace = s.Fonts().Fonts[1].Glyphs['A'];
  inPlace.Pixels[0] = inPlace.Pixels[0] == kInk ? kBackground : kInk;
  TGlyph& relaid = s.Fonts().Fonts[0].Glyphs['B'];
  relaid.Pixels.back() = relaid.Pixels.back() == kInk ? kBackground : kInk;
  ASSERT_TRUE(s.SaveAs(Target())) << s.LastText();

  Session again;
  again.Open(1, ReadBytes(Target()));
  again.ReadFonts();
  EXPECT_EQ(again.Fonts().Fonts[1].Glyphs['A'].Pixels, inPlace.Pixels);
  EXPECT_EQ(again.Fonts().Fonts[0].Glyphs['B'].Pixels, relaid.Pixels);
  ExpectTree(again.tree, SampleDirectories(1, {3, 2}));

  // With the external font files in use, the image keeps its own font bytes.
  s.app.Usararchivosexternos1 = true;
  ASSERT_TRUE(s.SaveAs(Target("external.bin")));
  EXPECT_EQ(ReadBytes(Target("external.bin")), img.Bytes);
}

TEST_F(PioneerSave, GrownFontIsRefusedAndLeftAsItWas) {
  Session s;
  FontImage(s);
  // Wider glyphs of "fudemi" no longer fit before its name record.
  for (int c = 32; c < 256; ++c) {
    TGlyph& g = s.Fonts().Fonts[0].Glyphs[static_cast<size_t>(c)];
    g.Width = 40;
    g.Pixels.assign(size_t{40} * s.Fonts().Fonts[0].Height, kInk);
  }
  const TMHWFont before = s.Fonts();
  EXPECT_FALSE(s.SaveAs(Target()));
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(s.Texts()[0], s.app.Messages[330] + " fudemi-26 " + s.app.Messages[331]);
  EXPECT_FALSE(fs::exists(Target()));
  EXPECT_EQ(s.Fonts().Fonts[0].Glyphs[40].DataOffset, before.Fonts[0].Glyphs[40].DataOffset);
}

TEST_F(PioneerSave, DataAreNotLaidOverAGlyphThatLooksLikeFreeSpace) {
  // One glyph of the font written in place lies in the run of 0xFF above the root table (a glyph
  // of 8 x 10 ink pixels is ten 0xFF bytes). A directory that moves there would cover it.
  Session s;
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = SampleDirectories(1, {3, 2});
  o.Second = AboveRoot::FreeRun;
  PioneerImage img = BuildPioneerImage(o);
  testing::BuiltImage withFonts = LayTestFonts(img, img.Section2End + 0x100);
  const uint32_t glyphAt = img.Section2Start + 0x40;
  const uint32_t slot = withFonts.Fonts[1].FirstPointer + 4 * 'A';
  WriteLE(withFonts.Bytes.data() + slot, img.BaseAddress + glyphAt, 4);
  withFonts.Bytes[withFonts.Fonts[1].WidthsOffset + 'A'] = 8;
  s.Open(1, withFonts.Bytes);
  s.ReadFonts();
  ASSERT_EQ(s.Fonts().Fonts[1].Glyphs['A'].DataOffset, glyphAt);

  const std::vector<uint8_t> big(200, 0x90);
  AddNode(big.data(), 200, "BIG.da0", s.tree.GetFirstNode()->Child(1), s.tree, NodeKind::File);
  EXPECT_FALSE(s.SaveAs(Target()));
  ASSERT_FALSE(s.Texts().empty());
  EXPECT_NE(s.Texts().back().find("ocupar\xED"
                                  "an las fuentes"),
            std::string::npos)
      << s.LastText();
  EXPECT_FALSE(fs::exists(Target()));
}

// --- CRC table ---------------------------------------------------------------------------------

TEST_F(PioneerSave, CrcTableIsRenewedOnlyWhereTheTypeHasOne) {
  for (int type : {2, 3, 22, 10, 1}) {
    SCOPED_TRACE(type);
    PioneerImageOptions o;
    o.Type = type;
    o.Directories = SampleDirectories(type, {3, 2});
    o.Second = AboveRoot::FreeRun;
    const std::vector<uint8_t> original = BuildPioneerImage(o).Bytes;
    Session s;
    s.Open(type, original);
    TTreeNode* file = s.tree.GetFirstNode()->Child(1)->Child(1);
    std::vector<uint8_t> bytes = file->Data().Data;
    bytes[0] ^= 0x01;
    SetNodeBytes(file, bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(s.SaveAs(Target()));
    const std::vector<uint8_t> saved = ReadBytes(Target());
    const auto [at, blocks] = CrcTableOf(type);
    if (blocks != 0) {
      const auto table = saved.begin() + static_cast<std::ptrdiff_t>(at);
      EXPECT_TRUE(std::equal(table, table + 4 * blocks, ZlibBlockTable(saved, blocks).begin()));
      // The bytes after the table keep what the image held.
      EXPECT_TRUE(std::equal(table + 4 * blocks, saved.end(),
                             original.begin() + static_cast<std::ptrdiff_t>(at) + 4 * blocks));
    } else {
      // Nothing is written where the other types would keep a table.
      for (size_t off : {size_t{0x12FC00}, size_t{0x13FC00}}) {
        if (off + 80 > saved.size()) continue;
        EXPECT_TRUE(std::equal(saved.begin() + static_cast<std::ptrdiff_t>(off),
                               saved.begin() + static_cast<std::ptrdiff_t>(off) + 80,
                               original.begin() + static_cast<std::ptrdiff_t>(off)));
      }
    }
  }
}

// --- Writing the file ---------------------------------------------------------------------------

TEST_F(PioneerSave, ReadOnlyTargetIsReportedAndLeftUnchanged) {
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = SampleDirectories(1, {3, 2});
  Session s;
  s.Open(1, BuildPioneerImage(o).Bytes);
  const std::vector<uint8_t> old = {1, 2, 3, 4};
  testing::WriteWholeFile(Target(), old);
  ASSERT_EQ(::chmod(Target().c_str(), 0444), 0);
  EXPECT_FALSE(s.SaveAs(Target()));
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_NE(s.Texts()[0].find(Target()), std::string::npos);
  EXPECT_EQ(ReadBytes(Target()), old);
  // The directory holds the target alone: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
  // Made writable, the same save replaces it.
  ASSERT_EQ(::chmod(Target().c_str(), 0644), 0);
  EXPECT_TRUE(s.SaveAs(Target()));
  EXPECT_EQ(ReadBytes(Target()).size(), 0x180000u);
}

TEST(PioneerCapacity, CountsTheFilesFromTheFirstDirectoryThatNoLongerFits) {
  PioneerImageOptions o;
  o.Type = 20;
  o.Directories = SampleDirectories(20, {3, 2, 4});
  o.Second = AboveRoot::FreeRun;
  Session s;
  TFirmware& fw = s.Open(20, BuildPioneerImage(o).Bytes);
  EXPECT_EQ(CountFilesBeyondCapacity(fw, s.tree), 0u);
  // The entries have exactly the room they take. Four more in directory 1 still fit with it, and
  // directory 2 passes the address table: its files count.
  TTreeNode* dir1 = s.tree.GetFirstNode()->Child(1);
  for (int i = 0; i < 4; ++i) AddFile(s.tree, dir1, {Numbered("ONE", i), {0x90}});
  EXPECT_EQ(CountFilesBeyondCapacity(fw, s.tree), 4u);
  // One more, and directory 1 passes too: its files and those after it count.
  AddFile(s.tree, dir1, {"ONE4", {0x90}});
  EXPECT_EQ(CountFilesBeyondCapacity(fw, s.tree), 7u + 4u);
  while (dir1->Count() > 2) DeleteNode(dir1->GetLastChild());
  // Data that pass the root table count from their directory on.
  TTreeNode* last = s.tree.GetFirstNode()->Child(2)->Child(0);
  const std::vector<uint8_t> big(fw.RootTable - fw.Section1Start, 0x90);
  SetNodeBytes(last, big.data(), static_cast<int32_t>(big.size()));
  EXPECT_EQ(CountFilesBeyondCapacity(fw, s.tree), 4u);
}

}  // namespace
}  // namespace tessera
