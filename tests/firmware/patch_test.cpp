// Patch files: the size rules, the kinds of section, the code file's length, the record files of
// the Strong patches, the section numbers, the layout of a section laid anew, and the bytes a save
// keeps.

#include "firmware/patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/externaltool.h"
#include "fixtures/loadsession.h"
#include "fixtures/patchfile.h"
#include "fixtures/plaintree.h"
#include "fixtures/tempdir.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using fixtures::PatchFileOptions;
using fixtures::PatchSection;
using fixtures::PlainNode;

// Adding the number to the seed gives sections of one patch different seeds even when their counts
// are equal, so a test can tell when one section's files turn up in another.
PatchSection Dirs(int type, int number, const std::vector<int>& counts, uint32_t seed = 3) {
  return fixtures::DirectorySection(type, number, counts, seed + static_cast<uint32_t>(number));
}

using fixtures::CodeSection;
using fixtures::RawSection;

// The bytes climb from `first` and start over every 89 bytes, wrapping past 0xFF. Since 89 does
// not divide the 64 KB of a section, data moved by a whole section would not match itself.
std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i % 89);
  return v;
}

// Nothing is checked here: `at + n` must not exceed the size of `v`. Callers assert the size of a
// saved file before they cut pieces from it.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t at, size_t n) {
  return {v.begin() + static_cast<std::ptrdiff_t>(at),
          v.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

// Where two files first differ, for a failure message; empty when they are the same.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a == b) return {};
  // With both ends given, the search stops at the end of the shorter file. If one file is the
  // start of the other, the reported offset is therefore the shorter one's size.
  const auto d = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at " + std::to_string(d.first - a.begin());
}

// An opened patch with a place to save it.
struct Patch {
  // The file is built and its type noted before the body runs, and by then the session exists too,
  // so the open can use it. A refused patch still gives an object; tests check `fw->Loaded`
  // themselves.
  explicit Patch(const PatchFileOptions& o) : file(fixtures::BuildPatchFile(o)), type(o.Type) {
    fw = s.Open(type, file.Bytes);
  }
  // Takes the position under the root, not the section's number. In a patch of type 14
  // `Section(0)` is the section numbered 1.
  TTreeNode* Section(int i) const { return s.tree.GetFirstNode()->Child(i); }
  TTreeNode* At(const fixtures::NodePath& p) const { return fixtures::NodeAt(s.tree, p); }
  // Saves to a fresh target and returns its bytes; empty when the save failed.
  std::vector<uint8_t> Save() {
    // The counter gives each save its own file name, so bytes left by an earlier save cannot pass
    // for the result of a later one.
    const std::string target = dir.Path("saved" + std::to_string(saves++) + ".bin");
    // Messages from the open are dropped, so after a failed save the last message in the prompt
    // comes from that save.
    s.prompt.Messages.clear();
    // The answer must be queued before `Save` runs, because the save takes its target from the
    // prompt.
    s.prompt.SaveAnswers.push_back({true, target, 0, {}});
    if (!fw->Save()) return {};
    return testing::ReadWholeFile(target);
  }

  fixtures::PatchFile file;
  int type;
  fixtures::LoadSession s;
  // Declared after the session so that it is destroyed before it: the firmware is opened on the
  // session's tree and application state, which must outlive it.
  std::unique_ptr<TFirmware> fw;
  testing::TempDir dir{"patch"};
  int saves = 0;
};

