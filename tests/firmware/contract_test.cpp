// The contract every receiver type that opens keeps, in each layout its images come in: a file
// built by our own fixture builder opens into the tree it was built from, saves byte for byte when
// nothing changed, and after each of the usual edits saves and reopens as edited.
//
// A family adds its types with rows in ContractCases(): a builder for each layout variant that
// gives the file, the tree it holds, a directory with at least two files for the edits, and where
// a new directory may go (nothing when the type allows none).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "firmware/families.h"
#include "firmware/firmware.h"
#include "fixtures/bigendianimage.h"
#include "fixtures/compactimage.h"
#include "fixtures/externaltool.h"
#include "fixtures/loadsession.h"
#include "fixtures/patchfile.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/plaintree.h"
#include "fixtures/sonyimage.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

using fixtures::AboveRoot;
using fixtures::NodePath;
using fixtures::PioneerImageOptions;
using fixtures::PlainNode;

struct ContractFixture {
  std::vector<uint8_t> Bytes;
  PlainNode Tree;
  NodePath EditDirectory;
  std::optional<NodePath> NewDirectoryParent;
};

struct ContractCase {
  int Type;
  std::string Variant;
  std::function<ContractFixture()> Build;
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.Type << c.Variant; }

std::vector<uint8_t> Pattern(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i % 97);
  return v;
}

// --- Pioneer family ----------------------------------------------------------------------------

// A Pioneer image with room for every edit: spare directory slots and free words after the address
// table for a new directory; where the edits stay in the first section, free entries before the
// address table and room below the root table; a second section with room to spare.
ContractCase PioneerCase(int type, const std::string& variant, AboveRoot second, bool markers) {
  return {type, variant, [=] {
            PioneerImageOptions o;
            o.Type = type;
            o.Directories = fixtures::SampleDirectories(type, {3, 2, 4}, 7u * type);
            o.Directories[0].MarkerAfter = markers;
            o.Directories[1].MarkerAfter = markers;
            o.SpareSlots = 2;
            o.FreeAddressWords = 2;
            o.Second = second;
            o.FirstSection2Directory = 1;
            const bool fixed = fixtures::IsFixedPioneerType(type);
            // A second section that holds directories from the start: the first section must be
            // full for them to stay there when saved unchanged.
            if (!fixed && second != AboveRoot::Directories) {
              o.SpareEntries = 5;
              o.RootTable = std::max<uint32_t>(fixtures::PioneerSearchStart(type), 0x4000);
            }
            if (fixed && second == AboveRoot::Directories) {
              // The fixed layout moves data to the second section only once the first is full:
              // here it holds directory 0 and nothing more.
              o.RootTable = 0xC0000;
              uint32_t data = 0;
              for (const fixtures::FixtureFile& f : o.Directories[0].Files) {
                data += static_cast<uint32_t>(f.Data.size());
              }
              o.Section1Start = o.RootTable - ((data + 3) & ~3u) - 0x10;
            }
            fixtures::PioneerImage img = fixtures::BuildPioneerImage(o);
            if (second == AboveRoot::Directories) {
              // Room behind the second section's tables.
              o.Section2Start = img.Section2Start;
              o.Section2Limit = img.Section2Start + 0x4000;
              img = fixtures::BuildPioneerImage(o);
            }
            return ContractFixture{fixtures::WithCrcBlockTable(img.Bytes, type),
                                   fixtures::PlainFromDirectories(o.Directories),
                                   {2},
                                   NodePath{}};
          }};
}

// --- Compact and module-flash images ----------------------------------------------------------

// A compact image with room for every edit: spare slots whose address words are free, free
// entries before the address table and room below the root table.
ContractCase CompactCase(int type, const std::string& variant, bool markers) {
  return {type, variant, [=] {
            fixtures::CompactImageOptions o;
            o.Type = type;
            o.Directories = fixtures::CompactDirectories({3, 2, 4}, 5u * type);
            o.Directories[0].MarkerAfter = markers;
            o.Directories[1].MarkerAfter = markers;
            o.SpareSlots = 2;
            o.SpareEntries = 5;
            const fixtures::CompactImage img = fixtures::BuildCompactImage(o);
            return ContractFixture{
                img.Bytes, fixtures::PlainFromDirectories(o.Directories), {2}, NodePath{}};
          }};
}

