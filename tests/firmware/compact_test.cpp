// The compact and module-flash loaders and writers: what each finds in an image of its family,
// what it refuses, and the bytes each writer sets around the laid file system. Round trips and
// edits are in the contract suite, refusals of a save in the refusal table.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/compactimage.h"
#include "fixtures/externaltool.h"
#include "fixtures/loadsession.h"
#include "fixtures/plaintree.h"
#include "fixtures/tempdir.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using fixtures::CompactImage;
using fixtures::CompactImageOptions;
using fixtures::ModuleFlashImage;
using fixtures::ModuleFlashImageOptions;
using Session = fixtures::LoadSession;

uint32_t Word(const std::vector<uint8_t>& b, uint64_t at) { return ReadLE(b.data() + at, 4); }

// The bytes of a directory's files.
uint32_t DataBytes(const fixtures::FixtureDirectory& d) {
  uint32_t sum = 0;
  for (const fixtures::FixtureFile& f : d.Files) sum += static_cast<uint32_t>(f.Data.size());
  return sum;
}

bool AllBytes(const std::vector<uint8_t>& b, uint64_t from, uint64_t to, uint8_t v) {
  return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from),
                     b.begin() + static_cast<std::ptrdiff_t>(to),
                     [v](uint8_t c) { return c == v; });
}

// Opens the bytes and checks that the loader kept every byte of them and built their tree.
void ExpectOpens(Session& s, std::unique_ptr<TFirmware>& fw, int type,
                 const std::vector<uint8_t>& bytes,
                 const std::vector<fixtures::FixtureDirectory>& dirs) {
  fw = s.Open(type, bytes);
  ASSERT_TRUE(fw->Loaded) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
  EXPECT_TRUE(s.prompt.Messages.empty());
  EXPECT_EQ(fixtures::TreeDifference(fixtures::PlainFromDirectories(dirs),
                                     fixtures::PlainFromTree(s.tree)),
            "");
  // Nothing is blanked: the image is the file, and the zero byte after it.
  ASSERT_EQ(fw->Image.size(), bytes.size() + 1);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), fw->Image.begin()));
}

TEST(CompactLoader, FindsTheLayoutAndTheBaseOfEachType) {
  struct Row {
    int Type;
    uint32_t Spare;
    uint8_t SpareFill;
    uint32_t Base;
    uint32_t Section1Start;
  };
  // Type 7's constructor sets a base of its own, which the image's replaces. In the type-11 row
  // four slots put a record's address of base + 0x1000 at image offset 0x1040.
  for (const Row& r : {Row{7, 0, 0xFF, 0x80100000, 0}, Row{8, 3, 0x00, 0, 0},
                       Row{11, 2, 0xFF, 0x9FC00000, 0x1040}, Row{28, 1, 0xFF, 0x7FE40000, 0}}) {
    SCOPED_TRACE(r.Type);
    CompactImageOptions o;
    o.Type = r.Type;
    o.Directories = fixtures::CompactDirectories({3, 1}, r.Type);
    o.Directories[0].MarkerAfter = r.Type == 8;
    o.SpareSlots = r.Spare;
    o.SpareSlotFill = r.SpareFill;
    o.SpareEntries = 2;
    o.BaseAddress = r.Base;
    o.Section1Start = r.Section1Start;
    const CompactImage img = fixtures::BuildCompactImage(o);
    Session s;
    std::unique_ptr<TFirmware> fw;
    ExpectOpens(s, fw, r.Type, img.Bytes, o.Directories);
    EXPECT_EQ(fw->BaseAddress, img.BaseAddress);
    EXPECT_EQ(fw->RootTable, img.RootTable);
    EXPECT_EQ(fw->DirCount, img.DirCount);
    EXPECT_EQ(fw->DirSlots, img.DirSlots);
    EXPECT_EQ(fw->DirAreaSize, img.DirAreaSize);
    EXPECT_EQ(fw->AddrTable, img.AddrTable);
    EXPECT_EQ(fw->FirstFileTable, img.FirstFileTable);
    EXPECT_EQ(fw->Section1Start, img.Section1Start);
    EXPECT_EQ(fw->Section2Start, 0u);
    if (r.Type == 11) {
      EXPECT_EQ(fw->DirAreaSize, 64u);
      EXPECT_EQ(Word(img.Bytes, img.RootTable + 4 + 12), img.BaseAddress + 0x1000);
      EXPECT_EQ(fw->Section1Start, 0x1040u);
    }
  }
}

