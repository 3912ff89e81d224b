/*
 * Exercises moving files between a firmware tree and disk folders, with the user's answers
 * scripted in advance. A typical test builds a TreeSession and a TempDir, selects a node, queues
 * prompt answers, runs InsertFiles or ExtractNode through a TreeCommandContext, then checks the
 * tree, the disk, the messages and the counters. The selection decides where a command acts and
 * the answers are used up in order, so both must be set before the call. The last tests chain
 * whole commands: they fill an image or a patch, save it, reopen the saved bytes and compare the
 * trees.
 */
#include "shell/transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "firmware/pack.h"
#include "fixtures/patchfile.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/plaintree.h"
#include "fixtures/tempdir.h"
#include "fixtures/treesession.h"
#include "platform/files.h"
#include "shell/nodenames.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::SampleFileBytes;
using fixtures::TreeSession;
using testing::TempDir;

// These three index the application's message table, so the tests compare with the text loaded
// there instead of repeating it.
constexpr int kMsgCannotOpen = 3;
constexpr int kMsgNoRoom = 7;
constexpr int kMsgNodeInUse = 11;

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

void WriteDisk(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  dir.Write(name, AsText(bytes));
}

// Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 1/200
// is 0.5 and gives 0. A total of zero counts as finished, so 0/0 gives 100 and there is no
// division by zero.
TEST(Progress, PercentRoundsHalvesToEven) {
  const struct {
    int64_t Count, Total;
    int Percent;
  } kRows[] = {{0, 5, 0},  {1, 8, 12},  {3, 8, 38},  {5, 8, 62},  {1, 3, 33},
               {2, 3, 67}, {1, 200, 0}, {3, 200, 2}, {5, 5, 100}, {0, 0, 100}};
  for (const auto& r : kRows) {
    EXPECT_EQ(ProgressPercent(r.Count, r.Total), r.Percent) << r.Count << "/" << r.Total;
  }
  MessageTable m;
  m.LoadBuiltins();
  EXPECT_EQ(ProgressText(m, 25, 3, 8), "Guardando archivos... 38%");
}

// The second argument is a running total to which the files are added: the sample patch has two
// files, so starting from 10 gives 12. A null node returns the total unchanged, and a directory
// without files adds nothing.
TEST(Progress, CountFileNodesCountsFilesBelowARun) {
  TreeSession s(true);
  fixtures::BuildSamplePatch(s);
  s.AddDir(s.At("Secci\xF3n-00"), "empty");
  EXPECT_EQ(CountFileNodes(s.Root()->GetFirstChild(), 0), 2);
  EXPECT_EQ(CountFileNodes(s.Root(), 10), 12);
  EXPECT_EQ(CountFileNodes(s.At("Secci\xF3n-00/empty"), 0), 0);
  EXPECT_EQ(CountFileNodes(nullptr, 4), 4);
}

// One insert of one disk file into a sample tree.
struct InsertRow {
  // Selected and Parent are paths below the root, and an empty string means the root itself.
  // Children lists the names in tree order, joined by commas, so a row also fixes the position at
  // which the new node lands.
  const char* Label;
  bool Patch;
  const char* Selected;
  const char* Entry;
  size_t Size;
  bool Compress;
  // The node whose children are checked afterwards, and its children then.
  const char* Parent;
  const char* Children;
  // The node made, whose stored bytes are checked; null when nothing was placed.
  const char* Made;
  // Kept apart from Compress because asking for compression does not settle it: TCS is packed in
  // an image but stored as it is in a patch.
  bool Packed;
};