// A module-flash image with room behind the records for one more, a spare slot, and room in
// both sections; `split` directories lie in the first section. `ones`: fill words and free room
// of 0xFF, and bytes in the records' further 16 bytes.
ContractCase ModuleFlashCase(const std::string& variant, size_t split, bool ones) {
  return {19, variant, [=] {
            fixtures::ModuleFlashImageOptions o;
            o.Directories = fixtures::CompactDirectories({3, 2, 4}, 41);
            o.FirstSection2Directory = split;
            o.SpareSlots = 1;
            o.RecordGapWords = 12;
            if (ones) {
              o.FillByte = 0xFF;
              o.RecordTail = Pattern(16, 0x31);
            }
            // The first section is full when directories lie in the second.
            if (split != fixtures::kNoSection2Directory) o.Section1Room = 0;
            const fixtures::ModuleFlashImage img = fixtures::BuildModuleFlashImage(o);
            return ContractFixture{
                img.Bytes, fixtures::PlainFromDirectories(o.Directories), {2}, NodePath{}};
          }};
}

// --- Sony families -----------------------------------------------------------------------------

// A Sony image with spare slots, free address words, free entries and room below the root table;
// types 26 and 29 also cut into blocks by headers.
// With `second`, directories 1 and 2 lie in a second section above the root table (which
// stands at the type's search start), or a free run ends the image.
enum class SonySecond { None, Directories, FreeRun };

ContractCase SonyCase(int type, const std::string& variant, bool marker, uint32_t chunk,
                      SonySecond second = SonySecond::None) {
  return {type, variant, [=] {
            fixtures::SonyImageOptions o;
            o.Type = type;
            o.Directories = fixtures::SonyDirectories({3, 2, 4}, 5u * type);
            o.MarkerBeforeRecords = marker;
            o.Chunk = chunk;
            const uint32_t searchStart = type == 16 ? 0x100000 : type == 26 ? 0x190000 : 0x1A0000;
            if (second == SonySecond::Directories) {
              o.FirstSection2Directory = 1;
              o.Section2Start = searchStart + 0x8000;
              o.Section2Limit = o.Section2Start + 0x8000;
            } else if (second == SonySecond::FreeRun) {
              o.FreeTail = 0x14000;
            }
            const fixtures::SonyImage img = fixtures::BuildSonyImage(o);
            return ContractFixture{
                img.Bytes, fixtures::PlainFromDirectories(o.Directories), {2}, NodePath{}};
          }};
}

// --- Big-endian families ----------------------------------------------------------------------

// A big-endian image with room for every edit: spare directory slots and free address words for a
// new directory, free entries before a walked address table, and room behind the tables of the
// section that the edited directory (2) lies in. With section-2 directories the first section is
// full, so that they stay there when saved unchanged.
fixtures::BigEndianImageOptions BigEndianOptions(int type, AboveRoot second, bool markers) {
  fixtures::BigEndianImageOptions o;
  o.Type = type;
  o.Directories = fixtures::BootDirectories({3, 2, 4}, 5u * type);
  o.Directories[0].MarkerAfter = markers;
  o.Directories[1].MarkerAfter = markers;
  o.Second = second;
  o.SpareEntries = second == AboveRoot::Directories ? 0 : 5;
  if (second != AboveRoot::Nothing) o.Section1Fill = 8;
  if (type == 13 || type == 23) o.FreeRunLength = 0xA000;
  return o;
}

ContractCase BigEndianCase(int type, const std::string& variant, AboveRoot second, bool markers) {
  return {type, variant, [=] {
            const fixtures::BigEndianImageOptions o = BigEndianOptions(type, second, markers);
            return ContractFixture{fixtures::BuildBigEndianImage(o).Bytes,
                                   fixtures::PlainFromDirectories(o.Directories),
                                   {2},
                                   NodePath{}};
          }};
}

// A Strong record file around such an image, its records in the order given (every block in
// order when empty), with records of no block of the image.
ContractCase StrongCase(int type, const std::string& variant, AboveRoot second,
                        std::vector<uint32_t> blocks, std::vector<uint32_t> foreign) {
  return {type, variant, [=] {
            const fixtures::BigEndianImageOptions o = BigEndianOptions(type, second, false);
            const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(o);
            return ContractFixture{
                fixtures::BuildStrongRecordFile(type, img.Bytes, {blocks, foreign, 0}),
                fixtures::PlainFromDirectories(o.Directories),
                {2},
                NodePath{}};
          }};
}

// Every block in reverse order, block 3 twice and a record of no block in between.
std::vector<uint32_t> ShuffledBlocks(int type) {
  std::vector<uint32_t> blocks = fixtures::AllStrongBlocks(type);
  std::reverse(blocks.begin(), blocks.end());
  blocks.insert(blocks.begin() + 2, 3);
  blocks.push_back(3);
  return blocks;
}

