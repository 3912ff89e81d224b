#include "shell/imageinformation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "fixtures/loadsession.h"
#include "fixtures/pioneerimage.h"

namespace tessera {
namespace {

using fixtures::FixtureDirectory;

TEST(ImageInformation, TextAndGaugePosition) {
  struct Row {
    int64_t used;
    int64_t capacity;
    const char* separator;
    const char* text;
    int position;
  } rows[] = {
      {32, 64, ",", "32 / 64  (50,00%)", 50},
      {1, 8, ".", "1 / 8  (12.50%)", 12},  // a half goes to the even neighbour
      {3, 8, ".", "3 / 8  (37.50%)", 38},
      {1, 200, ".", "1 / 200  (0.50%)", 0},
      {5, 200, ".", "5 / 200  (2.50%)", 2},
      // A half hundredth of the text goes up.
      {1, 800, ",", "1 / 800  (0,13%)", 0},
      {1, 3, ",", "1 / 3  (33,33%)", 33},
      {2, 3, ",", "2 / 3  (66,67%)", 67},
      {0, 10, ",", "0 / 10  (0,00%)", 0},
      {10, 10, ",", "10 / 10  (100,00%)", 100},
      // More than the room: the text says so, the gauge stops full.
      {33, 32, ",", "33 / 32  (103,13%)", 100},
      // More than five digits before the point: exponent notation.
      {99999, 1, ",", "99999 / 1  (9,9999E+06%)", 100},
      {123456789, 1, ".", "123456789 / 1  (1.2346E+10%)", 100},
      // No room known: no share, no division.
      {5, 0, ",", "5 / ???", 0},
      {0, 0, ",", "0 / ???", 0},
  };
  for (const Row& r : rows) {
    UsageFigure f{r.used, r.capacity};
    EXPECT_EQ(f.Position(), r.position) << r.text;
    EXPECT_EQ(f.Text(r.separator), r.text);
  }
}

// A type-1 image with these directories, loaded as the main window loads it.
struct Loaded {
  explicit Loaded(fixtures::PioneerImageOptions o) {
    image = fixtures::BuildPioneerImage(o);
    fw = session.Open(o.Type, image.Bytes);
  }
  fixtures::LoadSession session;
  fixtures::PioneerImage image;
  std::unique_ptr<TFirmware> fw;
};

// The data the directories take: each directory's stored bytes rounded up to 4.
int64_t AlignedData(const std::vector<FixtureDirectory>& dirs) {
  int64_t total = 0;
  for (const FixtureDirectory& d : dirs) {
    int64_t sum = 0;
    for (const auto& f : d.Files) sum += static_cast<int64_t>(f.Data.size());
    total += (sum + 3) / 4 * 4;
  }
  return total;
}

TEST(ImageInformation, APioneerImageFromItsLayout) {
  fixtures::PioneerImageOptions o;
  o.Type = 1;
  std::vector<int> counts(32, 0);
  counts[0] = 3;
  counts[5] = 2;
  o.Directories = fixtures::SampleDirectories(1, counts);
  o.SpareSlots = 32;
  Loaded l(o);
  ASSERT_TRUE(l.fw->Loaded);

  const ImageInformation info = ComputeImageInformation(*l.fw);
  EXPECT_EQ(info.Directories.Text(","), "32 / 64  (50,00%)");
  EXPECT_EQ(info.Directories.Position(), 50);
  // This type keeps no limit of files of its own.
  EXPECT_EQ(info.Files.Text(","), "5 / ???");
  EXPECT_EQ(info.Files.Position(), 0);
  EXPECT_EQ(info.Space.Used, AlignedData(o.Directories));
  EXPECT_EQ(info.Space.Capacity, int64_t{l.image.RootTable} - l.image.Section1Start +
                                     (int64_t{l.image.Section2End} - l.image.Section2Start));
}

TEST(ImageInformation, AnEmptyAndAFullImage) {
  // Directories without files: the layout wants a file in the first one, which then goes.
  fixtures::PioneerImageOptions empty;
  empty.Type = 1;
  empty.Directories = fixtures::SampleDirectories(1, {1, 0, 0});
  empty.SpareSlots = 1;
  Loaded e(empty);
  ASSERT_TRUE(e.fw->Loaded);
  DeleteNode(e.session.tree.GetFirstNode()->Child(0)->Child(0));
  const ImageInformation ei = ComputeImageInformation(*e.fw);
  EXPECT_EQ(ei.Files.Text(","), "0 / ???");
  EXPECT_EQ(ei.Space.Used, 0);
  ASSERT_TRUE(ei.Space.Known());
  EXPECT_EQ(ei.Space.Position(), 0);
  EXPECT_EQ(ei.Space.Text(","), "0 / " + std::to_string(ei.Space.Capacity) + "  (0,00%)");
  EXPECT_EQ(ei.Directories.Text(","), "3 / 4  (75,00%)");

  // Data right up to the root table, and no second section.
  fixtures::PioneerImageOptions full;
  full.Type = 1;
  full.Directories = fixtures::SampleDirectories(1, {4, 3});
  full.Section1Start = 0x100;
  full.RootTable = static_cast<uint32_t>(0x100 + AlignedData(full.Directories));
  Loaded f(full);
  ASSERT_TRUE(f.fw->Loaded);
  ASSERT_EQ(f.image.Section2Start, f.image.Section2End);
  const ImageInformation fi = ComputeImageInformation(*f.fw);
  const std::string room = std::to_string(AlignedData(full.Directories));
  EXPECT_EQ(fi.Space.Text(","), room + " / " + room + "  (100,00%)");
  EXPECT_EQ(fi.Space.Position(), 100);

  // One file more than the room: what no longer fits counts its file entry too.
  TTreeNode* dir = f.session.tree.GetFirstNode()->Child(1);
  const std::vector<uint8_t> extra(8, 0x11);
  AddNode(extra.data(), 8, "MORE.da0", dir, f.session.tree, NodeKind::File);
  const ImageInformation over = ComputeImageInformation(*f.fw);
  EXPECT_EQ(over.Space.Used, AlignedData(full.Directories) + 8 + 20 * (3 + 1));
  EXPECT_EQ(over.Space.Position(), 100);
}

// A firmware object of a type with layout fields set by hand, over a tree built by hand.
struct Fields {
  explicit Fields(int type) : app(prompt), fw("x", 0, tree, app) {
    fw.FirmwareType = static_cast<uint8_t>(type);
    fw.Loaded = true;
    fw.Section1Start = 0x1000;
    fw.Section1End = 0x8000;
    fw.RootTable = 0x9000;
    fw.FirstFileTable = 0x9100;
    fw.AddrTable = 0x9600;
    fw.Section2Start = 0x20000;
    fw.Section2End = 0x30000;
    fw.DirSlots = 8;
    TTreeNode* root = AddNode(nullptr, 0, "img", nullptr, tree, NodeKind::Root);
    TTreeNode* a = AddNode(nullptr, 0, "A", root, tree, NodeKind::Directory);
    TTreeNode* b = AddNode(nullptr, 0, "B", root, tree, NodeKind::Directory);
    const std::vector<uint8_t> bytes(8, 0x22);
    AddNode(bytes.data(), 5, "A1.da0", a, tree, NodeKind::File);
    AddNode(bytes.data(), 8, "A2.da0", a, tree, NodeKind::File);
    AddNode(bytes.data(), 3, "B1.da0", b, tree, NodeKind::File);
  }
  ScriptedPrompt prompt;
  FormatContext app;
  TNodeTree tree;
  TFirmware fw;
};

TEST(ImageInformation, RulesOfEachImageType) {
  // With the fields above: the data of A is 13 bytes (16 rounded to 4, 14 to 2), of B 3 (4);
  // three files; all of them within the first section's room.
  constexpr int64_t kData4 = 20;
  constexpr int64_t kData2 = 18;
  constexpr int64_t kFirstAndSecond = 0x8000 + 0x10000;  // root table and second section
  constexpr int64_t kToSecondEnd = 0x30000 - 0x1000;
  constexpr int64_t kToRoot = 0x8000;
  constexpr int64_t kTables = 0x500 / 20;
  struct Row {
    int type;
    int64_t files;  // 0: no limit of files
    int64_t used;
    int64_t room;
  } rows[] = {
      {1, 0, kData4, kFirstAndSecond},
      {2, 0, kData4, kFirstAndSecond},
      {3, 0, kData4, kFirstAndSecond},
      {10, 0, kData4, kFirstAndSecond},
      {16, 0, kData4, kFirstAndSecond},
      {20, 0, kData4, kFirstAndSecond},
      {23, 0, kData4, kFirstAndSecond},
      {29, 0, kData4, kFirstAndSecond},
      {30, 0, kData4, kFirstAndSecond},
      {12, 0, kData4 + 60, kFirstAndSecond},
      {27, 0, kData4 + 60, kFirstAndSecond},
      {31, 0, kData4 + 60, kFirstAndSecond},
      {5, 0, kData4 + 60, kToSecondEnd},
      {6, 0, kData4 + 60, kToSecondEnd},
      {9, 0, kData4 + 60, kToSecondEnd},
      {21, 0, kData4 + 60, kToSecondEnd},
      {22, 0, kData4, kFirstAndSecond},
      {7, kTables, kData4, kToRoot},
      {8, kTables, kData4, kToRoot},
      {11, kTables, kData4, kToRoot},
      {13, kTables, kData4, kToRoot},
      {25, kTables, kData4, kToRoot},
      {26, kTables, kData4, kToRoot},
      {28, kTables, kData4, kToRoot},
      {24, (0x30000 - 0x9100) / 20, kData2, kToRoot},
  };
  for (const Row& r : rows) {
    Fields s(r.type);
    const ImageInformation info = ComputeImageInformation(s.fw);
    EXPECT_EQ(info.Directories.Text("."), "2 / 8  (25.00%)") << "type " << r.type;
    EXPECT_EQ(info.Files.Used, 3) << "type " << r.type;
    EXPECT_EQ(info.Files.Capacity, r.files) << "type " << r.type;
    EXPECT_EQ(info.Space.Used, r.used) << "type " << r.type;
    EXPECT_EQ(info.Space.Capacity, r.room) << "type " << r.type;
    EXPECT_EQ(s.fw.Section2Start, 0x20000u) << "type " << r.type;
  }

  // Type 19: its second data area begins where the file tables end, and the window keeps that.
  Fields s19(19);
  const ImageInformation i19 = ComputeImageInformation(s19.fw);
  EXPECT_EQ(s19.fw.Section2Start, 0x9100u + 3 * 20);
  EXPECT_EQ(i19.Space.Capacity, (0x8000 - 0x1000) + (0x30000 - (0x9100 + 3 * 20)));
  EXPECT_EQ(i19.Space.Used, kData4);

  // Fields that leave a negative room give no capacity rather than one that wrapped around.
  Fields odd(1);
  odd.fw.RootTable = 0x800;
  const ImageInformation io = ComputeImageInformation(odd.fw);
  // Nothing fits a first section that ends before it begins: every file counts its entry.
  EXPECT_EQ(io.Space.Text(","), "80 / ???");
  EXPECT_EQ(io.Space.Position(), 0);
  Fields noTables(7);
  noTables.fw.AddrTable = 0x9000;
  EXPECT_EQ(ComputeImageInformation(noTables.fw).Files.Text(","), "3 / ???");
}

std::string Numbered(const char* prefix, size_t n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

// A patch with the given sections, each holding directories (and a code section its code file).
struct Patch {
  Patch(int type, const std::vector<int>& directories, bool codeFirst)
      : app(prompt), fw("x", 0, tree, app) {
    fw.FirmwareType = static_cast<uint8_t>(type);
    fw.IsPatch = true;
    fw.DirSlots = 7;
    TTreeNode* root = AddNode(nullptr, 0, "patch.rsc", nullptr, tree, NodeKind::Root);
    const std::vector<uint8_t> bytes(100, 0x33);
    for (size_t s = 0; s < directories.size(); ++s) {
      TTreeNode* section = AddNode(nullptr, 0, Numbered("S", s), root, tree, NodeKind::Section);
      if (s == 0 && codeFirst) {
        AddNode(bytes.data(), 100, "canal_p.rcu", section, tree, NodeKind::File);
      }
      for (int d = 0; d < directories[s]; ++d) {
        TTreeNode* dir = AddNode(nullptr, 0, Numbered("D", static_cast<size_t>(d)), section, tree,
                                 NodeKind::Directory);
        AddNode(bytes.data(), 10, "F.da0", dir, tree, NodeKind::File);
      }
    }
  }
  ScriptedPrompt prompt;
  FormatContext app;
  TNodeTree tree;
  TFirmware fw;
};

TEST(ImageInformation, APatchCountsTheDirectoriesOfItsSections) {
  // Three sections, the first the receiver's code: its entries are no directories.
  Patch p(4, {2, 2, 3}, true);
  const ImageInformation info = ComputeImageInformation(p.fw);
  EXPECT_EQ(info.Directories.Text(","), "5 / 48  (10,42%)");
  EXPECT_EQ(info.Directories.Position(), 10);
  EXPECT_EQ(p.fw.DirSlots, 48u);
  EXPECT_EQ(info.Space.Capacity, 3 * 65536);
  EXPECT_EQ(info.Space.Used, TotalUsedSpace(p.tree));
  EXPECT_EQ(info.Files.Text(","), std::to_string(CountFiles(p.tree.GetFirstNode())) + " / ???");

  // A Philips patch always has room for seven sections.
  Patch philips(14, {1}, false);
  EXPECT_EQ(ComputeImageInformation(philips.fw).Space.Capacity, 0x70000);

  // Without sections there is no room at all: nothing is divided by it.
  Patch none(17, {}, false);
  const ImageInformation ni = ComputeImageInformation(none.fw);
  EXPECT_EQ(none.fw.DirSlots, 0u);
  EXPECT_EQ(ni.Directories.Text(","), "0 / ???");
  EXPECT_EQ(ni.Space.Text(","), "0 / ???");
  EXPECT_EQ(ni.Space.Position(), 0);
}

}  // namespace
}  // namespace tessera