TEST(Insert, PlacesFilesByTargetAndFamily) {
  const char* s0 = "Secci\xF3n-00";
  const char* s1 = "Secci\xF3n-01";
  const char* s2 = "Secci\xF3n-02";
  const std::string menus = std::string(s0) + "/menus";
  const std::string code = std::string(s1) + "/CANAL_P.RCU";
  const InsertRow kRows[] = {
      {"into a directory", false, "DIR0", "new.da0", 50, false, "DIR0", "A.pa0,B.im0,new.da0",
       "DIR0/new.da0", false},
      {"before a file", false, "DIR0/B.im0", "new.da0", 50, false, "DIR0", "A.pa0,new.da0,B.im0",
       "DIR0/new.da0", false},
      {"packed", false, "DIR1", "x.pa0", 200, true, "DIR1", "x.pa0", "DIR1/x.pa0", true},
      {"system name packed into an image", false, "DIR1", "TCS", 200, true, "DIR1", "TCS",
       "DIR1/TCS", true},
      {"the root takes nothing", false, "", "new.da0", 50, false, "", "DIR0,DIR1", nullptr, false},
      {"cut to 8.3", false, "DIR1", "MyLongFileName.data", 9, false, "DIR1", "MyLongFi.dat",
       "DIR1/MyLongFi.dat", false},
      {"device name comes back", false, "DIR1", "~COM1.bin", 9, false, "DIR1", "COM1.bin",
       "DIR1/COM1.bin", false},
      {"an empty file stays a file", false, "DIR1", "empty.da0", 0, false, "DIR1", "empty.da0",
       "DIR1/empty.da0", false},
      {"packed into a patch", true, menus.c_str(), "x.da0", 200, true, menus.c_str(), "M.pa0,x.da0",
       "menus/x.da0", true},
      {"system name stays unpacked in a patch", true, menus.c_str(), "TCS", 200, true,
       menus.c_str(), "M.pa0,TCS", "menus/TCS", false},
      {"code file into an empty section", true, s2, "CANAL_P.RCU", 300, true, s2, "CANAL_P.RCU",
       "CANAL_P.RCU", false},
      {"other files pass an empty section by", true, s2, "other.da0", 30, false, s2, "", nullptr,
       false},
      {"no code file beside directories", true, s0, "CANAL_P.RCU", 30, false, s0, "menus", nullptr,
       false},
      {"the patch root takes nothing", true, "", "CANAL_P.RCU", 30, false, "",
       "Secci\xF3n-00,Secci\xF3n-01,Secci\xF3n-02", nullptr, false},
      {"nothing beside the code file", true, code.c_str(), "x.da0", 30, false, s1, "CANAL_P.RCU",
       nullptr, false},
  };
  // Each row gets its own folder and session, so neither the modified flag nor the status texts
  // carry over from the row before.
  for (const InsertRow& r : kRows) {
    SCOPED_TRACE(r.Label);
    TempDir disk("insert");
    const std::vector<uint8_t> bytes = SampleFileBytes(r.Size, 3);
    WriteDisk(disk, r.Entry, bytes);
    TreeSession s(r.Patch);
    r.Patch ? fixtures::BuildSamplePatch(s) : fixtures::BuildSampleImage(s);
    s.Select(r.Selected);
    TreeCommandContext ctx = s.Ctx();
    const InsertOutcome out = InsertFiles(ctx, disk.path().string(), {r.Entry}, r.Compress);

    // A target that takes nothing is passed over without a message, so this holds for the refused
    // rows too. The streamed front() is evaluated just when the check fails, and then there is at
    // least one message.
    EXPECT_TRUE(s.prompt.Messages.empty()) << s.prompt.Messages.front().Text;
    EXPECT_EQ(TreeSession::Children(s.At(r.Parent)), r.Children);
    EXPECT_EQ(out.Placed, r.Made != nullptr ? 1 : 0);
    EXPECT_EQ(s.app.FirmwareModified, r.Made != nullptr);
    if (r.Made == nullptr) continue;
    const TTreeNode* made = nullptr;
    // The loop body runs at most once, and not at all when the parent is not found, which leaves
    // made null for the assertion below. Matching the end of the path lets a row write menus/x.da0
    // for a node that lies below the first section.
    for (const TTreeNode* p = s.At(r.Parent); made == nullptr && p != nullptr; p = nullptr) {
      for (int i = 0; i < p->Count(); ++i) {
        if (TreeSession::PathOf(p->Child(i)).ends_with(r.Made)) made = p->Child(i);
      }
    }
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsFile());
    EXPECT_EQ(made->Data().Data, r.Packed ? PackData(bytes) : bytes);
    // Size is held beside the byte vector, so after packing it must give the packed length, not
    // the length of the disk file.
    EXPECT_EQ(made->Data().Size, static_cast<int32_t>(made->Data().Data.size()));
    // A patch shows the section's room after the insert.
    EXPECT_EQ(s.status.size(), r.Patch ? 1u : 0u);
  }
}

TEST(Insert, PatchSectionsKeepTheirRoom) {
  // A section holding one directory with one file of 65 348 bytes: 32 + 16 + 20 + 65 348 = 65 416.
  const struct {
    const char* Label;
    size_t Size;
    bool Fits;
  } kNew[] = {{"a new file that just fits", 99, true}, {"one byte more", 100, false}};
  // A new file costs its bytes plus a 20-byte entry. 65416 + 20 + 99 = 65535 is accepted; with 100
  // bytes the sum is 65536, and the file is refused with the no-room message.
  for (const auto& r : kNew) {
    SCOPED_TRACE(r.Label);
    TreeSession s(true);
    TTreeNode* dir = s.AddDir(s.AddSection(0), "big");
    s.AddFile(dir, "big.da0", 65348);
    // The rows depend on this starting size. It is asserted first so that a change in the overhead
    // fails here and not as a puzzling refusal further down.
    ASSERT_EQ(SectionSize(dir), 65416u);
    TempDir disk("insert");
    WriteDisk(disk, "new.da0", SampleFileBytes(r.Size, 1));
    s.tree.Selected = dir;
    TreeCommandContext ctx = s.Ctx();
    InsertFiles(ctx, disk.path().string(), {"new.da0"}, false);
    EXPECT_EQ(dir->Count(), r.Fits ? 2 : 1);
    EXPECT_EQ(s.Texts(), r.Fits ? std::vector<std::string>{}
                                : std::vector<std::string>{s.app.Messages[kMsgNoRoom]});
  }

  // A replacement counts the bytes it frees: 65 416 - 65 348 + 65 467 = 65 535.
  TreeSession s(true);
  TTreeNode* dir = s.AddDir(s.AddSection(0), "big");
  s.AddFile(dir, "big.da0", 65348);
  TempDir disk("insert");
  WriteDisk(disk, "big.da0", SampleFileBytes(65467, 2));
  s.tree.Selected = dir;
  TreeCommandContext ctx = s.Ctx();
  InsertFiles(ctx, disk.path().string(), {"big.da0"}, false);
  // One child means that the file took the place of the old one. Had the old 65348 bytes not been
  // deducted, the sum would have been far over the limit and the file refused.
  ASSERT_EQ(dir->Count(), 1);
  EXPECT_EQ(dir->Child(0)->Data().Size, 65467);

  // The code file fills its section alone: up to 64 KB.
  for (const size_t size : {size_t{65536}, size_t{65537}}) {
    TreeSession c(true);
    TTreeNode* section = c.AddSection(3);
    TempDir codeDisk("insert");
    WriteDisk(codeDisk, "CANAL_P.RCU", SampleFileBytes(size, 4));
    c.tree.Selected = section;
    TreeCommandContext cctx = c.Ctx();
    InsertFiles(cctx, codeDisk.path().string(), {"CANAL_P.RCU"}, false);
    EXPECT_EQ(section->Count(), size <= 65536 ? 1 : 0) << size;
  }
}