std::vector<uint32_t> FirstRegionOnly(int type) {
  std::vector<uint32_t> blocks(fixtures::StrongRegion1Blocks(type));
  for (uint32_t b = 0; b < blocks.size(); ++b) blocks[b] = b;
  return blocks;
}

// --- Patch files ------------------------------------------------------------------------------

using fixtures::PatchSection;

PatchSection DirectorySection(int type, int number, const std::vector<int>& counts) {
  return fixtures::DirectorySection(type, number, counts, 31u * number + 5u * type);
}

PatchSection CodeSection(int number, size_t size) {
  return fixtures::CodeSection(number,
                               fixtures::SampleCodeFile(size, static_cast<uint32_t>(number)));
}

using fixtures::RawSection;

// Every kind of section of a patch: directories (the first with room for the edits, one padded
// with 0xFF and, where the loader reads 16-bit numbers, with junk in the high halves), code files
// ended by their name or filling the section, and sections the open leaves empty (all 0xFF, all 0,
// "UCR" among their first bytes).
std::vector<PatchSection> EverySectionKind(int type, int first, int count) {
  std::vector<PatchSection> all;
  all.push_back(DirectorySection(type, first, {3, 2, 4}));
  all.push_back(CodeSection(first + 1, 0x1234));
  all.push_back(RawSection(first + 2, {}, 0xFF));
  std::vector<uint8_t> ucr(40, 0x41);
  std::copy_n("UCR", 3, ucr.begin() + 20);
  all.push_back(RawSection(first + 3, ucr, 0x00));
  PatchSection padded = DirectorySection(type, first + 4, {1, 5});
  padded.Fill = 0xFF;
  padded.HighHalves = type == 15 || type >= 17;
  all.push_back(padded);
  all.push_back(RawSection(first + 5, {}, 0x00));
  std::vector<uint8_t> whole = fixtures::SampleCodeFile(0x10000, 9);
  whole.back() = 0x55;  // no "patch.dbg" and zero byte: the code file is the whole section
  all.push_back(fixtures::CodeSection(first + 6, whole));
  all.resize(static_cast<size_t>(count));
  return all;
}

ContractCase PatchCase(int type, const std::string& variant,
                       std::function<fixtures::PatchFileOptions()> options) {
  return {type, variant, [=] {
            const fixtures::PatchFile p = fixtures::BuildPatchFile(options());
            return ContractFixture{p.Bytes, p.Tree, {0, 1}, NodePath{0}};
          }};
}

void AddPatchCases(std::vector<ContractCase>& cases) {
  for (int type : {4, 15}) {
    cases.push_back(PatchCase(type, "ThreeSections", [type] {
      return fixtures::PatchFileOptions{.Type = type, .Sections = EverySectionKind(type, 0, 3)};
    }));
    // 512 KB: seven sections and 64 KB that are none.
    cases.push_back(PatchCase(type, "Full", [type] {
      return fixtures::PatchFileOptions{
          .Type = type, .FileSize = 0x80000, .Sections = EverySectionKind(type, 0, 7)};
    }));
  }
  cases.push_back(PatchCase(14, "Sections", [] {
    return fixtures::PatchFileOptions{.Type = 14, .Sections = EverySectionKind(14, 1, 7)};
  }));
  for (int type : {17, 18}) {
    cases.push_back(PatchCase(type, "InOrder", [type] {
      return fixtures::PatchFileOptions{.Type = type, .Sections = EverySectionKind(type, 0, 7)};
    }));
    // Records in another order, one block twice, one missing, records of other blocks, and the
    // last record cut short.
    cases.push_back(PatchCase(type, "Shuffled", [type] {
      std::vector<PatchSection> sections = EverySectionKind(type, 0, 6);
      return fixtures::PatchFileOptions{.Type = type,
                                        .Sections = sections,
                                        .RecordOrder = {3, 0, 5, 1, 3, 4},
                                        .OtherRecordAddresses = {0x12345678u, 0},
                                        .CutTail = 0x100};
    }));
  }
}