TEST(PatchFiles, SizeRulesAndTheirMessages) {
  // The expected texts are in a single-byte encoding, one byte for each accented letter, and are
  // compared byte for byte. Writing them as UTF-8 would break the comparison.
  const std::string multiple =
      "\xA1 El fichero no tiene la longitud adecuada !\r\nLa longitud tiene que ser m\xFAltiplo de "
      "64Kb\r\ny tener un tama\xF1o m\xE1ximo de 512Kb.";
  const std::string length = "\xA1 El fichero no tiene la longitud adecuada !";
  struct Row {
    int Type;
    size_t Size;
    const std::string* Refusal;  // null: opens
    int Sections;
  };
  // Type 4 takes whole multiples of 64 KB from 0x10000 to 0x80000: 0x18000 is one and a half
  // blocks and 0x90000 is 576 KB. At 0x80000 there are eight blocks but seven sections. Type 14
  // opens at 0x200000 and is refused 64 KB to either side. The type 17 row is one byte above 16
  // MB.
  const Row rows[] = {
      {4, 0x90000, &multiple, 0},  {4, 0x80000, nullptr, 7},   {4, 0x30000, nullptr, 3},
      {4, 0x10000, nullptr, 1},    {4, 0, &multiple, 0},       {4, 0x18000, &multiple, 0},
      {15, 0x90000, &multiple, 0}, {15, 0x20000, nullptr, 2},  {14, 0x200000, nullptr, 7},
      {14, 0x1F0000, &length, 0},  {14, 0x210000, &length, 0}, {17, 0x1000001, &length, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << row.Type << " size " << row.Size);
    fixtures::LoadSession s;
    // A file of nothing but 0xFF holds no directories or code, so the outcome of each row rests on
    // its size alone.
    const auto fw = s.Open(row.Type, std::vector<uint8_t>(row.Size, 0xFF));
    if (row.Refusal != nullptr) {
      EXPECT_FALSE(fw->Loaded);
      // Asserted, not just expected, because the next line reads the first message and would run
      // past an empty list.
      ASSERT_EQ(s.prompt.Messages.size(), 1u);
      EXPECT_EQ(s.prompt.Messages[0].Text, *row.Refusal);
      EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
      continue;
    }
    ASSERT_TRUE(fw->Loaded);
    EXPECT_TRUE(s.prompt.Messages.empty());
    const TTreeNode* root = s.tree.GetFirstNode();
    ASSERT_EQ(root->Count(), row.Sections);
    // Type 14 numbers its sections from 1, as its first 64 KB is no section; the other types in
    // the table that open start at 0.
    const int first = row.Type == 14 ? 1 : 0;
    for (int i = 0; i < root->Count(); ++i) {
      EXPECT_EQ(root->Child(i)->Kind(), NodeKind::Section);
      EXPECT_EQ(root->Child(i)->Data().Section, first + i);
      EXPECT_EQ(root->Child(i)->Text(), fixtures::SectionCaptionText(first + i));
    }
  }
}

TEST(PatchFiles, MissingFilesAndRecordFilesWithoutTheirBlocks) {
  fixtures::LoadSession s;
  TFirmware missing("/nonexistent/patch.rsc", 4, s.tree, s.app);
  EXPECT_FALSE(missing.Loaded);
  EXPECT_TRUE(s.RefusedWith(3));
  // An empty file, one shorter than the 8-byte header of a record, and two complete records of 8 +
  // 0x10000 bytes. All three end in message 229, so even the empty file is refused for its lack of
  // blocks and not for its length.
  for (const size_t size : {size_t{0}, size_t{7}, size_t{0x10008 * 2}}) {
    fixtures::LoadSession r;
    // Records, but of other blocks (or none at all).
    std::vector<uint8_t> bytes(size, 0x11);
    const auto fw = r.Open(17, bytes);
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(r.RefusedWith(229)) << size;
    EXPECT_TRUE(r.tree.Empty());
  }
}