TEST(Insert, AnswersToTheReplaceQuestion) {
  // Five picked files of which the second and the fourth exist already.
  const std::vector<std::string> picked = {"n1.da0", "A.pa0", "n3.da0", "B.im0", "n5.da0"};
  const struct {
    const char* Label;
    std::vector<MsgResult> Answers;
    const char* Children;
    int Questions;
    bool Replaced;  // A.pa0 and B.im0 hold the disk's bytes
  } kRows[] = {
      {"Yes to each",
       {MsgResult::Yes, MsgResult::Yes},
       "n1.da0,n3.da0,n5.da0,A.pa0,B.im0",
       2,
       true},
      {"No keeps the old file",
       {MsgResult::No, MsgResult::No},
       "n1.da0,n3.da0,n5.da0,A.pa0,B.im0",
       2,
       false},
      {"Yes to all asks once", {MsgResult::YesToAll}, "n1.da0,n3.da0,n5.da0,A.pa0,B.im0", 1, true},
      {"No to all ends the command", {MsgResult::NoToAll}, "n1.da0,A.pa0,B.im0", 1, false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    TempDir disk("insert");
    // The disk files share the same 20 bytes, so comparing a node with that pattern tells whether
    // it was replaced.
    for (const std::string& name : picked) WriteDisk(disk, name, SampleFileBytes(20, 9));
    TreeSession s(false);
    fixtures::BuildSampleImage(s);
    TTreeNode* dir0 = s.At("DIR0");
    // Inserted before the first file: the new ones land before A.pa0, the replacements in place.
    s.Select("DIR0/A.pa0");
    // Answers are taken in order, one for each question. The "to all" rows queue a single answer
    // for two clashes, so the count of questions below shows whether the answer was remembered.
    s.prompt.Answers.assign(r.Answers.begin(), r.Answers.end());
    TreeCommandContext ctx = s.Ctx();
    InsertFiles(ctx, disk.path().string(), picked, false);

    // No to all stops at the first clash: n1.da0, placed before the question, stays, while n3.da0
    // and n5.da0 are not placed although they clash with nothing. A plain No skips just the one
    // file.
    EXPECT_EQ(TreeSession::Children(dir0), r.Children);
    ASSERT_EQ(static_cast<int>(s.prompt.Messages.size()), r.Questions);
    EXPECT_EQ(s.prompt.Messages[0].Buttons, MsgButtons::YesNoNoToAllYesToAll);
    EXPECT_EQ(s.prompt.Messages[0].Text,
              "Ya existe un archivo llamado :  A.pa0\r\n\xBFLo sustituyo por el nuevo?");
    // The node is looked up again by path, since a replacement may have put another node where the
    // earlier one was.
    EXPECT_EQ(s.At("DIR0/A.pa0")->Data().Data == SampleFileBytes(20, 9), r.Replaced);
    // The selected file may have been replaced: the selection follows its successor.
    ASSERT_NE(s.tree.Selected, nullptr);
    EXPECT_EQ(s.tree.Selected->Text(), "A.pa0");
    // This holds even for No to all, because n1.da0 had already gone in before the command ended.
    EXPECT_TRUE(s.app.FirmwareModified);
  }
}

TEST(Insert, LowerCaseOptionMakesOneNodeOfTwoSpellings) {
  TempDir disk("insert");
  // The two spellings must be separate files, so the test needs a disk that tells upper from lower
  // case. Their lengths of 10 and 12 bytes show afterwards which one was read.
  WriteDisk(disk, "README.TXT", SampleFileBytes(10, 1));
  WriteDisk(disk, "readme.txt", SampleFileBytes(12, 2));
  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  s.app.Cambiaraminusculascuandoseimportanarchivos1 = true;
  s.Select("DIR1");
  // README.TXT goes in first as readme.txt, so the second file clashes with a node made by the
  // same command. The No keeps the first file's 10 bytes.
  s.prompt.Answers = {MsgResult::No};
  TreeCommandContext ctx = s.Ctx();
  InsertFiles(ctx, disk.path().string(), {"README.TXT", "readme.txt"}, false);
  EXPECT_EQ(TreeSession::Children(s.At("DIR1")), "readme.txt");
  // The file is read under the name it has on disk.
  EXPECT_EQ(s.At("DIR1/readme.txt")->Data().Data, SampleFileBytes(10, 1));
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_NE(s.prompt.Messages[0].Text.find(" readme.txt\r\n"), std::string::npos);
}

TEST(Insert, FilesThatCannotBeReadOrReplacedAreReported) {
  TempDir disk("insert");
  WriteDisk(disk, "ok.da0", SampleFileBytes(10, 1));
  WriteDisk(disk, "A.pa0", SampleFileBytes(10, 2));
  fs::create_directory(disk.path() / "folder");
  // Opening a pipe for reading normally waits for a writer, and there is none here. The command
  // must therefore turn it down as something that cannot be opened, or the test would hang.
  ASSERT_EQ(::mkfifo(disk.Path("pipe").c_str(), 0600), 0);
  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  const TTreeNode* shown = s.At("DIR0/A.pa0");
  const std::vector<uint8_t> before = shown->Data().Data;
  // Marks the node as shown in an editor. An editor may hold a pointer to it, so the insert must
  // neither delete the node nor change its bytes.
  s.inUse = {shown};
  s.Select("DIR0");
  TreeCommandContext ctx = s.Ctx();
  // The order of the names matters: the messages are compared in the same order, and ok.da0 comes
  // last to show that four failures do not end the command.
  const InsertOutcome out = InsertFiles(ctx, disk.path().string(),
                                        {"missing", "pipe", "folder", "A.pa0", "ok.da0"}, false);
  const std::string cannot = s.app.Messages[kMsgCannotOpen];
  EXPECT_EQ(s.Texts(),
            (std::vector<std::string>{cannot, cannot, cannot, s.app.Messages[kMsgNodeInUse]}));
  EXPECT_EQ(out.Failed, 4);
  EXPECT_EQ(out.Placed, 1);
  // The file an editor shows is the same node with the same bytes.
  EXPECT_EQ(s.At("DIR0/A.pa0"), shown);
  EXPECT_EQ(shown->Data().Data, before);
  EXPECT_EQ(TreeSession::Children(s.At("DIR0")), "A.pa0,B.im0,ok.da0");
}

// Every regular file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  // A set makes the comparison independent of the order in which the disk lists its entries.
  // Directories are left out, so an empty folder has to be checked separately.
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
  }
  return files;
}