TEST(ModuleFlashLoader, FindsTheTablesTheSecondBaseAndBothSections) {
  struct Row {
    const char* Name;
    size_t Split;
    uint8_t Fill;
    uint32_t Spare;
    uint32_t RecordGap;
    uint32_t AddressGap;
  };
  for (const Row& r : {Row{"one section", fixtures::kNoSection2Directory, 0x00, 0, 4, 2},
                       Row{"two sections, fill of 0xFF", 1, 0xFF, 2, 6, 3},
                       Row{"no fill words", 2, 0x00, 1, 0, 0}}) {
    SCOPED_TRACE(r.Name);
    ModuleFlashImageOptions o;
    o.Directories = fixtures::CompactDirectories({2, 3, 1}, 3);
    o.FirstSection2Directory = r.Split;
    o.FillByte = r.Fill;
    o.SpareSlots = r.Spare;
    o.RecordGapWords = r.RecordGap;
    o.AddressGapWords = r.AddressGap;
    o.RecordTail = std::vector<uint8_t>(16, 0x5A);
    o.BaseAddress2 = 0x80312340;
    if (r.Split != fixtures::kNoSection2Directory) o.Section1Room = 0x40;
    const ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
    Session s;
    std::unique_ptr<TFirmware> fw;
    ExpectOpens(s, fw, 19, img.Bytes, o.Directories);
    EXPECT_EQ(fw->BaseAddress, 0x7FE00000u);
    EXPECT_EQ(fw->BaseAddress2, img.BaseAddress2);
    EXPECT_EQ(fw->RootTable, img.RootTable);
    EXPECT_EQ(fw->DirCount, img.DirCount);
    EXPECT_EQ(fw->DirSlots, img.DirSlots);
    EXPECT_EQ(fw->AddrTable, img.AddrTable);
    EXPECT_EQ(fw->FirstFileTable, img.FirstFileTable);
    EXPECT_EQ(fw->Section1Start, img.Section1Start);
    EXPECT_EQ(fw->Section1End, img.Section1End);
    EXPECT_EQ(fw->Section2Start, img.Section2Start);
    EXPECT_EQ(fw->Section2End, img.Section2End);
  }
}

TEST(ModuleFlashLoader, SecondSectionEndsWhereTheFirstBegins) {
  // No other word stands between the sections, and directory 0's data begin with zeros: the fill
  // behind section 2 would otherwise run on into them.
  ModuleFlashImageOptions o;
  o.Directories = fixtures::CompactDirectories({2, 2}, 8);
  std::fill_n(o.Directories[0].Files[0].Data.begin(), 8, uint8_t{0});
  o.FirstSection2Directory = 1;
  o.Section1Room = 0;
  ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
  o.Section1Start = img.Section2End;
  img = fixtures::BuildModuleFlashImage(o);
  Session s;
  std::unique_ptr<TFirmware> fw;
  ExpectOpens(s, fw, 19, img.Bytes, o.Directories);
  EXPECT_EQ(fw->Section2End, fw->Section1Start);
}