TEST(PatchFiles, KindsOfSection) {
  struct Row {
    const char* Name;
    std::function<std::vector<uint8_t>()> Bytes;
    bool Dir;
    bool Code;
  };
  // Builds 64 KB of one fill byte and lays the texts over it in the order given, so a later text
  // wins where two overlap. A text must end inside the section.
  const auto section = [](uint8_t fill, std::vector<std::pair<size_t, std::string>> texts) {
    std::vector<uint8_t> s(0x10000, fill);
    for (const auto& [at, text] : texts) std::copy(text.begin(), text.end(), s.begin() + at);
    return s;
  };
  // Built by count, because a string made from the literal "\0" would be empty and put no zero
  // byte into the section.
  const std::string nul(1, '\0');
  const Row rows[] = {
      {"an offset list",
       [&] {
         // The length is passed so that the zero byte is kept. The two bytes read as the
         // little-endian word 32, the offset of the first record; the zeros behind it end the
         // list.
         return section(0, {{0, std::string("\x20\x00", 2)}});
       },
       true, false},
      {"all 0xFF", [&] { return section(0xFF, {}); }, false, false},
      {"all 0", [&] { return section(0, {}); }, false, false},
      {"ucr at 0",
       [&] {
         return section(0, {{0, "ucr"}});
       },
       false, true},
      {"ucr at 250",
       [&] {
         return section(0x41, {{250, "ucr"}});
       },
       false, true},
      {"ucr from 255 on",
       [&] {
         // The start of the text decides: it begins at 255 and runs on to 257, yet still marks
         // code. One byte further on, in the next row, it no longer does.
         return section(0x41, {{255, "ucr"}});
       },
       false, true},
      {"ucr at 256",
       [&] {
         // Out of reach of the code test, the text no longer rules out directories either, and the
         // section counts as a directory section.
         return section(0x41, {{256, "ucr"}});
       },
       true, false},
      {"ucr behind a zero byte",
       [&] {
         // The zero byte at 100 ends the search for code before it gets to 200. The text still
         // keeps the section from being taken for directories, so it is neither kind.
         return section(0x41, {{100, nul}, {200, "ucr"}});
       },
       false, false},
      {"UCR",
       [&] {
         // Capitals do not mark code, but they do rule out directories. Compare the row with the
         // text at 256, where the same fill makes a directory section.
         return section(0x41, {{40, "UCR"}});
       },
       false, false},
      {"a record named with ucr",
       [&] {
         // The same offset list as in the first row. The name at 32 alone turns a directory
         // section into one of neither kind, and the zero byte at 1 keeps it from being code.
         return section(0, {{0, std::string("\x20\x00", 2)}, {32, "ucrdir"}});
       },
       false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::vector<uint8_t> bytes = row.Bytes();
    const ByteView view(bytes.data(), bytes.size());
    EXPECT_EQ(IsDirSection(view), row.Dir);
    EXPECT_EQ(IsCodeSection(view), row.Code);
  }
}

TEST(PatchFiles, SectionsOfNeitherKindShowEmpty) {
  std::vector<uint8_t> ucr(64, 0x42);
  std::copy_n("UCR", 3, ucr.begin() + 10);
  Patch p({.Type = 4,
           .Sections = {RawSection(0, {}, 0xFF), RawSection(1, ucr, 0x00), RawSection(2, {}, 0x00),
                        Dirs(4, 3, {1})}});
  ASSERT_TRUE(p.fw->Loaded);
  // The sections still get their nodes, so positions under the root match the section numbers
  // here, but nothing is listed below them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Section(i)->Count(), 0) << i;
  EXPECT_EQ(p.Section(3)->Count(), 1);
}

TEST(PatchFiles, CodeFileEndsWithItsNameInsideTheSection) {
  std::vector<uint8_t> ended(0x10000, 0x61);
  std::copy_n("ucr", 3, ended.begin());
  // Ten bytes are the nine letters and the literal's closing zero. The code file runs through that
  // zero: 0x1234 + 10 = 0x123E.
  std::copy_n("patch.dbg", 10, ended.begin() + 0x1234);
  std::vector<uint8_t> whole(0x10000, 0x61);
  std::copy_n("ucr", 3, whole.begin());
  // The name at the very end of the file, its zero byte beyond it.
  std::vector<uint8_t> atEnd = whole;
  // Nine bytes, without the zero. Since the closing zero is not inside the file, the name does not
  // count and the length stays the whole 0x10000.
  std::copy_n("patch.dbg", 9, atEnd.end() - 9);
  std::vector<uint8_t> nextHasName(0x10000, 0xFF);
  // A search that ran past the first section would find this name and give a length of 0x10000 +
  // 110 = 0x1006E; the test wants it to stop at 0x10000.
  std::copy_n("patch.dbg", 10, nextHasName.begin() + 100);
  struct Row {
    const char* Name;
    std::vector<PatchSection> Sections;
    int32_t Length;
  };
  const Row rows[] = {
      {"name at 0x1234", {RawSection(0, ended, 0)}, 0x123E},
      {"no name", {RawSection(0, whole, 0)}, 0x10000},
      {"a name in the next section",
       {RawSection(0, whole, 0), RawSection(1, nextHasName, 0xFF)},
       0x10000},
      {"the name as the file's last bytes", {RawSection(0, atEnd, 0)}, 0x10000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Patch p({.Type = 4, .Sections = row.Sections});
    ASSERT_TRUE(p.fw->Loaded);
    ASSERT_EQ(p.Section(0)->Count(), 1);
    const TTreeNode* code = p.Section(0)->Child(0);
    EXPECT_EQ(code->Text(), "CANAL_P.RCU");
    EXPECT_EQ(code->Data().Size, row.Length);
    EXPECT_EQ(code->Data().Data, Slice(row.Sections[0].Bytes, 0, size_t(row.Length)));
  }
}

TEST(PatchFiles, SixteenBitReadersTakeTheLowHalvesOnly) {
  for (int type : {15, 17, 18}) {
    SCOPED_TRACE(type);
    PatchSection s = Dirs(type, 0, {2, 3});
    s.HighHalves = true;
    Patch p({.Type = type, .Sections = {s}});
    ASSERT_TRUE(p.fw->Loaded);
    // The builder's own tree is the yardstick: with the flag set, names, structure and data must
    // still come out as it laid them.
    EXPECT_EQ(fixtures::TreeDifference(p.file.Tree, fixtures::PlainFromTree(p.s.tree)), "");
  }
}

TEST(PatchFiles, RecordsInAnyOrderTheFirstOfABlockCounting) {
  for (int type : {17, 18}) {
    SCOPED_TRACE(type);
    // Block 3 is listed twice in the record order and block 2 not at all. The record at the extra
    // address must add no section.
    PatchFileOptions o{.Type = type,
                       .Sections = {Dirs(type, 0, {1}), Dirs(type, 1, {2}), Dirs(type, 3, {1}),
                                    Dirs(type, 4, {1}), Dirs(type, 5, {1}), Dirs(type, 6, {2})},
                       .RecordOrder = {6, 3, 0, 1, 3, 5, 4},
                       .OtherRecordAddresses = {fixtures::PatchBlockBase(type) + 0x20070000u}};
    fixtures::PatchFile f = fixtures::BuildPatchFile(o);
    // The second record of block 3 holds other bytes: the first one counts.
    const size_t second = (1 + 4) * 0x10008 + 8;
    // The damage covers the start of the block, where its offset list lies, so reading this record
    // in place of the first would show up in the tree.
    std::fill_n(f.Bytes.begin() + static_cast<std::ptrdiff_t>(second), 0x100, uint8_t{0x77});
    fixtures::LoadSession s;
    const auto fw = s.Open(type, f.Bytes);
    ASSERT_TRUE(fw->Loaded);
    EXPECT_EQ(fixtures::TreeDifference(f.Tree, fixtures::PlainFromTree(s.tree)), "");
    const TTreeNode* root = s.tree.GetFirstNode();
    ASSERT_EQ(root->Count(), 6);
    // The tree lists sections by number, whatever the order of the records. With block 2 absent,
    // the third child is section 3.
    EXPECT_EQ(root->Child(2)->Data().Section, 3);
    EXPECT_EQ(root->Child(2)->Text(), "Secci\xF3n-03");
  }
}

TEST(PatchFiles, ARecordCutShortGivesTheBytesItHas) {
  // Two records; the second loses 0x11 bytes of its filler (and then all but its first 0x100).
  for (const uint32_t cut : {0x11u, 0x10008u - 8 - 0x100}) {
    SCOPED_TRACE(cut);
    PatchSection last = Dirs(17, 1, {1});
    // At 40 bytes the file, its record and the offset list fit into the first 0x100 bytes of the
    // block, which is what the longer cut leaves. The full tree can then be expected after both
    // cuts.
    last.Directories[0].Files[0].Data.resize(40);
    Patch p({.Type = 17, .Sections = {Dirs(17, 0, {2}), last}, .CutTail = cut});
    ASSERT_TRUE(p.fw->Loaded);
    EXPECT_EQ(fixtures::TreeDifference(p.file.Tree, fixtures::PlainFromTree(p.s.tree)), "");
  }
}

TEST(PatchFiles, SectionsOverlappingThemselvesAreRefused) {
  // One record listed sixteen times: its files would take sixteen times its room.
  PatchSection s = Dirs(4, 0, {1});
  // Sixteen times 0x2000 bytes is 128 KB, twice what a section holds.
  s.Directories[0].Files[0].Data.assign(0x2000, 0x90);
  fixtures::PatchFile f = fixtures::BuildPatchFile({.Type = 4, .Sections = {s}});
  // Fills words 1 to 15 of the list, so that it takes up bytes 0 to 31 and each entry points at
  // the one record right behind it, at 32.
  for (int d = 1; d < 16; ++d) WriteLE(&f.Bytes[2 * static_cast<size_t>(d)], 32, 2);
  fixtures::LoadSession session;
  const auto fw = session.Open(4, f.Bytes);
  EXPECT_FALSE(fw->Loaded);
  EXPECT_TRUE(session.RefusedWith(4));
}

TEST(PatchFiles, ASectionLaidAnewIsLaidAsTheReceiversLayIt) {
  // Opened with one tree, edited into another, saved: the edited sections come out as the
  // fixture builder lays the other tree, the others as they were.
  for (int type : {4, 14, 15, 17}) {
    SCOPED_TRACE(type);
    const int first = type == 14 ? 1 : 0;
    PatchSection before = Dirs(type, first, {2, 3});
    PatchSection after = before;
    // `after` is the description of what the edits below must lead to. This erasure matches the
    // `DeleteNode` call on file 0 of directory 1, and the two must be changed together.
    after.Directories[1].Files.erase(after.Directories[1].Files.begin());
    after.Directories.push_back({"NEW", {{"A.da0", Bytes(5, 1)}, {"B.da0", Bytes(6, 9)}}, false});
    PatchSection code = CodeSection(first + 1, fixtures::SampleCodeFile(300));
    PatchSection code2 = CodeSection(first + 1, fixtures::SampleCodeFile(700, 4));
    Patch p({.Type = type, .Sections = {before, code, Dirs(type, first + 2, {1})}});
    ASSERT_TRUE(p.fw->Loaded);
    DeleteNode(p.At({0, 1, 0}));
    TTreeNode* dir = AddNode(nullptr, 0, "NEW", p.Section(0), p.s.tree, NodeKind::Directory);
    // Index 2 is the directory "NEW", pushed behind the two that `before` had. Adding the files in
    // the same order matters, since the saved bytes are compared whole.
    for (const fixtures::FixtureFile& f : after.Directories[2].Files) {
      AddNode(f.Data.data(), static_cast<int32_t>(f.Data.size()), f.Name, dir, p.s.tree,
              NodeKind::File);
    }
    SetNodeBytes(p.At({1, 0}), code2.Bytes.data(), static_cast<int32_t>(code2.Bytes.size()));
    const std::vector<uint8_t> saved = p.Save();
    ASSERT_FALSE(saved.empty()) << p.s.prompt.Messages.back().Text;
    const fixtures::PatchFile expected = fixtures::BuildPatchFile(
        {.Type = type, .Sections = {after, code2, Dirs(type, first + 2, {1})}});
    EXPECT_EQ(Difference(saved, expected.Bytes), "");
    // The record of "NEW": files of 5 and 6 bytes give a size word of 56 and a length of 68.
    const size_t section = fixtures::SectionOffset(type, first);
    // Types 15 and 17 store the words of a section with the high byte first, types 4 and 14 with
    // the low byte first.
    const bool big = type != 4 && type != 14;
    const auto word = [&](size_t at) {
      return big ? ReadBE(&saved[section + at], 2) : ReadLE(&saved[section + at], 2);
    };
    // Offsets are two bytes each, so the third directory's entry is at byte 4. It is relative to
    // the start of the section.
    const uint32_t record = word(4);
    EXPECT_EQ(word(record + 10), 56u);
    EXPECT_EQ(word(6), 0u);  // the list ends after three records
    // Begins at offset 67, the last byte of the 68-byte record, which is zero as well, and runs to
    // the end of the section: what the old layout had there must be gone.
    EXPECT_TRUE(std::all_of(saved.begin() + static_cast<std::ptrdiff_t>(section + record + 67),
                            saved.begin() + static_cast<std::ptrdiff_t>(section + 0x10000),
                            [](uint8_t b) { return b == 0; }));
  }
}

TEST(PatchFiles, SavesKeepWhatTheOpenDidNotRead) {
  std::vector<uint8_t> ucr(64, 0x42);
  std::copy_n("UCR", 3, ucr.begin() + 10);
  struct Row {
    int Type;
    uint32_t FileSize;
    std::vector<PatchSection> Sections;
    // The bytes that must come back as they were: [from, to) of the file.
    std::vector<std::pair<size_t, size_t>> Kept;
  };
  const std::vector<Row> rows = {
      // The eighth 64 KB of a 512 KB file, a section of 0xFF and one holding "UCR".
      {4,
       0x80000,
       {Dirs(4, 0, {2, 2}), RawSection(1, {}, 0xFF), RawSection(2, ucr, 0), Dirs(4, 3, {1}),
        Dirs(4, 4, {1}), Dirs(4, 5, {1}), Dirs(4, 6, {1})},
       {{0x10000, 0x30000}, {0x40000, 0x80000}}},
      {15,
       0x30000,
       {Dirs(15, 0, {2, 2}), RawSection(1, ucr, 0xFF), RawSection(2, {}, 0xFF)},
       {{0x10000, 0x30000}}},
      // The first 64 KB and everything from 512 KB on are no sections.
      {14,
       0,
       {Dirs(14, 1, {2, 2}), RawSection(2, {}, 0xFF), RawSection(3, ucr, 0), RawSection(4, {}, 0),
        RawSection(5, {}, 0xFF), RawSection(6, {}, 0xFF), RawSection(7, {}, 0xFF)},
       {{0, 0x10000}, {0x20000, 0x200000}}},
      // Every record but the first one's data: the other blocks, the duplicate and the headers.
      {17,
       0,
       {Dirs(17, 0, {2, 2}), RawSection(2, {}, 0xFF), RawSection(4, ucr, 0)},
       {{0, 8}, {0x10008, 3 * 0x10008}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Type);
    Patch p({.Type = row.Type, .FileSize = row.FileSize, .Sections = row.Sections});
    ASSERT_TRUE(p.fw->Loaded);
    // An edit in the first section, so that the save lays it anew.
    DeleteNode(p.At({0, 1, 0}));
    const std::vector<uint8_t> saved = p.Save();
    // Asserted before the comparison, because `Slice` would read past the end of a shorter file.
    ASSERT_EQ(saved.size(), p.file.Bytes.size());
    for (const auto& [from, to] : row.Kept) {
      EXPECT_EQ(Slice(saved, from, to - from), Slice(p.file.Bytes, from, to - from))
          << "from " << from;
    }
    const size_t first = fixtures::SectionOffset(row.Type, row.Sections[0].Number);
    // Without this check, a save that merely copied the opened file would pass the comparisons
    // above.
    EXPECT_NE(Slice(saved, first, 0x10000), Slice(p.file.Bytes, first, 0x10000));
  }
}

TEST(PatchFiles, ASectionEmptiedIsSavedAsZeros) {
  for (int type : {4, 15}) {
    SCOPED_TRACE(type);
    PatchSection padded = Dirs(type, 1, {2, 1});
    // The unused room of the section starts out as 0xFF, so zeros found there afterwards must have
    // been written by the save.
    padded.Fill = 0xFF;
    Patch p({.Type = type, .Sections = {Dirs(type, 0, {1}), padded}});
    while (p.Section(1)->HasChildren()) DeleteSubtree(p.Section(1)->GetFirstChild());
    const std::vector<uint8_t> saved = p.Save();
    ASSERT_EQ(saved.size(), 0x20000u);
    EXPECT_TRUE(
        std::all_of(saved.begin() + 0x10000, saved.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(Slice(saved, 0, 0x10000), Slice(p.file.Bytes, 0, 0x10000));
  }
}

TEST(PatchFiles, SectionsAreLaidByTheNumberTheyCarryWhateverTheirCaption) {
  // A language whose word for a section holds a "-": the sections keep their numbers.
  PatchFileOptions o{
      .Type = 18, .Sections = {Dirs(18, 1, {1}), Dirs(18, 5, {2})}, .RecordOrder = {5, 1}};
  const fixtures::PatchFile f = fixtures::BuildPatchFile(o);
  fixtures::LoadSession s;
  // Set before the open, as that is when the sections get their first captions.
  s.app.Messages.Set(32, "Sec-ci\xF3n");
  auto fw = s.Open(18, f.Bytes);
  ASSERT_TRUE(fw->Loaded);
  // Second in the tree although its record is first in the file, since the tree goes by number.
  TTreeNode* five = s.tree.GetFirstNode()->Child(1);
  EXPECT_EQ(five->Text(), "Sec-ci\xF3n-05");
  EXPECT_EQ(five->Data().Section, 5);
  // After a switch to another language the captions follow, the numbers stay.
  s.app.Messages.Set(32, "Section");
  CaptionSections(s.tree, s.app.Messages);
  EXPECT_EQ(five->Text(), "Section-05");
  const std::vector<uint8_t> data = Bytes(33, 0x81);
  AddNode(data.data(), 33, "ADDED.da0", five->Child(0), s.tree, NodeKind::File);
  testing::TempDir dir("patch_numbers");
  s.prompt.SaveAnswers.push_back({true, dir.Path("out.bin"), 0, {}});
  ASSERT_TRUE(fw->Save());
  // Block 5 stands first in the file and took the file; block 1 is as it was.
  const std::vector<uint8_t> saved = testing::ReadWholeFile(dir.Path("out.bin"));
  // The whole second record is compared, header included. If the number were read from the caption
  // at its first "-", the added file could miss block 5 or disturb this one.
  EXPECT_EQ(Slice(saved, 0x10008, 0x10008), Slice(f.Bytes, 0x10008, 0x10008));
  fixtures::LoadSession again;
  ASSERT_TRUE(again.Open(18, saved)->Loaded);
  // The saved file is opened in a fresh session, so the result comes from its bytes and not from
  // the edited tree: two files before, three now, the new one last.
  EXPECT_EQ(fixtures::NodeAt(again.tree, {1, 0})->Count(), 3);
  EXPECT_EQ(fixtures::NodeAt(again.tree, {1, 0, 2})->Text(), "ADDED.da0");
}

TEST(PatchFiles, ASaveThatCannotWriteSaysSoAndReportsFailure) {
  Patch p({.Type = 4, .Sections = {Dirs(4, 0, {2})}});
  // The directory "missing" is not created, so the target cannot be opened for writing although
  // the prompt accepted it.
  p.s.prompt.SaveAnswers.push_back({true, p.dir.Path("missing/out.rsc"), 0, {}});
  EXPECT_FALSE(p.fw->Save());
  ASSERT_EQ(p.s.prompt.Messages.size(), 1u);
  EXPECT_EQ(p.s.prompt.Messages[0].Text,
            "\xA1 El fichero no se ha podido guardar !\r\n" + p.dir.Path("missing/out.rsc"));
  EXPECT_FALSE(std::filesystem::exists(p.dir.Path("missing/out.rsc")));
}

TEST(PatchFiles, ACodeFileNamedInLowerCaseIsSavedAsTheCodeFile) {
  Patch p({.Type = 15, .Sections = {CodeSection(0, fixtures::SampleCodeFile(500))}});
  const std::vector<uint8_t> code = fixtures::SampleCodeFile(900, 2);
  // The old code file goes first, so that the section holds just the file named in lower case.
  DeleteNode(p.At({0, 0}));
  AddNode(code.data(), static_cast<int32_t>(code.size()), "canal_p.rcu", p.Section(0), p.s.tree,
          NodeKind::File);
  const std::vector<uint8_t> saved = p.Save();
  ASSERT_EQ(saved.size(), 0x10000u);
  // The code stands at the very start of the section, with no offset list or record before it.
  // Treated as an ordinary file, it would not begin at byte 0.
  EXPECT_EQ(Slice(saved, 0, code.size()), code);
}

}  // namespace
}  // namespace tessera