TEST(Extract, WritesTheTreeAsFolders) {
  for (const bool decompress : {true, false}) {
    SCOPED_TRACE(decompress ? "with decompression" : "without decompression");
    TreeSession s(false);
    TTreeNode* d0 = s.AddDir(s.Root(), "DIR0");
    // PackData gives the stored form and raw the expected decoded form, so the two passes of the
    // loop differ just in which of them should reach the disk.
    const std::vector<uint8_t> raw = SampleFileBytes(300, 5);
    const std::vector<uint8_t> packed = PackData(raw);
    s.AddFile(d0, "P.pa0", packed);
    s.AddFile(d0, "COM1.bin", packed);
    // The five system names are written as stored.
    s.AddFile(d0, "tcs", packed);
    TTreeNode* d1 = s.AddDir(s.Root(), "DIR1");
    s.AddFile(d1, "E.da0", std::vector<uint8_t>{});
    s.AddFile(d1, "Q.im0", packed);
    s.AddDir(s.Root(), "EMPTY");
    s.Select("");
    TempDir disk("extract");
    std::vector<std::pair<std::string, std::string>> lists;
    TreeCommandContext ctx = s.Ctx();
    // The callback stands in for the writer of the file-order list: it records its arguments and
    // reports success. It is called once, for an image root extracted with decompression, and not
    // at all without decompression.
    const ExtractOutcome out = ExtractNode(ctx, disk.path().string(), decompress,
                                           [&](const std::string& folder, const std::string& n) {
                                             lists.emplace_back(folder, n);
                                             return true;
                                           });

    EXPECT_TRUE(out.Failed.empty());
    EXPECT_EQ(out.Written, 5);
    EXPECT_TRUE(s.prompt.Messages.empty());
    // The root's folder gets a leading tilde, and so does COM1.bin, a reserved device name on
    // Windows. InsertFiles removes that tilde again, which lets such a file make the round trip.
    EXPECT_EQ(FilesBelow(disk.path()),
              (std::set<std::string>{"~receiver.bin/DIR0/P.pa0", "~receiver.bin/DIR0/~COM1.bin",
                                     "~receiver.bin/DIR0/tcs", "~receiver.bin/DIR1/E.da0",
                                     "~receiver.bin/DIR1/Q.im0"}));
    EXPECT_TRUE(fs::is_directory(disk.path() / "~receiver.bin" / "EMPTY"));
    const std::string expected = AsText(decompress ? raw : packed);
    EXPECT_EQ(disk.Read("~receiver.bin/DIR0/P.pa0"), expected);
    EXPECT_EQ(disk.Read("~receiver.bin/DIR0/~COM1.bin"), expected);
    // The name is in lower case here, so system names are recognised whatever their case, and the
    // bytes stay packed even when decompression is asked for.
    EXPECT_EQ(disk.Read("~receiver.bin/DIR0/tcs"), AsText(packed));
    EXPECT_EQ(disk.Read("~receiver.bin/DIR1/E.da0"), "");
    EXPECT_EQ(s.app.ExportCount, 5);
    EXPECT_EQ(s.app.ExportTotal, 5);
    // The progress after each directory, then the file order, then nothing.
    std::vector<std::string> status = {"Guardando archivos... 0%", "Guardando archivos... 60%",
                                       "Guardando archivos... 100%", "Guardando archivos... 100%",
                                       "Guardando archivos... 100%"};
    if (decompress) status.push_back("Exportando el orden de los archivos...");
    status.push_back("");
    // DIR0 holds three of the five files, which gives 60%, and DIR1 brings the count to 100%. The
    // empty directory and the root add no files, so the same figure is repeated.
    EXPECT_EQ(s.status, status);
    if (decompress) {
      ASSERT_EQ(lists.size(), 1u);
      // The list goes beside the root's folder, not inside it, and its name is the image's name
      // without the tilde.
      EXPECT_EQ(lists[0].first, disk.path().string() + "/");
      EXPECT_EQ(lists[0].second, "receiver.bin.tsl");
    } else {
      EXPECT_TRUE(lists.empty());
    }
    EXPECT_FALSE(s.app.FirmwareModified);
  }
}