std::vector<ContractCase> ContractCases() {
  std::vector<ContractCase> cases;
  for (int type : {1, 2, 3, 10, 20, 22, 30}) {
    cases.push_back(PioneerCase(type, "Section1", AboveRoot::Nothing, false));
    cases.push_back(PioneerCase(type, "Section1Markers", AboveRoot::Nothing, true));
    cases.push_back(PioneerCase(type, "Section2", AboveRoot::Directories, false));
    cases.push_back(PioneerCase(type, "FreeRun", AboveRoot::FreeRun, true));
  }
  for (int type : {12, 27, 31}) {
    cases.push_back(PioneerCase(type, "TablesFirst", AboveRoot::Nothing, false));
    cases.push_back(PioneerCase(type, "Section2", AboveRoot::Directories, false));
  }
  for (int type : {7, 8, 11, 28}) {
    cases.push_back(CompactCase(type, "OneSection", false));
    cases.push_back(CompactCase(type, "Markers", true));
  }
  cases.push_back(ModuleFlashCase("Section1", fixtures::kNoSection2Directory, false));
  cases.push_back(ModuleFlashCase("TwoSections", 1, false));
  cases.push_back(ModuleFlashCase("FillAndTails", 2, true));
  cases.push_back(SonyCase(16, "Records4", false, 0));
  cases.push_back(SonyCase(16, "RecordsBehindMarker", true, 0));
  cases.push_back(SonyCase(16, "Section2", true, 0, SonySecond::Directories));
  cases.push_back(SonyCase(16, "FreeRun", false, 0, SonySecond::FreeRun));
  for (int type : {24, 25}) cases.push_back(SonyCase(type, "OneSection", false, 0));
  for (int type : {26, 29}) {
    cases.push_back(SonyCase(type, "Plain", false, 0));
    cases.push_back(SonyCase(type, "BlockHeaders", false, 0x40000));
    cases.push_back(SonyCase(type, "SmallBlocks", false, 0x7FF3));
    cases.push_back(SonyCase(type, "Section2", false, 0, SonySecond::Directories));
    cases.push_back(
        SonyCase(type, "Section2BlockHeaders", false, 0x30000, SonySecond::Directories));
    cases.push_back(SonyCase(type, "FreeRunBlockHeaders", false, 0x30000, SonySecond::FreeRun));
  }
  for (int type : {13, 23}) {
    cases.push_back(BigEndianCase(type, "Section1", AboveRoot::Nothing, false));
    cases.push_back(BigEndianCase(type, "Section1Markers", AboveRoot::Nothing, true));
    cases.push_back(BigEndianCase(type, "FreeRun", AboveRoot::FreeRun, true));
  }
  // The 9701s lays every directory into the first section; only the 9850 keeps a second one.
  cases.push_back(BigEndianCase(23, "Section2", AboveRoot::Directories, false));
  cases.push_back(BigEndianCase(9, "OneSection", AboveRoot::Nothing, false));
  for (int type : {5, 21, 6}) {
    cases.push_back(StrongCase(type, "RecordsInOrder", AboveRoot::Nothing, {}, {}));
    cases.push_back(StrongCase(type, "RecordsShuffled", AboveRoot::Nothing, ShuffledBlocks(type),
                               {0x12340000}));
  }
  cases.push_back(StrongCase(5, "WithoutSecondRegion", AboveRoot::Nothing, FirstRegionOnly(5), {}));
  cases.push_back(StrongCase(6, "Section2", AboveRoot::Directories, {}, {}));
  cases.push_back(StrongCase(6, "FreeRun", AboveRoot::FreeRun, ShuffledBlocks(6), {}));
  AddPatchCases(cases);
  return cases;
}

// --- The contract ------------------------------------------------------------------------------

