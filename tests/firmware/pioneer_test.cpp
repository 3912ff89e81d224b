/*
 * Opens built receiver images with TFirmware and checks what comes out: the node tree, the layout
 * offsets and the blanked image copy, or else the message that refuses the image.
 * BuildPioneerImage turns a set of options into bytes and reports the offsets it laid them at, so
 * the options are the expected tree and the offsets the expected layout. A Session holds the tree,
 * prompt and app that an open writes to. The refusal tests also check how far the open got:
 * messages 5, 6 and 220 must leave the tree empty, while message 4 comes once the root is in it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/loadsession.h"
#include "fixtures/pioneerimage.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using fixtures::AboveRoot;
using fixtures::BuildPioneerImage;
using fixtures::FixtureDirectory;
using fixtures::PioneerImage;
using fixtures::PioneerImageOptions;
using fixtures::SampleDirectories;

using Session = fixtures::LoadSession;

// Compares the tree with the directories it was built from: names, order, kinds, stored bytes.
void ExpectTree(const TNodeTree& tree, const std::string& rootName,
                const std::vector<FixtureDirectory>& dirs) {
  // An ASSERT here ends only this helper, not the test that called it. It guards the root pointer
  // used below; the count checks further down guard the Child(i) and Child(k) indexes in the same
  // way.
  ASSERT_EQ(tree.TopCount(), 1);
  const TTreeNode* root = tree.GetFirstNode();
  EXPECT_EQ(root->Text(), rootName);
  EXPECT_EQ(root->Kind(), NodeKind::Root);
  EXPECT_TRUE(root->Expanded);
  ASSERT_EQ(root->Count(), static_cast<int>(dirs.size()));
  for (size_t i = 0; i < dirs.size(); ++i) {
    const TTreeNode* dir = root->Child(static_cast<int>(i));
    EXPECT_EQ(dir->Text(), dirs[i].Name);
    EXPECT_EQ(dir->Kind(), NodeKind::Directory);
    ASSERT_EQ(dir->Count(), static_cast<int>(dirs[i].Files.size())) << dirs[i].Name;
    for (size_t k = 0; k < dirs[i].Files.size(); ++k) {
      const TTreeNode* file = dir->Child(static_cast<int>(k));
      EXPECT_EQ(file->Text(), dirs[i].Files[k].Name);
      EXPECT_EQ(file->Kind(), NodeKind::File);
      EXPECT_EQ(file->Data().IsDirectory, 0);
      EXPECT_EQ(file->Data().Size, static_cast<int32_t>(dirs[i].Files[k].Data.size()));
      EXPECT_EQ(file->Data().Data, dirs[i].Files[k].Data) << file->Text();
    }
  }
}

// The expected offsets come from the builder, not from a second reading of the bytes, so a loader
// that misreads a table cannot agree with itself.
void ExpectLayout(const TFirmware& fw, const PioneerImage& img) {
  EXPECT_EQ(fw.FileSize, img.FileSize);
  EXPECT_EQ(fw.BaseAddress, img.BaseAddress);
  EXPECT_EQ(fw.RootTable, img.RootTable);
  EXPECT_EQ(fw.DirCount, img.DirCount);
  EXPECT_EQ(fw.DirSlots, img.DirSlots);
  EXPECT_EQ(fw.AddrTable, img.AddrTable);
  EXPECT_EQ(fw.FirstFileTable, img.FirstFileTable);
  EXPECT_EQ(fw.Section1Start, img.Section1Start);
  EXPECT_EQ(fw.Section2Start, img.Section2Start);
  EXPECT_EQ(fw.Section2End, img.Section2End);
  // The image copy: the file with its file-system areas blanked, and one zero byte after it.
  ASSERT_EQ(fw.Image.size(), size_t{img.FileSize} + 1);
  // The size check above has to stop the helper first: back() needs a non-empty image, and
  // std::equal below reads expected.size() bytes from it without a bound of its own.
  EXPECT_EQ(fw.Image.back(), 0);
  const std::vector<uint8_t> expected = img.Blanked();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), fw.Image.begin()))
      << "the image copy differs from the file outside the blanked areas";
}

// One row per type and layout: adding a type or a layout adds a row.
struct LayoutRow {
  int Type;
  // What the builder puts above the root table; ends up in the test name through RowText.
  AboveRoot Second;
  // Puts a marker after directories 0 and 2.
  bool Markers;
  // The byte that fills the three unused directory slots, 0xFF or 0x00.
  uint8_t SpareFill;
};

std::string RowText(const LayoutRow& r) {
  // Indexed by the value of AboveRoot, so the texts must stay in the order of its enumerators. {1,
  // Nothing, true, 0x00} gives "Type1Section1MarkersZeroSlots".
  const char* second[] = {"Section1", "Section2", "FreeRun"};
  return "Type" + std::to_string(r.Type) + second[static_cast<int>(r.Second)] +
         (r.Markers ? "Markers" : "") + (r.SpareFill == 0 ? "ZeroSlots" : "");
}
// gtest accepts only letters, digits and underscores in these names and needs each to be unique,
// so a new field in LayoutRow that tells two rows apart must show in RowText too.
std::string RowName(const ::testing::TestParamInfo<LayoutRow>& info) { return RowText(info.param); }
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LayoutRow;
// otherwise failures print the row as raw bytes.
void PrintTo(const LayoutRow& r, std::ostream* os) { *os << RowText(r); }

std::vector<LayoutRow> LayoutRows() {
  std::vector<LayoutRow> rows;
  // Four rows for each of these seven types and two for each of the three below, 34 tests in all.
  for (int type : {1, 2, 3, 10, 20, 22, 30}) {
    rows.push_back({type, AboveRoot::Nothing, false, 0xFF});
    rows.push_back({type, AboveRoot::Directories, false, 0xFF});
    rows.push_back({type, AboveRoot::FreeRun, false, 0xFF});
    rows.push_back({type, AboveRoot::Nothing, true, 0x00});
  }
  // The types with the fixed layout, whose file tables lie at the start of the image. They get no
  // rows with markers or a free run.
  for (int type : {12, 27, 31}) {
    rows.push_back({type, AboveRoot::Nothing, false, 0xFF});
    rows.push_back({type, AboveRoot::Directories, false, 0x00});
  }
  return rows;
}

class PioneerLayouts : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(PioneerLayouts, OpenIntoTheTreeTheyWereBuiltFrom) {
  const LayoutRow& row = GetParam();
  PioneerImageOptions o;
  o.Type = row.Type;
  // Directory 1 has no files, so an empty directory between full ones has to keep its place in the
  // tree.
  o.Directories = SampleDirectories(row.Type, {3, 0, 5, 2}, static_cast<uint32_t>(row.Type));
  // An empty file stays a file.
  o.Directories[2].Files.push_back({"EMPTY.da0", {}});
  o.Directories[0].MarkerAfter = row.Markers;
  o.Directories[2].MarkerAfter = row.Markers;
  o.SpareSlots = 3;
  o.SpareSlotFill = row.SpareFill;
  o.Second = row.Second;
  o.FirstSection2Directory = 2;
  const PioneerImage img = BuildPioneerImage(o);

  Session s;
  // The path mixes both separators on purpose: cut at backslashes alone, the root would be named
  // "sub/receiver.bin".
  auto fw = s.Open(row.Type, img.Bytes, "C:\\images\\sub/receiver.bin");
  // The streamed part is evaluated only when the check fails, that is when there is a message, so
  // front() is never called on an empty list.
  EXPECT_TRUE(s.prompt.Messages.empty()) << s.prompt.Messages.front().Text;
  ASSERT_TRUE(fw->Loaded);
  EXPECT_EQ(fw->RootName, "receiver.bin");
  EXPECT_EQ(fw->FirmwareType, row.Type);
  ExpectTree(s.tree, "receiver.bin", o.Directories);
  ExpectLayout(*fw, img);
}

INSTANTIATE_TEST_SUITE_P(AllPioneerTypes, PioneerLayouts, ::testing::ValuesIn(LayoutRows()),
                         RowName);

// Two directories with three and two files unless told otherwise; ImagesWithoutFiles counts on
// there being two.
PioneerImageOptions Sample(int type, std::vector<int> counts = {3, 2}) {
  PioneerImageOptions o;
  o.Type = type;
  o.Directories = SampleDirectories(type, counts);
  o.SpareSlots = 1;
  return o;
}

TEST(PioneerLoader, OpensAFileFromDisk) {
  const PioneerImageOptions o = Sample(1);
  const PioneerImage img = BuildPioneerImage(o);
  const std::string path = ::testing::TempDir() + "pioneer_disk.rcu";
  {
    // The inner block closes the stream, which flushes the bytes to disk before the loader reads
    // the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(img.Bytes.data()),
              static_cast<std::streamsize>(img.Bytes.size()));
  }
  Session s;
  // Without a byte vector the constructor reads the file at the path itself; the other tests
  // mostly pass the bytes in.
  TFirmware fw(path, 1, s.tree, s.app);
  EXPECT_TRUE(s.prompt.Messages.empty());
  ASSERT_TRUE(fw.Loaded);
  EXPECT_EQ(fw.FileName, path);
  ExpectTree(s.tree, "pioneer_disk.rcu", o.Directories);
  ExpectLayout(fw, img);
  std::remove(path.c_str());
}

TEST(PioneerLoader, RootTableFoundAtTheSecondName) {
  // A type-1 image whose first text is "boot": the root table is at the second "boot" followed by
  // a zero byte, never the one at offset 0.
  PioneerImageOptions o = Sample(1);
  o.Directories[0].Name = "boot";
  const PioneerImage img = BuildPioneerImage(o);
  // Checks that the builder really made the trap. The length 5 is needed because the literal would
  // otherwise end at its zero byte.
  ASSERT_EQ(std::string(img.Bytes.begin(), img.Bytes.begin() + 5), std::string("boot\0", 5));
  Session s;
  auto fw = s.Open(1, img.Bytes);
  ASSERT_TRUE(fw->Loaded);
  EXPECT_EQ(fw->RootTable, img.RootTable);
}

TEST(PioneerLoader, TypeThirtyTakesItsBaseFromTheImage) {
  // One base on each side of 0x80000000: the second has its top bit set and would turn negative in
  // signed 32-bit arithmetic.
  for (uint32_t base : {0x7FC00000u, 0x81000000u}) {
    PioneerImageOptions o = Sample(30);
    o.BaseAddress = base;
    const PioneerImage img = BuildPioneerImage(o);
    Session s;
    auto fw = s.Open(30, img.Bytes);
    ASSERT_TRUE(fw->Loaded);
    EXPECT_EQ(fw->BaseAddress, base);
    ExpectTree(s.tree, "receiver.bin", o.Directories);
  }
}

TEST(PioneerLoader, EntriesWhoseDataReachTheEndAreLeftOut) {
  PioneerImageOptions o = Sample(1, {2, 2});
  PioneerImage img = BuildPioneerImage(o);
  // Point the second file of directory 1 at the last bytes of the file: ending one byte before
  // the end keeps it, ending at the end drops it without a word.
  const uint32_t table1 = ReadLE(img.Bytes.data() + img.AddrTable + 4, 4) - img.BaseAddress;
  // The root table is a 4-byte count followed by 32-byte directory slots with the data address at
  // +12, so directory 1's address is at 4 + 32 + 12 = 48.
  const uint32_t data1 =
      ReadLE(img.Bytes.data() + img.RootTable + 4 + 32 + 12, 4) - img.BaseAddress;
  // File entries are 20 bytes, with the offset at +12 and the size at +16; table1 + 20 is the
  // second entry.
  const uint32_t size = ReadLE(img.Bytes.data() + table1 + 20 + 16, 4);
  for (uint32_t gap : {1u, 0u}) {
    std::vector<uint8_t> bytes = img.Bytes;
    // Entry offsets count from the directory's data, hence the - data1. In this file of 0x180000
    // bytes, a size of 0x20 and a gap of 1 put the data at 0x17FFDF, ending at 0x17FFFF; with a
    // gap of 0 they end at 0x180000 and the entry goes.
    WriteLE(bytes.data() + table1 + 20 + 12, img.FileSize - gap - size - data1, 4);
    Session s;
    auto fw = s.Open(1, bytes);
    ASSERT_TRUE(fw->Loaded);
    const TTreeNode* dir1 = s.tree.GetFirstNode()->Child(1);
    EXPECT_EQ(dir1->Count(), gap == 1 ? 2 : 1);
    if (gap == 1) {
      EXPECT_EQ(dir1->Child(1)->Data().Data,
                std::vector<uint8_t>(bytes.end() - 1 - size, bytes.end() - 1));
    }
  }
}

TEST(PioneerLoader, DirectoryWithAnEmptyName) {
  PioneerImageOptions o = Sample(22, {2, 1, 1});
  // The directory count decides how many slots are read, not the names: a loader that stopped at
  // the empty name would show one directory instead of three.
  o.Directories[1].Name = "";
  const PioneerImage img = BuildPioneerImage(o);
  Session s;
  auto fw = s.Open(22, img.Bytes);
  ASSERT_TRUE(fw->Loaded);
  ExpectTree(s.tree, "receiver.bin", o.Directories);
}

TEST(PioneerLoader, NamesAreKeptAsTheirBytes) {
  // Tables at the start of the image are not found by their names, so any bytes may stand there.
  PioneerImageOptions o = Sample(12, {1, 1});
  // A hex escape takes in every hex digit after it, so the character that follows must not be one;
  // here "J" ends the first escape, and "." does so in the file name below.
  o.Directories[1].Name = "D\xE9J\xC0";
  o.Directories[1].Files[0].Name = "\xF1\xE1.da0";
  const PioneerImage img = BuildPioneerImage(o);
  Session s;
  auto fw = s.Open(12, img.Bytes);
  ASSERT_TRUE(fw->Loaded);
  ExpectTree(s.tree, "receiver.bin", o.Directories);
}

// --- Refusals --------------------------------------------------------------------------------

struct Refusal {
  const char* Case;
  int Type;
  uint32_t Size;  // the file's size
  int Message;    // -1: the file loads
};

// The size rule of every type, at and beyond each edge.
const Refusal kSizeRule[] = {
    {"type 1 exact", 1, 0x180000, -1},
    {"type 1 short", 1, 0x17FFFF, 5},
    {"type 1 long", 1, 0x180001, 5},
    {"type 2 smallest", 2, 0x140002, -1},
    {"type 2 below", 2, 0x140001, 5},
    {"type 2 largest", 2, 0x180000, -1},
    {"type 2 above", 2, 0x180001, 5},
    {"type 3 smallest", 3, 0x11FC80, -1},
    {"type 3 below", 3, 0x11FC7F, 5},
    {"type 3 above", 3, 0x180001, 5},
    {"type 10 small", 10, 0x180000, -1},
    {"type 10 large", 10, 0x200000, -1},
    {"type 10 1 MB", 10, 0x100000, 5},
    {"type 10 between", 10, 0x180004, 5},
    {"type 20 exact", 20, 0x100000, -1},
    {"type 20 long", 20, 0x100001, 5},
    {"type 22 smallest", 22, 0x130000, -1},
    {"type 22 below", 22, 0x12FFFF, 5},
    {"type 22 largest", 22, 0x180000, -1},
    {"type 22 above", 22, 0x180001, 5},
    {"type 30 exact", 30, 0x200000, -1},
    {"type 30 short", 30, 0x1FFFFF, 5},
    {"type 12 exact", 12, 0x100000, -1},
    {"type 12 long", 12, 0x200000, 5},
    {"type 27 exact", 27, 0x200000, -1},
    {"type 27 short", 27, 0x100000, 5},
    {"type 31 exact", 31, 0x100000, -1},
    {"type 31 short", 31, 0xFFFFC, 5},
    {"empty file", 1, 0, 5},
};

TEST(PioneerLoader, SizeRules) {
  for (const Refusal& r : kSizeRule) {
    SCOPED_TRACE(r.Case);
    std::vector<uint8_t> bytes;
    // A row that loads needs a sound image built at its exact size. A refused row takes the
    // default image cut or padded with 0x12, so only the length is wrong: "type 1 long" is a good
    // image with one byte added.
    if (r.Message < 0) {
      PioneerImageOptions o = Sample(r.Type);
      o.FileSize = r.Size;
      bytes = BuildPioneerImage(o).Bytes;
    } else {
      bytes = BuildPioneerImage(Sample(r.Type)).Bytes;
      bytes.resize(r.Size, 0x12);
    }
    Session s;
    auto fw = s.Open(r.Type, bytes);
    EXPECT_EQ(fw->Loaded, r.Message < 0);
    if (r.Message < 0) {
      EXPECT_TRUE(s.prompt.Messages.empty());
      continue;
    }
    EXPECT_TRUE(s.RefusedWith(r.Message));
    // The size is judged before the root node is added, so nothing may be left in the tree.
    EXPECT_TRUE(s.tree.Empty());
  }
}

TEST(PioneerLoader, FilesThatCannotBeReadOrAreTooLarge) {
  Session s;
  TFirmware missing(::testing::TempDir() + "no_such_image.rcu", 1, s.tree, s.app);
  EXPECT_FALSE(missing.Loaded);
  EXPECT_TRUE(s.RefusedWith(6));

  TFirmware directory(::testing::TempDir(), 1, s.tree, s.app);
  EXPECT_FALSE(directory.Loaded);
  // The session still holds the message about the missing file, so the directory's message is the
  // second one.
  ASSERT_EQ(s.prompt.Messages.size(), 2u);
  EXPECT_EQ(s.prompt.Messages[1].Text, s.app.Messages[6]);
  EXPECT_TRUE(s.tree.Empty());
}

TEST(PioneerLoader, FileOfFiveGigabytesIsRefusedByItsSize) {
  // A sparse file: refused by its size before anything is read.
  const std::string huge =
      ::testing::TempDir() + "huge_image." + std::to_string(::getpid()) + ".bin";
  struct Cleanup {
    const std::string& path;
    // Runs on every way out of the test, the skip and a failed check included. The struct refers
    // to the path, so huge must be declared before it and outlive it.
    ~Cleanup() { std::remove(path.c_str()); }
  } cleanup{huge};
  { std::ofstream out(huge, std::ios::binary); }
  std::error_code ec;
  {
    // Under a limit on file sizes the resize fails instead of ending the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // 5 GB does not fit in 32 bits, and the ull keeps the shift from overflowing an int. A failure
    // lands in ec, and the test is then skipped, since it says nothing about the loader.
    std::filesystem::resize_file(huge, 5ull << 30, ec);
    std::signal(SIGXFSZ, previous);
  }
  if (ec) GTEST_SKIP() << "cannot make a sparse file of 5 GB here: " << ec.message();

  Session s;
  TFirmware big(huge, 2, s.tree, s.app);
  EXPECT_FALSE(big.Loaded);
  EXPECT_TRUE(s.RefusedWith(5));
  EXPECT_TRUE(big.Image.empty());
  EXPECT_TRUE(s.tree.Empty());
}

TEST(PioneerLoader, RootTableNotFound) {
  struct Case {
    const char* Name;
    int Type;
    // Offsets into the image and the bytes written over it there.
    std::vector<std::pair<uint32_t, std::string>> Patches;
  };
  const PioneerImage t1 = BuildPioneerImage(Sample(1));
  const PioneerImage t20 = BuildPioneerImage(Sample(20));
  const PioneerImage t12 = BuildPioneerImage(Sample(12));
  // RootTable + 4 skips the directory count and lands on directory 0's name. Each patch there is
  // as long as the name it replaces, so nothing else moves. "Boot" and "bOOT" differ from "boot"
  // in case alone, which shows that the search is case-sensitive.
  const Case cases[] = {
      {"first byte zero", 1, {{0, std::string(1, '\0')}}},
      {"first name not repeated", 1, {{t1.RootTable + 4, "DIRX"}}},
      {"no boot above the start", 20, {{t20.RootTable + 4, "Boot"}}},
      {"fixed: no boot above the start", 12, {{t12.RootTable + 4, "bOOT"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = c.Type == 1 ? t1.Bytes : c.Type == 20 ? t20.Bytes : t12.Bytes;
    for (const auto& [at, text] : c.Patches)
      std::copy(text.begin(), text.end(), bytes.begin() + at);
    Session s;
    auto fw = s.Open(c.Type, bytes);
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(220));
    EXPECT_TRUE(s.tree.Empty());
  }
}

TEST(PioneerLoader, ImagesWithoutFiles) {
  // No directory in use: refused after the root was added.
  {
    PioneerImage img = BuildPioneerImage(Sample(1));
    // The count at the start of the root table becomes 0, while the table itself can still be
    // found by its name.
    WriteLE(img.Bytes.data() + img.RootTable, 0, 4);
    Session s;
    auto fw = s.Open(1, img.Bytes);
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(4));
    ASSERT_EQ(s.tree.TopCount(), 1);
    EXPECT_EQ(s.tree.GetFirstNode()->Count(), 0);
  }
  // Directories whose tables lie outside the file: refused with the directories in the tree.
  {
    PioneerImage img = BuildPioneerImage(Sample(20));
    for (uint32_t i = 0; i < img.DirCount; ++i) {
      // Taking the base off again gives FileSize + 8, an offset eight bytes past the end of the
      // file.
      WriteLE(img.Bytes.data() + img.AddrTable + 4 * i, img.BaseAddress + img.FileSize + 8, 4);
    }
    Session s;
    auto fw = s.Open(20, img.Bytes);
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(4));
    ASSERT_EQ(s.tree.TopCount(), 1);
    // The directories come from the root table, so both appear although neither file table can be
    // read.
    EXPECT_EQ(s.tree.GetFirstNode()->Count(), 2);
    EXPECT_EQ(s.tree.GetFirstNode()->Child(0)->Count(), 0);
  }
}

// Type 3 needs the text "/TS6/" at its full size of 0x180000 and loads with or without it at
// 0x120000; types 1, 22 and 30 are refused when they contain it.
TEST(PioneerLoader, PlatformText) {
  struct Case {
    const char* Name;
    int Type;
    uint32_t Size;
    bool Ts6;
    bool Loads;
  };
  const Case cases[] = {
      {"type 3 full size with /TS6/", 3, 0x180000, true, true},
      {"type 3 full size without", 3, 0x180000, false, false},
      {"type 3 shorter without", 3, 0x120000, false, true},
      {"type 3 shorter with", 3, 0x120000, true, true},
      {"type 1 with /TS6/", 1, 0x180000, true, false},
      {"type 22 with /TS6/", 22, 0x130000, true, false},
      {"type 30 with /TS6/", 30, 0x200000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PioneerImageOptions o = Sample(c.Type);
    o.FileSize = c.Size;
    o.Ts6 = c.Ts6;
    const PioneerImage img = BuildPioneerImage(o);
    Session s;
    auto fw = s.Open(c.Type, img.Bytes);
    EXPECT_EQ(fw->Loaded, c.Loads);
    if (c.Loads) {
      EXPECT_TRUE(s.prompt.Messages.empty());
    } else {
      EXPECT_TRUE(s.RefusedWith(4));
    }
    // Refused or not, the tree is fully built.
    ExpectTree(s.tree, "receiver.bin", o.Directories);
  }
  // "/TS6/" at offset 0 does not count.
  PioneerImageOptions o = Sample(20);
  // Type 20 suits this check because its root table is found by a "boot" above the start, so
  // overwriting offset 0 does not hide it. A search that counted a hit at 0 would refuse the
  // image.
  o.Blobs.push_back({0, {'/', 'T', 'S', '6', '/'}});
  Session s;
  EXPECT_TRUE(s.Open(20, BuildPioneerImage(o).Bytes)->Loaded);
}

TEST(PioneerLoader, TwoImagesOnTwoTrees) {
  const PioneerImageOptions a = Sample(1, {1});
  const PioneerImageOptions b = Sample(22, {2, 2, 2});
  Session s;
  TNodeTree other;
  auto first = s.Open(1, BuildPioneerImage(a).Bytes);
  // Shares the app with the first image but has its own tree, and is opened while the first is
  // still alive.
  TFirmware second("other.bin", 22, other, s.app, BuildPioneerImage(b).Bytes);
  ASSERT_TRUE(first->Loaded);
  ASSERT_TRUE(second.Loaded);
  // The first tree is compared only after the second open, so anything the two loads shared by
  // mistake would show here.
  ExpectTree(s.tree, "receiver.bin", a.Directories);
  ExpectTree(other, "other.bin", b.Directories);
  EXPECT_EQ(first->FirmwareType, 1);
}

}  // namespace
}  // namespace tessera