TEST(Extract, APatchRootGetsNoFileOrderAndAFileGoesAlone) {
  TreeSession s(true);
  fixtures::BuildSamplePatch(s);
  s.Select("");
  TempDir disk("extract");
  int lists = 0;
  TreeCommandContext ctx = s.Ctx();
  ExtractNode(ctx, disk.path().string(), true, [&](const std::string&, const std::string&) {
    ++lists;
    return true;
  });
  EXPECT_EQ(lists, 0);
  // Section names are Latin-1 in the tree and UTF-8 on disk: the single byte F3 becomes the two
  // bytes C3 B3. The empty third section does not appear here because FilesBelow reports no
  // directories.
  EXPECT_EQ(FilesBelow(disk.path()),
            (std::set<std::string>{"~patch.rsc/Secci\xC3\xB3n-00/menus/M.pa0",
                                   "~patch.rsc/Secci\xC3\xB3n-01/CANAL_P.RCU"}));
  // The code file is written as stored, whatever the decoder would make of it.
  EXPECT_EQ(disk.Read("~patch.rsc/Secci\xC3\xB3n-01/CANAL_P.RCU"),
            AsText(s.At("Secci\xF3n-01/CANAL_P.RCU")->Data().Data));

  TempDir single("extract");
  // The same context serves for a new selection, because the command looks at the tree's selected
  // node when it runs. A single file goes straight into the chosen folder, without folders for its
  // parents.
  s.Select("Secci\xF3n-00/menus/M.pa0");
  ExtractNode(ctx, single.path().string(), false);
  EXPECT_EQ(FilesBelow(single.path()), (std::set<std::string>{"M.pa0"}));
  EXPECT_EQ(s.app.ExportTotal, 1);

  // An empty directory: nothing to count, nothing fails.
  TempDir empty("extract");
  s.Select("Secci\xF3n-02");
  const ExtractOutcome out = ExtractNode(ctx, empty.path().string(), true);
  EXPECT_TRUE(out.Failed.empty());
  // The total is worked out afresh for each command, so the 1 left by the single file is gone.
  EXPECT_EQ(s.app.ExportTotal, 0);
  EXPECT_TRUE(fs::is_directory(empty.path() / "Secci\xC3\xB3n-02"));
}

TEST(Extract, ExistingFilesAreReplacedOnlyWhenTheUserSaysSo) {
  const struct {
    const char* Label;
    std::vector<MsgResult> Answers;
    const char* First;
    const char* Second;
    int Questions;
  } kRows[] = {
      {"Yes and No", {MsgResult::Yes, MsgResult::No}, "new", "old", 2},
      {"Yes to all", {MsgResult::YesToAll}, "new", "new", 1},
      {"No to all", {MsgResult::NoToAll}, "old", "old", 1},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    TreeSession s(false);
    TTreeNode* d0 = s.AddDir(s.Root(), "DIR0");
    const std::string text = "new";
    s.AddFile(d0, "a.da0", std::vector<uint8_t>(text.begin(), text.end()));
    s.AddFile(d0, "b.da0", std::vector<uint8_t>(text.begin(), text.end()));
    s.AddFile(d0, "c.da0", std::vector<uint8_t>(text.begin(), text.end()));
    TempDir disk("extract");
    // a.da0 and b.da0 exist beforehand and c.da0 does not, so at most two questions can arise and
    // c.da0 is written in each row. A folder that is already there is used as it is.
    disk.Write("DIR0/a.da0", "old");
    disk.Write("DIR0/b.da0", "old");
    s.Select("DIR0");
    s.prompt.Answers.assign(r.Answers.begin(), r.Answers.end());
    TreeCommandContext ctx = s.Ctx();
    const ExtractOutcome out = ExtractNode(ctx, disk.path().string(), false);
    EXPECT_EQ(disk.Read("DIR0/a.da0"), r.First);
    EXPECT_EQ(disk.Read("DIR0/b.da0"), r.Second);
    // No to all keeps the existing files but lets the extraction go on, unlike in InsertFiles,
    // where it ends the command.
    EXPECT_EQ(disk.Read("DIR0/c.da0"), "new");
    EXPECT_EQ(static_cast<int>(s.prompt.Messages.size()), r.Questions);
    // A file the user chose to keep is not a failure.
    EXPECT_TRUE(out.Failed.empty());
  }
}