// Opens the file and says what went wrong, if anything did.
::testing::AssertionResult Opens(fixtures::LoadSession& s, std::unique_ptr<TFirmware>& fw, int type,
                                 std::vector<uint8_t> bytes) {
  fw = s.Open(type, std::move(bytes));
  if (fw->Loaded && s.prompt.Messages.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "did not open: " << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
}

// Saves through the save dialog. Warnings with an OK button may come (the transfer length of a
// shorter image); an error box may not.
::testing::AssertionResult Saves(fixtures::LoadSession& s, TFirmware& fw, const std::string& path) {
  s.prompt.Messages.clear();
  s.prompt.SaveAnswers.push_back({true, path, 0, {}});
  const bool saved = fw.Save();
  for (const ScriptedPrompt::Shown& m : s.prompt.Messages) {
    if (m.Icon == MsgIcon::Error || m.Buttons != MsgButtons::Ok) {
      return ::testing::AssertionFailure() << "shown: " << m.Text;
    }
  }
  if (!saved) return ::testing::AssertionFailure() << "not saved";
  return ::testing::AssertionSuccess();
}

class Contract : public ::testing::TestWithParam<ContractCase> {
 protected:
  std::string Target() const { return dir_.Path("saved.bin"); }
  testing::TempDir dir_{"contract"};
};

TEST_P(Contract, OpensIntoTheTreeItWasBuiltFrom) {
  const ContractFixture f = GetParam().Build();
  fixtures::LoadSession s;
  std::unique_ptr<TFirmware> fw;
  ASSERT_TRUE(Opens(s, fw, GetParam().Type, f.Bytes));
  EXPECT_EQ(fixtures::TreeDifference(f.Tree, fixtures::PlainFromTree(s.tree)), "");
}

TEST_P(Contract, UnchangedSavesByteIdentical) {
  const ContractFixture f = GetParam().Build();
  fixtures::LoadSession s;
  std::unique_ptr<TFirmware> fw;
  ASSERT_TRUE(Opens(s, fw, GetParam().Type, f.Bytes));
  ASSERT_TRUE(Saves(s, *fw, Target()));
  const std::vector<uint8_t> saved = testing::ReadWholeFile(Target());
  ASSERT_EQ(saved.size(), f.Bytes.size());
  const auto differ = std::mismatch(saved.begin(), saved.end(), f.Bytes.begin());
  EXPECT_TRUE(differ.first == saved.end())
      << "the saved file differs from the one opened at " << differ.first - saved.begin();
}

struct Edit {
  const char* Name;
  std::function<void(TNodeTree&, PlainNode&, const ContractFixture&)> Apply;
  bool NeedsNewDirectory = false;
};

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"insert a file",
       [](TNodeTree& tree, PlainNode& model, const ContractFixture& f) {
         fixtures::InsertFile(tree, model, f.EditDirectory, "NEWFILE.da0", Pattern(77, 0x81));
       }},
      {"delete a file",
       [](TNodeTree& tree, PlainNode& model, const ContractFixture& f) {
         NodePath file = f.EditDirectory;
         file.push_back(0);
         fixtures::DeleteNodeAt(tree, model, file);
       }},
      {"grow a file",
       [](TNodeTree& tree, PlainNode& model, const ContractFixture& f) {
         NodePath file = f.EditDirectory;
         file.push_back(1);
         std::vector<uint8_t> bytes = fixtures::PlainAt(model, file).Data;
         const std::vector<uint8_t> more = Pattern(301, 0x90);
         bytes.insert(bytes.end(), more.begin(), more.end());
         fixtures::SetFileBytes(tree, model, file, bytes);
       }},
      {"add a directory",
       [](TNodeTree& tree, PlainNode& model, const ContractFixture& f) {
         const NodePath& parent = *f.NewDirectoryParent;
         fixtures::AddDirectory(tree, model, parent, "NEWDIR");
         NodePath dir = parent;
         dir.push_back(static_cast<int>(fixtures::PlainAt(model, parent).Children.size()) - 1);
         fixtures::InsertFile(tree, model, dir, "NEWDIRF.im0", Pattern(40, 0xA0));
       },
       true},
  };
  return edits;
}

TEST_P(Contract, EditsSaveAndReopenAsEdited) {
  const ContractFixture f = GetParam().Build();
  for (const Edit& edit : Edits()) {
    if (edit.NeedsNewDirectory && !f.NewDirectoryParent) continue;
    SCOPED_TRACE(edit.Name);
    fixtures::LoadSession s;
    std::unique_ptr<TFirmware> fw;
    ASSERT_TRUE(Opens(s, fw, GetParam().Type, f.Bytes));
    PlainNode expected = f.Tree;
    edit.Apply(s.tree, expected, f);
    ASSERT_TRUE(Saves(s, *fw, Target()));

    fixtures::LoadSession again;
    std::unique_ptr<TFirmware> reread;
    ASSERT_TRUE(Opens(again, reread, GetParam().Type, testing::ReadWholeFile(Target())));
    EXPECT_EQ(fixtures::TreeDifference(expected, fixtures::PlainFromTree(again.tree)), "");
    // The saved file keeps the length of the one opened.
    EXPECT_EQ(reread->FileSize, f.Bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTypeThatOpens, Contract, ::testing::ValuesIn(ContractCases()),
                         [](const auto& info) {
                           return "Type" + std::to_string(info.param.Type) + info.param.Variant;
                         });

TEST(ContractCases, CoverEveryTypeThatOpens) {
  std::set<int> covered;
  for (const ContractCase& c : ContractCases()) covered.insert(c.Type);
  for (const ReceiverType& t : ReceiverTypes()) {
    if (FamilyOf(t.Family).Load == nullptr) continue;
    EXPECT_TRUE(covered.count(t.Type)) << "type " << t.Type << " opens but has no contract case";
  }
}

}  // namespace
}  // namespace tessera