TEST(CompactLoaders, Refusals) {
  struct Row {
    const char* Name;
    int Type;
    std::vector<uint8_t> Bytes;
    int Message;
  };
  CompactImageOptions c;
  c.Type = 8;
  c.Directories = fixtures::CompactDirectories({2}, 1);
  const std::vector<uint8_t> type8 = fixtures::BuildCompactImage(c).Bytes;
  c.Type = 28;
  const CompactImage type28 = fixtures::BuildCompactImage(c);
  ModuleFlashImageOptions m;
  m.Directories = fixtures::CompactDirectories({2}, 1);
  const ModuleFlashImage module = fixtures::BuildModuleFlashImage(m);

  std::vector<uint8_t> noBoot = type28.Bytes;
  noBoot[type28.RootTable + 4] = 'B';
  std::vector<uint8_t> noMarker = module.Bytes;
  noMarker[module.RootTable - 1] = 'h';
  std::vector<uint8_t> countBeyondRecords = module.Bytes;
  WriteLE(countBeyondRecords.data() + module.RootTable, 2, 4);
  const std::vector<Row> rows = {
      {"a type-8 file of 0x180000 bytes", 8,
       std::vector<uint8_t>(type8.begin(), type8.end() - 0x80000), 5},
      {"a type-28 file of 0x200000 bytes", 28, type8, 5},
      {"a type-19 file one byte short", 19,
       std::vector<uint8_t>(module.Bytes.begin(), module.Bytes.end() - 1), 5},
      {"no \"boot\" behind the search start", 28, noBoot, 220},
      {"no marker behind the search start", 19, noMarker, 220},
      {"more directories than records in use", 19, countBeyondRecords, 220},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    Session s;
    const std::unique_ptr<TFirmware> fw = s.Open(r.Type, r.Bytes);
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(r.Message));
  }
}

// Opens an image, lets `edit` change its tree, saves it and gives the saved bytes.
class Saved {
 public:
  std::vector<uint8_t> After(int type, const std::vector<uint8_t>& bytes,
                             const std::function<void(TNodeTree&)>& edit) {
    Session s;
    std::unique_ptr<TFirmware> fw = s.Open(type, bytes);
    if (!fw->Loaded) ADD_FAILURE() << "the fixture does not open";
    edit(s.tree);
    const std::string target = dir_.Path("saved" + std::to_string(count_++) + ".bin");
    s.prompt.SaveAnswers.push_back({true, target, 0, {}});
    if (!fw->Save()) {
      ADD_FAILURE() << "not saved: "
                    << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
      return {};
    }
    return testing::ReadWholeFile(target);
  }

 private:
  testing::TempDir dir_{"compact"};
  int count_ = 0;
};

TTreeNode* Dir(TNodeTree& tree, int i) { return tree.GetFirstNode()->Child(i); }

TEST(CompactWriter, ALostDirectoryFreesItsSlotAndTheSectionsTail) {
  CompactImageOptions o;
  o.Type = 11;
  o.Directories = fixtures::CompactDirectories({3, 2, 4}, 2);
  // Directory 0's data do not end on a multiple of 4: a gap of zeros follows them.
  o.Directories[0].Files[0].Data.resize(5);
  o.Directories[0].Files[1].Data.resize(6);
  o.Directories[0].Files[2].Data.resize(6);
  o.SpareSlots = 1;
  o.SpareSlotFill = 0x00;
  const CompactImage img = fixtures::BuildCompactImage(o);
  Saved saved;
  const std::vector<uint8_t> out =
      saved.After(11, img.Bytes, [](TNodeTree& t) { DeleteSubtree(Dir(t, 1)); });
  ASSERT_EQ(out.size(), img.Bytes.size());
  const uint32_t records = img.RootTable + 4;
  const uint32_t counts = records + 16 * img.DirSlots;
  // Slot 2 is freed: its record, count and address become 0xFF; slot 3 was spare and stays.
  EXPECT_TRUE(AllBytes(out, records + 32, records + 48, 0xFF));
  EXPECT_TRUE(AllBytes(out, counts + 8, counts + 12, 0xFF));
  EXPECT_TRUE(AllBytes(out, img.AddrTable + 8, img.AddrTable + 12, 0xFF));
  EXPECT_TRUE(AllBytes(out, records + 48, records + 64, 0x00));
  EXPECT_TRUE(AllBytes(out, counts + 12, counts + 16, 0x00));
  EXPECT_TRUE(AllBytes(out, img.AddrTable + 12, img.AddrTable + 16, 0x00));
  // Directory 0's 17 bytes, three zeros, directory 2's data, then 0xFF up to the root table.
  const uint32_t dir2 = img.Section1Start + 20;
  EXPECT_TRUE(AllBytes(out, img.Section1Start + 17, dir2, 0x00));
  EXPECT_EQ(Word(out, records + 16 + 12), img.BaseAddress + dir2 - img.DirAreaSize);
  const uint32_t data2 = DataBytes(o.Directories[2]);
  EXPECT_TRUE(AllBytes(out, (dir2 + data2 + 3) & ~3u, img.RootTable, 0xFF));
  EXPECT_NE(out[dir2 + data2 - 1], 0xFF);
}