TEST(Extract, HostileNamesStayInsideTheChosenFolder) {
  TreeSession s(false);
  // Each of these either has a meaning of its own in a path, such as a parent step, a separator or
  // a drive, or is empty or holds control characters. They are refused outright, not turned into
  // some other name.
  const std::vector<std::string> hostile = {"..",  "../x", "a/b",   "/etc/x",  "..\\..\\x",
                                            "C:x", "",     "nl\nx", "\x1B[2J", "."};
  TTreeNode* good = s.AddDir(s.Root(), "DIR0");
  for (const std::string& name : hostile) s.AddFile(good, name, 8);
  s.AddFile(good, "fine.da0", 8);
  for (const std::string& name : {std::string(".."), std::string("../up"), std::string("/abs")}) {
    s.AddFile(s.AddDir(s.Root(), name), "inner.da0", 8);
  }
  s.Select("");
  TempDir outer("extract");
  // The chosen folder lies one level down so that a file written a step above it would still be
  // found by the scan of the outer folder.
  fs::create_directory(outer.path() / "chosen");
  TreeCommandContext ctx = s.Ctx();
  const ExtractOutcome out = ExtractNode(ctx, outer.Path("chosen"), true);

  EXPECT_EQ(FilesBelow(outer.path()),
            (std::set<std::string>{"chosen/~receiver.bin/DIR0/fine.da0"}));
  EXPECT_EQ(out.Written, 1);
  // The ten files count one each. The three directories also count one each, because a refused
  // directory is reported once and its inner.da0 is not listed: 10 + 3 = 13.
  EXPECT_EQ(out.Failed.size(), hostile.size() + 3);
  // One message at the end names what was not written.
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_NE(s.prompt.Messages[0].Text.find("~receiver.bin\\DIR0\\../x"), std::string::npos);
  // The first ten, and how many there are.
  EXPECT_NE(s.prompt.Messages[0].Text.find("\r\n... (13)"), std::string::npos);
  // Refused files still move the counter, including those below a refused directory. Otherwise the
  // progress would stop short of 100%.
  EXPECT_EQ(s.app.ExportCount, s.app.ExportTotal);
}

TEST(Extract, AFolderThatCannotBeWrittenIsReported) {
  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  s.Select("DIR0");
  TempDir disk("extract");
  // A file where the directory's folder should be.
  disk.Write("DIR0", "in the way");
  TreeCommandContext ctx = s.Ctx();
  const ExtractOutcome out = ExtractNode(ctx, disk.path().string(), false);
  EXPECT_EQ(out.Written, 0);
  // The directory is reported once, not once for each of its files, but both files count as
  // handled, so ExportCount still reaches 2.
  EXPECT_EQ(out.Failed, std::vector<std::string>{"DIR0"});
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.app.ExportCount, 2);

  // The chosen folder must exist already; it is not created. The prompt keeps its earlier message,
  // which is why two are expected below.
  const ExtractOutcome missing = ExtractNode(ctx, disk.Path("no/such/folder"), false);
  EXPECT_EQ(missing.Failed.size(), 1u);
  EXPECT_EQ(s.prompt.Messages.size(), 2u);
}

}  // namespace
}  // namespace tessera

namespace tessera {
namespace {

using fixtures::BuildPioneerImage;
using fixtures::FixtureDirectory;
using fixtures::PioneerImageOptions;

constexpr int kImageType = 1;

// Opens image bytes as the receiver type, in a session of its own.
std::unique_ptr<TFirmware> OpenImage(TreeSession& s, std::vector<uint8_t> bytes,
                                     const std::string& name) {
  // The session comes with a tree of its own, which has to go before the firmware loads its nodes
  // into the same object. The callers declare the session before the firmware, so the firmware is
  // destroyed first.
  s.tree.Clear();
  auto fw = std::make_unique<TFirmware>(name, kImageType, s.tree, s.app, std::move(bytes));
  // A fatal assertion cannot be used in a function that returns a value, so this one merely
  // records the failure and the callers assert Loaded themselves.
  EXPECT_TRUE(fw->Loaded) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
  // Anything said while loading is dropped, so that the callers count just the messages of the
  // commands they run.
  s.prompt.Messages.clear();
  return fw;
}

TEST(Extract, HostileNamesFromAnImage) {
  PioneerImageOptions o;
  o.Type = kImageType;
  o.Directories = fixtures::SampleDirectories(kImageType, {3, 1, 1});
  // Stored names of up to 12 bytes whose first four are name characters, as the loader wants them.
  o.Directories[0].Files[0].Name = "....\\..\\..\\x";
  o.Directories[0].Files[1].Name = "abcd/../../x";
  o.Directories[0].Files[2].Name = "ok.da0";
  o.Directories[1].Name = "../../..";
  o.Directories[1].Files[0].Name = "COM1.bin";
  o.Directories[2].Name = "/tmp/abc";
  o.Directories[2].Files[0].Name = "abcd\x07";
  TreeSession s(false);
  const std::unique_ptr<TFirmware> fw = OpenImage(s, BuildPioneerImage(o).Bytes, "/images/fw.bin");
  ASSERT_TRUE(fw->Loaded);
  // The names came out of the image as stored.
  ASSERT_EQ(TreeSession::Children(s.Root()), "DIR0,../../..,/tmp/abc");
  EXPECT_EQ(TreeSession::Children(s.Root()->Child(0)), "....\\..\\..\\x,abcd/../../x,ok.da0");
  EXPECT_EQ(TreeSession::Children(s.Root()->Child(1)), "COM1.bin");
  EXPECT_EQ(TreeSession::Children(s.Root()->Child(2)), "abcd\x07");

  // The chosen folder two levels down a folder of the test's own: "../../.." from the image's
  // folder would land in that one.
  TempDir outer("extract");
  fs::create_directories(outer.path() / "p" / "chosen");
  s.tree.Selected = s.Root();
  // Built by hand because the commands must work on the firmware just loaded; the two members left
  // empty are not needed here.
  TreeCommandContext ctx{s.app, s.tree, *fw, {}, {}};
  const ExtractOutcome out = ExtractNode(ctx, outer.Path("p/chosen"), false);

  EXPECT_EQ(FilesBelow(outer.path()), (std::set<std::string>{"p/chosen/~fw.bin/DIR0/ok.da0"}));
  EXPECT_EQ(out.Written, 1);
  // Two files in DIR0 and two whole directories: 2 + 2 = 4. The files inside the refused
  // directories are not counted again.
  EXPECT_EQ(out.Failed.size(), 4u);
  // This absolute path lies outside the test's own folder, where FilesBelow would not see it, so
  // it needs its own check.
  EXPECT_FALSE(fs::exists(fs::path("/tmp/abc") / "abcd\x07"));
  EXPECT_EQ(s.prompt.Messages.size(), 1u);
}

// An extracted image inserted into another image of its type gives the same tree once saved.
TEST(Transfer, ExtractedImageGoesBackIntoAnother) {
  PioneerImageOptions o;
  o.Type = kImageType;
  o.Directories = fixtures::SampleDirectories(kImageType, {3, 2, 1});
  // A device name in the middle of the round trip: it is written with a tilde and must come back
  // without it.
  o.Directories[1].Files[1].Name = "COM1.bin";
  o.Directories[2].Files[0].Name = "CANAL_P.RCU";
  TreeSession a(false);
  const std::unique_ptr<TFirmware> first = OpenImage(a, BuildPioneerImage(o).Bytes, "/x/fw.bin");
  ASSERT_TRUE(first->Loaded);
  TempDir disk("roundtrip");
  a.tree.Selected = a.Root();
  TreeCommandContext actx{a.app, a.tree, *first, {}, {}};
  // Nothing is unpacked here and nothing is packed when the files go back in, so the stored bytes
  // can be compared one for one at the end.
  ASSERT_TRUE(ExtractNode(actx, disk.path().string(), false).Failed.empty());

  // The other image: as many directories and files of its own. Its first directory bears the
  // name by which the type finds its root table: it is emptied and refilled; the others go.
  PioneerImageOptions e;
  e.Type = kImageType;
  e.Directories = fixtures::SampleDirectories(kImageType, {3, 2, 1}, 7);
  // The new names keep these directories apart from those to be brought in. DIR0 alone keeps its
  // name, as the comment above requires.
  for (size_t i = 1; i < e.Directories.size(); ++i) e.Directories[i].Name = "e" + std::to_string(i);
  e.SpareSlots = 3;
  // Room for the other image's files below the root table.
  e.RootTable = 0x8000;
  TreeSession b(false);
  const std::unique_ptr<TFirmware> second = OpenImage(b, BuildPioneerImage(e).Bytes, "/x/new.bin");
  ASSERT_TRUE(second->Loaded);
  TreeCommandContext bctx{b.app, b.tree, *second, {}, {}};
  ASSERT_EQ(e.Directories[0].Name, o.Directories[0].Name);
  while (b.At("DIR0")->HasChildren()) {
    b.tree.Selected = b.At("DIR0")->GetFirstChild();
    // The assertion also ends the loop: if a deletion failed, the first child would stay and the
    // loop would never finish.
    ASSERT_TRUE(DeleteSelectedNode(bctx));
  }
  for (const FixtureDirectory& d : o.Directories) {
    if (b.At(d.Name) == nullptr) {
      // NewDirectory works from the selection and takes the name from the queued input. e1 serves
      // as the fixed place to select, which is why the image's own directories are deleted after
      // this loop and not before it.
      b.Select("e1");
      b.prompt.InputAnswers.push_back(d.Name);
      NewDirectory(bctx);
    }
    b.Select(d.Name);
    ASSERT_NE(b.tree.Selected, nullptr) << d.Name;
    std::vector<std::string> entries;
    // Gives the name under which the extraction wrote the node, so COM1.bin is picked as
    // ~COM1.bin.
    for (const auto& f : d.Files) entries.push_back(*DiskNameOfNode(f.Name, true));
    const InsertOutcome in =
        InsertFiles(bctx, (disk.path() / "~fw.bin" / d.Name).string(), entries, false);
    EXPECT_EQ(in.Placed, static_cast<int>(d.Files.size()));
  }
  for (const char* own : {"e1", "e2"}) {
    b.Select(own);
    ASSERT_TRUE(DeleteSelectedNode(bctx)) << own;
  }
  // No question was asked and no error shown during the whole rebuild, so no name clashed on the
  // way.
  EXPECT_TRUE(b.prompt.Messages.empty());

  const std::string saved = disk.Path("saved.bin");
  // Save gets its target from the prompt, so the accepted answer with the path must be queued
  // before the call.
  b.prompt.SaveAnswers.push_back({true, saved, 0, {}});
  ASSERT_TRUE(second->Save()) << (b.prompt.Messages.empty() ? "" : b.prompt.Messages[0].Text);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileLimited(saved, 64 << 20, bytes), ReadStatus::Ok);
  TreeSession c(false);
  const std::unique_ptr<TFirmware> third = OpenImage(c, bytes, saved);
  ASSERT_TRUE(third->Loaded);
  // The saved file is compared with the first image's tree, after being read back from disk, so a
  // fault in saving or loading would show as well as one in the transfer. The difference is empty
  // when the trees agree.
  const std::string difference =
      fixtures::TreeDifference(fixtures::PlainFromTree(a.tree), fixtures::PlainFromTree(c.tree));
  EXPECT_TRUE(difference.empty()) << difference;
}

// What the commands let into a patch, the patch writer lays, and the file reads back as the tree.
TEST(Transfer, APatchFilledToItsLimitsSavesAsTheTreeShows) {
  using fixtures::PatchSection;
  const auto section = [](int number, PatchSection::Kind kind) {
    PatchSection p;
    p.Number = number;
    p.What = kind;
    return p;
  };
  PatchSection full = section(0, PatchSection::Kind::Directories);
  // Fifteen directories leave room for exactly one more before the limit of sixteen for a section.
  for (int d = 0; d < 15; ++d) {
    full.Directories.push_back({"d" + std::to_string(d), {{"f.da0", SampleFileBytes(40, 1)}}});
  }
  PatchSection code = section(1, PatchSection::Kind::Code);
  code.Bytes = fixtures::SampleCodeFile(2000);
  PatchSection empty = section(2, PatchSection::Kind::Raw);
  // A section filled with FF bytes loads as an empty one, which the code file needs further down:
  // it does not go in beside directories.
  empty.Bytes.assign(32, 0xFF);
  PatchSection roomy = section(3, PatchSection::Kind::Directories);
  roomy.Directories.push_back({"big", {{"big.da0", SampleFileBytes(60000, 2)}}});
  fixtures::PatchFileOptions options;
  options.Type = 4;
  options.Sections = {full, code, empty, roomy};
  const fixtures::PatchFile file = fixtures::BuildPatchFile(options);
  TreeSession s(true);
  s.tree.Clear();
  auto fw = std::make_unique<TFirmware>("/x/patch.rsc", 4, s.tree, s.app, file.Bytes);
  ASSERT_TRUE(fw->Loaded) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
  s.prompt.Messages.clear();
  TreeCommandContext ctx{s.app, s.tree, *fw, {}, {}};
  const std::string s0 = "Secci\xF3n-00", s2 = "Secci\xF3n-02", s3 = "Secci\xF3n-03";

  // The sixteenth directory, then no more.
  s.Select(s0);
  // Two names are queued, but the second call turns back before it asks, so just one input is
  // shown and "more" is never used.
  s.prompt.InputAnswers = {std::string("sixteen"), std::string("more")};
  NewDirectory(ctx);
  NewDirectory(ctx);
  EXPECT_EQ(s.At(s0)->Count(), 16);
  EXPECT_EQ(s.prompt.InputsShown.size(), 1u);
  // Nor by drag and drop from another section.
  EXPECT_FALSE(DropNode(ctx, s.At(s3 + "/big"), s.At(s0)));

  // Files into the roomy section until it is full: the last one is refused.
  TempDir disk("patch");
  std::vector<std::string> entries;
  for (int i = 0; i < 6; ++i) {
    entries.push_back("x" + std::to_string(i) + ".da0");
    WriteDisk(disk, entries.back(), SampleFileBytes(1000, static_cast<uint32_t>(i)));
  }
  s.Select(s3 + "/big");
  const InsertOutcome in = InsertFiles(ctx, disk.path().string(), entries, false);
  // The section starts at 32 + 16 + 20 + 60000 = 60068 bytes and each file adds 1020. Five files
  // bring it to 65168; a sixth would make 66188, over the limit of 65535.
  EXPECT_EQ(in.Placed, 5);
  // The list holds this one text, so neither the refused directory nor the refused drop showed a
  // message.
  EXPECT_EQ(s.Texts(), std::vector<std::string>{s.app.Messages[kMsgNoRoom]});
  EXPECT_LT(SectionSize(s.At(s3)), 65536u);

  // A code file that fills a whole section, into the empty one.
  WriteDisk(disk, "CANAL_P.RCU", fixtures::SampleCodeFile(65536, 3));
  s.Select(s2);
  EXPECT_EQ(InsertFiles(ctx, disk.path().string(), {"CANAL_P.RCU"}, false).Placed, 1);

  const std::string saved = disk.Path("saved.rsc");
  s.prompt.SaveAnswers.push_back({true, saved, 0, {}});
  ASSERT_TRUE(fw->Save()) << s.Texts().back();
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileLimited(saved, 1 << 20, bytes), ReadStatus::Ok);
  TreeSession c(true);
  c.tree.Clear();
  TFirmware reopened(saved, 4, c.tree, c.app, bytes);
  ASSERT_TRUE(reopened.Loaded);
  // The edited tree is compared with the one loaded from the saved file: the sixteenth directory,
  // the five added files and the full code section must come back as shown before saving.
  const std::string difference =
      fixtures::TreeDifference(fixtures::PlainFromTree(s.tree), fixtures::PlainFromTree(c.tree));
  EXPECT_TRUE(difference.empty()) << difference;
}

}  // namespace
}  // namespace tessera