TEST(CompactWriter, Type7KeepsItsCrcTableAsLoaded) {
  CompactImageOptions o;
  o.Type = 7;
  o.Directories = fixtures::CompactDirectories({3, 2}, 4);
  o.SpareEntries = 2;
  std::vector<uint8_t> table(96);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(0x20 + i);
  o.Blobs = {{0x17FC00, table}};
  const CompactImage img = fixtures::BuildCompactImage(o);
  Saved saved;
  const std::vector<uint8_t> out = saved.After(7, img.Bytes, [](TNodeTree& t) {
    const std::vector<uint8_t> data(300, 0x91);
    AddNode(data.data(), 300, "NEW.da0", Dir(t, 1), t, NodeKind::File);
  });
  ASSERT_EQ(out.size(), img.Bytes.size());
  EXPECT_TRUE(std::equal(table.begin(), table.end(), out.begin() + 0x17FC00));
}

TEST(ModuleFlashWriter, AddressesCountFromTheirBasesAndFreedPartsBecomeFill) {
  ModuleFlashImageOptions o;
  o.Directories = fixtures::CompactDirectories({2, 3, 2}, 6);
  o.FirstSection2Directory = 2;
  o.Section1Room = 0;
  o.FillByte = 0xFF;
  o.RecordTail = std::vector<uint8_t>(16, 0x5A);
  o.BaseAddress2 = 0x81000000;
  const ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
  Saved saved;
  // Directory 1 goes: directory 2 takes its slot and, the first section being full, stays in the
  // second.
  const std::vector<uint8_t> out =
      saved.After(19, img.Bytes, [](TNodeTree& t) { DeleteSubtree(Dir(t, 1)); });
  ASSERT_EQ(out.size(), img.Bytes.size());
  const uint32_t records = img.RootTable + 4;
  EXPECT_EQ(Word(out, img.RootTable), 2u);
  // The second directory's table follows directory 0's two entries, counted from the second base.
  EXPECT_EQ(Word(out, img.AddrTable), img.BaseAddress2 + img.FirstFileTable);
  EXPECT_EQ(Word(out, img.AddrTable + 4), img.BaseAddress2 + img.FirstFileTable + 2 * 20);
  // Its data begin the second section, behind the four entries left.
  const uint32_t section2 = img.FirstFileTable + 4 * 20;
  EXPECT_EQ(Word(out, records + 32 + 12), 0x7FE00000u + section2);
  // The further bytes of the records laid stay; the freed record, count and address read as
  // fill, and so does everything the tables and data no longer take up to the old end.
  EXPECT_TRUE(AllBytes(out, records + 16, records + 32, 0x5A));
  EXPECT_TRUE(AllBytes(out, records + 48, records + 64, 0x5A));
  const auto isFill = [&](uint64_t from, uint64_t to) {
    return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(from),
                       out.begin() + static_cast<std::ptrdiff_t>(to),
                       [](uint8_t c) { return c == 0x00 || c == 0xFF; });
  };
  EXPECT_TRUE(isFill(records + 64, img.AddrTable - 4 * img.DirSlots));
  EXPECT_EQ(Word(out, img.AddrTable - 4), 0u);
  EXPECT_EQ(Word(out, img.AddrTable + 8), 0u);
  // The fill words behind the address table keep their 0xFF.
  EXPECT_TRUE(AllBytes(out, img.AddrTable + 12, img.FirstFileTable, 0xFF));
  const uint32_t data2 = DataBytes(o.Directories[2]);
  EXPECT_TRUE(isFill((section2 + data2 + 3) & ~3u, img.Section2End));
}

TEST(ModuleFlashWriter, ADirectoryThatNoLongerFitsMovesWithTheRestToTheSecondSection) {
  ModuleFlashImageOptions o;
  o.Directories = fixtures::CompactDirectories({2, 2, 3}, 9);
  o.Section1Room = 0x40;
  o.Section2Room = 0x2000;
  const ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
  fixtures::PlainNode expected = fixtures::PlainFromDirectories(o.Directories);
  Saved saved;
  // Directories 0 and 1 no longer fit the first section, whatever directory 2 holds.
  const std::vector<uint8_t> more(0x600, 0x99);
  const std::vector<uint8_t> out = saved.After(19, img.Bytes, [&](TNodeTree& t) {
    AddNode(more.data(), 0x600, "MORE.da0", Dir(t, 1), t, NodeKind::File);
  });
  expected.Children[1].Children.push_back({"MORE.da0", NodeKind::File, more, {}});
  // Directory 0 stays; directories 1 and 2 begin the second section, behind the tables.
  const uint32_t records = img.RootTable + 4;
  const uint32_t section2 = img.FirstFileTable + 8 * 20;
  EXPECT_EQ(Word(out, records + 12), 0x7FE00000u + img.Section1Start);
  EXPECT_EQ(Word(out, records + 32 + 12), 0x7FE00000u + section2);
  EXPECT_GT(Word(out, records + 64 + 12), 0x7FE00000u + section2);
  EXPECT_LT(Word(out, records + 64 + 12), 0x7FE00000u + img.Section1Start);
  Session again;
  std::unique_ptr<TFirmware> fw = again.Open(19, out);
  ASSERT_TRUE(fw->Loaded);
  EXPECT_EQ(fixtures::TreeDifference(expected, fixtures::PlainFromTree(again.tree)), "");
}

TEST(ModuleFlashWriter, DataThatWouldEndAtTheEndOfTheFileMoveToTheSecondSection) {
  // The first section runs to the end of the file; a file whose data end right there would not
  // be read back, so its directory goes to the second section instead.
  ModuleFlashImageOptions o;
  o.Directories = fixtures::CompactDirectories({2, 2}, 12);
  o.Section2Room = 0x4000;
  o.Section1Start = 0x1FF000;
  const ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
  fixtures::PlainNode expected = fixtures::PlainFromDirectories(o.Directories);
  const uint32_t data0 = DataBytes(o.Directories[0]);
  const uint32_t dir1 = (img.Section1Start + data0 + 3) & ~3u;
  const uint32_t before = DataBytes(o.Directories[1]);
  // Directory 1's data, grown by a file, end exactly at the end of the file.
  const std::vector<uint8_t> more(0x200000 - dir1 - before, 0x9D);
  Saved saved;
  const std::vector<uint8_t> out = saved.After(19, img.Bytes, [&](TNodeTree& t) {
    AddNode(more.data(), static_cast<int32_t>(more.size()), "LAST.da0", Dir(t, 1), t,
            NodeKind::File);
  });
  expected.Children[1].Children.push_back({"LAST.da0", NodeKind::File, more, {}});
  const uint32_t records = img.RootTable + 4;
  EXPECT_EQ(Word(out, records + 32 + 12), 0x7FE00000u + img.FirstFileTable + 5 * 20);
  Session again;
  std::unique_ptr<TFirmware> fw = again.Open(19, out);
  ASSERT_TRUE(fw->Loaded);
  EXPECT_EQ(fixtures::TreeDifference(expected, fixtures::PlainFromTree(again.tree)), "");
}

}  // namespace
}  // namespace tessera
