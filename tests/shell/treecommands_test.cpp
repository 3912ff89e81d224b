/*
 * Drives the tree commands for deleting a node, making a directory, renaming a label, and dragging
 * and dropping, without a window. A test builds a sample image or patch in a TreeSession, selects
 * or looks up nodes by path, and passes the session's context to the command. It then reads the
 * outcome back from that session: child names in order, selection, modified flag and message
 * texts. Table rows each get a new session, so no row depends on an earlier one. Patch trees have
 * a section level above the directories, so the two shapes follow different rules for names and
 * placement.
 */
#include "shell/treecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/treesession.h"

namespace tessera {
namespace {

using fixtures::TreeSession;

// These are indexes into app.Messages. The tests compare against the text found there, so
// rewording a message breaks nothing here, but renumbering the table does.
constexpr int kMsgNameExists = 10;
constexpr int kMsgNodeInUse = 11;
constexpr int kMsgBadDirName = 231;
constexpr int kMsgBadNewName = 232;

// The accented letter is the single byte F3. The escape ends there because the following n is not
// a hex digit. These constants live for the whole run, so tables may hold their c_str() pointers.
const std::string kS0 = "Secci\xF3n-00";
const std::string kS1 = "Secci\xF3n-01";
const std::string kS2 = "Secci\xF3n-02";

// The flag must equal the one the session was constructed with, otherwise a patch tree would be
// built in an image session or the other way round.
void Build(TreeSession& s, bool patch) {
  patch ? fixtures::BuildSamplePatch(s) : fixtures::BuildSampleImage(s);
}

TEST(DeleteNode, RemovesWhatNoEditorShows) {
  const struct {
    const char* Label;
    bool Patch;
    // Paths are relative to the root, so an empty path names the root itself.
    const char* Selected;
    const char* Shown;  // the node an editor shows; "" for none
    const char* Parent;
    const char* Children;
    // The selection moves to the next sibling, else to the previous one, else to the parent.
    // Deleting A.pa0 selects B.im0, deleting B.im0 selects A.pa0, and deleting menus, the only
    // child, selects its section.
    const char* SelectedAfter;
    bool Removed;
  } kRows[] = {
      {"a file", false, "DIR0/A.pa0", "", "DIR0", "B.im0", "DIR0/B.im0", true},
      {"the last file: the previous one is selected", false, "DIR0/B.im0", "", "DIR0", "A.pa0",
       "DIR0/A.pa0", true},
      {"a directory with its files", false, "DIR0", "", "", "DIR1", "DIR1", true},
      {"a file an editor shows", false, "DIR0/A.pa0", "DIR0/A.pa0", "DIR0", "A.pa0,B.im0",
       "DIR0/A.pa0", false},
      {"the directory of a file an editor shows", false, "DIR0", "DIR0/B.im0", "", "DIR0,DIR1",
       "DIR0", false},
      {"another file than the one shown", false, "DIR0/A.pa0", "DIR0/B.im0", "DIR0", "B.im0",
       "DIR0/B.im0", true},
      {"the root stays", false, "", "", "", "DIR0,DIR1", "", false},
      {"a patch directory", true, "Secci\xF3n-00/menus", "", "Secci\xF3n-00", "", "Secci\xF3n-00",
       true},
      {"a patch directory whose file is shown", true, "Secci\xF3n-00/menus",
       "Secci\xF3n-00/menus/M.pa0", "Secci\xF3n-00", "menus", "Secci\xF3n-00/menus", false},
      {"a section stays", true, "Secci\xF3n-01", "", "",
       "Secci\xF3n-00,Secci\xF3n-01,Secci\xF3n-02", "Secci\xF3n-01", false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    TreeSession s(r.Patch);
    Build(s, r.Patch);
    // An empty path would resolve to the root, so the list is filled only when the row names a
    // node.
    if (*r.Shown != '\0') s.inUse = {s.At(r.Shown)};
    s.Select(r.Selected);
    TreeCommandContext ctx = s.Ctx();
    EXPECT_EQ(DeleteSelectedNode(ctx), r.Removed);
    EXPECT_EQ(TreeSession::Children(s.At(r.Parent)), r.Children);
    // The path is resolved after the deletion, so the comparison is with a node still in the tree.
    EXPECT_EQ(s.tree.Selected, s.At(r.SelectedAfter));
    EXPECT_EQ(s.app.FirmwareModified, r.Removed);
    // Only a refusal caused by an open editor is announced. The root and a section are kept
    // silently, and a shown file that is not the one being deleted gives no message either.
    const bool refusedInUse = *r.Shown != '\0' && !r.Removed;
    EXPECT_EQ(s.Texts(), refusedInUse ? std::vector<std::string>{s.app.Messages[kMsgNodeInUse]}
                                      : std::vector<std::string>{});
  }
}

// An image puts the new directory before the selected one, while a patch appends it to the
// selected section. The length limits are tried on both sides: abcdefgh.ijk has 8 + 1 + 3 = 12
// characters and passes in an image, and one more is refused; in a patch 10 pass and 11 do not.
TEST(NewDirectory, AsksForANameThatFitsTheFamily) {
  const struct {
    const char* Label;
    bool Patch;
    const char* Selected;
    const char* Answer;  // null: the box is cancelled
    const char* Parent;
    const char* Children;
    // True only when the name is rejected with a message. Cancelling and choosing the section of
    // the code file also make nothing, but say nothing.
    bool Refused;
  } kRows[] = {
      {"an image: before the selected directory", false, "DIR1", "nuevo", "", "DIR0,nuevo,DIR1",
       false},
      {"an image takes 12 characters", false, "DIR0", "abcdefgh.ijk", "", "abcdefgh.ijk,DIR0,DIR1",
       false},
      {"13 are too many", false, "DIR0", "abcdefgh.ijkl", "", "DIR0,DIR1", true},
      {"a name in use, in any case", false, "DIR0", "dir1", "", "DIR0,DIR1", true},
      {"an empty name", false, "DIR0", "", "", "DIR0,DIR1", true},
      {"cancelled", false, "DIR0", nullptr, "", "DIR0,DIR1", false},
      {"a patch: the section's last directory", true, kS0.c_str(), "nuevo", kS0.c_str(),
       "menus,nuevo", false},
      {"a patch takes 10 characters", true, kS2.c_str(), "abcdefghij", kS2.c_str(), "abcdefghij",
       false},
      {"11 are too many", true, kS2.c_str(), "abcdefghijk", kS2.c_str(), "", true},
      {"a name the section holds", true, kS0.c_str(), "MENUS", kS0.c_str(), "menus", true},
      {"no directory beside the code file", true, kS1.c_str(), "nuevo", kS1.c_str(), "CANAL_P.RCU",
       false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    // The sample image already has two directories, so a limit of 3 leaves room for exactly one
    // more. With 2, the table would be full before the command ran.
    TreeSession s(r.Patch, 3);
    Build(s, r.Patch);
    s.Select(r.Selected);
    // Kept as text because the tree changes in place. Comparing the lists before and after tells
    // whether a directory was really made.
    const std::string before = TreeSession::Children(s.At(r.Parent));
    // A null answer leaves the queue empty, which stands for a cancelled box. An empty string is
    // queued like any other answer and must be refused as a name.
    if (r.Answer != nullptr) s.prompt.InputAnswers.push_back(std::string(r.Answer));
    TreeCommandContext ctx = s.Ctx();
    NewDirectory(ctx);
    EXPECT_EQ(TreeSession::Children(s.At(r.Parent)), r.Children);
    // Only a directory made counts as a change.
    EXPECT_EQ(s.app.FirmwareModified, TreeSession::Children(s.At(r.Parent)) != before);
    EXPECT_EQ(s.Texts(), r.Refused ? std::vector<std::string>{s.app.Messages[kMsgBadDirName]}
                                   : std::vector<std::string>{});
    // A row may end before the box appears, so the wording is checked only if one was shown.
    if (!s.prompt.InputsShown.empty()) {
      EXPECT_EQ(s.prompt.InputsShown[0].Caption, "Nuevo directorio");
      EXPECT_EQ(s.prompt.InputsShown[0].Prompt, "Introduce el nombre del nuevo directorio : ");
      EXPECT_EQ(s.prompt.InputsShown[0].Initial, "nuevo");
    }
    // A patch shows the section's room whatever the answer.
    EXPECT_EQ(s.status.size(), r.Patch ? 1u : 0u);
  }

  // The directory made is a directory of the tree's shape.
  TreeSession s(true);
  fixtures::BuildSamplePatch(s);
  s.Select(kS2);
  s.prompt.InputAnswers.push_back(std::string("fresh"));
  TreeCommandContext ctx = s.Ctx();
  NewDirectory(ctx);
  const TTreeNode* made = s.At(kS2 + "/fresh");
  // Stops the test here if the directory is missing, since the checks below dereference the
  // pointer.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), NodeKind::Directory);
  // The stored data must agree with the node's kind, so both are checked.
  EXPECT_EQ(made->Data().IsDirectory, 1);
  EXPECT_EQ(made->ImageIndex, 0);
}

TEST(NewDirectory, NeverPassesTheLimits) {
  // An image whose root table is full, and a section of 16 directories: no box is shown.
  TreeSession full(false, 2);
  fixtures::BuildSampleImage(full);
  full.Select("DIR0");
  TreeCommandContext fctx = full.Ctx();
  NewDirectory(fctx);
  // No answer is queued, so an unchanged tree alone would prove little: a cancelled box leaves it
  // unchanged too. The empty list shows that the limit is tested before asking.
  EXPECT_TRUE(full.prompt.InputsShown.empty());

  TreeSession patch(true);
  TTreeNode* section = patch.AddSection(0);
  // Fills the section to its limit with d0 to d15.
  for (int i = 0; i < 16; ++i) patch.AddDir(section, "d" + std::to_string(i));
  patch.tree.Selected = section;
  TreeCommandContext pctx = patch.Ctx();
  NewDirectory(pctx);
  EXPECT_TRUE(patch.prompt.InputsShown.empty());
  EXPECT_EQ(section->Count(), 16);
}

// Image names are cut rather than refused: longfilename.text keeps 8 characters before the dot and
// 3 after it, giving longfile.tex. Patch directories are refused when too long: menus123.ab has 8
// + 1 + 2 = 11 characters, one over their 10, though a patch file may take 12.
TEST(Rename, LabelsTakeTheEightDotThreeForm) {
  const struct {
    const char* Label;
    bool Patch;
    const char* Node;
    const char* Typed;
    // The label the node ends up with, which is the old one when the edit is refused. Retyping a
    // name with only its letter case changed also keeps the old label, but without a message.
    const char* After;
    int Message;  // 0: none
  } kRows[] = {
      {"cut", false, "DIR0/A.pa0", "longfilename.text", "longfile.tex", 0},
      {"no extension", false, "DIR0/A.pa0", "archive", "archive", 0},
      {"a trailing dot", false, "DIR0/A.pa0", "name.", "name", 0},
      {"a blank", false, "DIR0/A.pa0", "data file", "A.pa0", kMsgBadNewName},
      {"a leading dot", false, "DIR0/A.pa0", ".hidden", "A.pa0", kMsgBadNewName},
      {"a sibling's name", false, "DIR0/A.pa0", "b.IM0", "A.pa0", kMsgNameExists},
      {"letter case alone", false, "DIR0/A.pa0", "a.PA0", "A.pa0", 0},
      {"a directory", false, "DIR1", "longdirectory", "longdire", 0},
      {"a directory named like another", false, "DIR1", "dir0", "DIR1", kMsgNameExists},
      {"a patch directory keeps 10 characters", true, "Secci\xF3n-00/menus", "menus.abc",
       "menus.abc", 0},
      {"and no more", true, "Secci\xF3n-00/menus", "menus123.ab", "menus", kMsgBadNewName},
      {"a patch file takes 12", true, "Secci\xF3n-00/menus/M.pa0", "menus123.abc", "menus123.abc",
       0},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    TreeSession s(r.Patch);
    Build(s, r.Patch);
    TTreeNode* node = s.At(r.Node);
    ASSERT_TRUE(MayEditLabel(node));
    // Copied before the edit, so the modified flag can be checked against whether the label really
    // changed.
    const std::string old = node->Text();
    TreeCommandContext ctx = s.Ctx();
    // The command returns the label to show and stores the same text in the node; a refused edit
    // returns the old label.
    EXPECT_EQ(EditNodeLabel(ctx, node, r.Typed), r.After);
    EXPECT_EQ(node->Text(), r.After);
    EXPECT_EQ(s.app.FirmwareModified, r.After != old);
    EXPECT_EQ(s.Texts(), r.Message == 0 ? std::vector<std::string>{}
                                        : std::vector<std::string>{s.app.Messages[r.Message]});
  }
}

TEST(Rename, TheKindFollowsTheNewName) {
  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  TTreeNode* file = s.At("DIR0/A.pa0");
  ASSERT_EQ(file->ImageIndex, ImageIndexOfName("A.pa0"));
  TreeCommandContext ctx = s.Ctx();
  EditNodeLabel(ctx, file, "LOGO.im0");
  // Another name with the same extension gives the expected picture, which shows that the part
  // before the dot does not matter here.
  EXPECT_EQ(file->ImageIndex, ImageIndexOfName("x.im0"));
  EXPECT_EQ(file->SelectedIndex, file->ImageIndex);
  // Without this check the test would prove nothing if both extensions happened to share a
  // picture.
  EXPECT_NE(file->ImageIndex, ImageIndexOfName("A.pa0"));
  // Directories keep the picture of directories, whatever their names.
  TTreeNode* dir = s.At("DIR1");
  EditNodeLabel(ctx, dir, "X.lu0");
  EXPECT_EQ(dir->ImageIndex, 0);

  // The root and the sections keep their names.
  EXPECT_FALSE(MayEditLabel(s.Root()));
  EXPECT_FALSE(MayEditLabel(nullptr));
  TreeSession p(true);
  fixtures::BuildSamplePatch(p);
  EXPECT_FALSE(MayEditLabel(p.At(kS0)));
  TreeCommandContext pctx = p.Ctx();
  // The edit command refuses a section by itself, so the name is kept even if a caller skips
  // MayEditLabel.
  EXPECT_EQ(EditNodeLabel(pctx, p.At(kS0), "other"), kS0);
}

// One drag of a node onto another in a sample tree.
struct DropRow {
  const char* Label;
  const char* Dragged;
  const char* Target;
  bool Accepted;
  // Where the dragged node is afterwards: its parent's path and the parent's children.
  const char* Parent;
  const char* Children;
};

// Runs each row on a tree newly made by build, since an accepted drop rearranges it. The rows'
// pointers are used only during the call.
void RunDrops(bool patch, const std::vector<DropRow>& rows,
              const std::function<void(TreeSession&)>& build) {
  for (const DropRow& r : rows) {
    SCOPED_TRACE(r.Label);
    TreeSession s(patch);
    build(s);
    TTreeNode* dragged = s.At(r.Dragged);
    TTreeNode* target = s.At(r.Target);
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(target, nullptr);
    TreeCommandContext ctx = s.Ctx();
    // Asked before the drop, while the tree is still as the row describes. The question and the
    // action must give the same verdict, and only an accepted drop marks the firmware as modified.
    EXPECT_EQ(MayDrop(ctx, dragged, target), r.Accepted);
    EXPECT_EQ(DropNode(ctx, dragged, target), r.Accepted);
    EXPECT_EQ(s.app.FirmwareModified, r.Accepted);
    EXPECT_EQ(TreeSession::Children(s.At(r.Parent)), r.Children);
    // A refused drop is silent, unlike a refused deletion or rename.
    EXPECT_TRUE(s.prompt.Messages.empty());
  }
}

TEST(DragAndDrop, InAnImage) {
  const auto build = [](TreeSession& s) {
    fixtures::BuildSampleImage(s);
    TTreeNode* d2 = s.AddDir(s.Root(), "DIR2");
    s.AddFile(d2, "C.da0", 5);
    // Differs from DIR0's A.pa0 only in letter case, so dragging that file into DIR2 must fail,
    // whether it lands on the directory or on a file inside it.
    s.AddFile(d2, "a.PA0", 5);
  };
  RunDrops(
      false,
      {
          {"a file onto a directory: its last file", "DIR0/A.pa0", "DIR1", true, "DIR1", "A.pa0"},
          {"a file onto a file of another directory: just before it", "DIR0/B.im0", "DIR2/C.da0",
           true, "DIR2", "B.im0,C.da0,a.PA0"},
          {"a file onto a file beside it", "DIR0/B.im0", "DIR0/A.pa0", true, "DIR0", "B.im0,A.pa0"},
          {"a directory onto a directory: just before it", "DIR2", "DIR0", true, "",
           "DIR2,DIR0,DIR1"},
          {"a directory onto a file", "DIR1", "DIR0/A.pa0", false, "", "DIR0,DIR1,DIR2"},
          {"a name the directory holds, in any case", "DIR0/A.pa0", "DIR2", false, "DIR2",
           "C.da0,a.PA0"},
          {"a name beside the target file", "DIR0/A.pa0", "DIR2/C.da0", false, "DIR0",
           "A.pa0,B.im0"},
          {"onto its own directory", "DIR0/A.pa0", "DIR0", false, "DIR0", "A.pa0,B.im0"},
          {"onto itself", "DIR0/A.pa0", "DIR0/A.pa0", false, "DIR0", "A.pa0,B.im0"},
          {"onto the root", "DIR0/A.pa0", "", false, "DIR0", "A.pa0,B.im0"},
          {"the root", "", "DIR0", false, "", "DIR0,DIR1,DIR2"},
      },
      build);
}

TEST(DragAndDrop, InAPatch) {
  const std::string menus = kS0 + "/menus";
  const std::string code = kS1 + "/CANAL_P.RCU";
  const auto build = [](TreeSession& s) {
    fixtures::BuildSamplePatch(s);
    // Adds a second section with a directory, so files and directories can be moved between
    // sections, not only within one.
    TTreeNode* s3 = s.AddSection(3);
    TTreeNode* other = s.AddDir(s3, "other");
    s.AddFile(other, "O.da0", 5);
  };
  const std::string other = "Secci\xF3n-03/other";
  // Several rows point into temporary strings such as menus + "/M.pa0". These live until the end
  // of this whole statement, so the table must stay inside the call; moved into a variable, its
  // pointers would dangle.
  RunDrops(true,
           {
               {"the code file onto an empty section", code.c_str(), kS2.c_str(), true, kS2.c_str(),
                "CANAL_P.RCU"},
               {"the code file onto a section of directories", code.c_str(), kS0.c_str(), false,
                kS1.c_str(), "CANAL_P.RCU"},
               {"the code file onto a directory", code.c_str(), menus.c_str(), false, kS1.c_str(),
                "CANAL_P.RCU"},
               {"a file onto a section", (menus + "/M.pa0").c_str(), kS2.c_str(), false,
                menus.c_str(), "M.pa0"},
               {"a file onto a directory of another section", (menus + "/M.pa0").c_str(),
                other.c_str(), true, other.c_str(), "O.da0,M.pa0"},
               {"a file onto a file: just before it", (menus + "/M.pa0").c_str(),
                (other + "/O.da0").c_str(), true, other.c_str(), "M.pa0,O.da0"},
               {"a file onto the code file", (menus + "/M.pa0").c_str(), code.c_str(), false,
                menus.c_str(), "M.pa0"},
               {"a directory onto a section: its last directory", menus.c_str(), "Secci\xF3n-03",
                true, "Secci\xF3n-03", "other,menus"},
               {"a directory onto an empty section", menus.c_str(), kS2.c_str(), true, kS2.c_str(),
                "menus"},
               {"a directory onto a directory: just before it", other.c_str(), menus.c_str(), true,
                kS0.c_str(), "other,menus"},
               {"a directory onto a code section", menus.c_str(), kS1.c_str(), false, kS0.c_str(),
                "menus"},
               {"a directory onto a file", menus.c_str(), (other + "/O.da0").c_str(), false,
                kS0.c_str(), "menus"},
               {"a section", kS0.c_str(), kS2.c_str(), false, "",
                "Secci\xF3n-00,Secci\xF3n-01,Secci\xF3n-02,Secci\xF3n-03"},
           },
           build);
}

// Two separate limits are tested: the bytes in a section and its 16 directories. The byte rows
// bracket the first one: 64 500 + 1 020 = 65 520 is accepted, while 64 520 + 1 020 = 65 540 is
// refused.
TEST(DragAndDrop, PatchSectionsKeepTheirLimits) {
  // 32 + 16 + 20 + 64 452 = 64 520 bytes in section 0; 64 500 in section 1.
  const auto build = [](TreeSession& s) {
    s.AddFile(s.AddDir(s.AddSection(0), "full"), "big.da0", 64452);
    s.AddFile(s.AddDir(s.AddSection(1), "less"), "big.da0", 64432);
    TTreeNode* crowded = s.AddSection(2);
    for (int i = 0; i < 16; ++i) s.AddDir(crowded, "d" + std::to_string(i));
    TTreeNode* spare = s.AddSection(3);
    s.AddFile(s.AddDir(spare, "src"), "k.da0", 1000);
    // An empty directory, so that its refusal by the crowded section comes from the number of
    // directories and not from size.
    s.AddDir(spare, "dir");
  };
  const std::string s0 = "Secci\xF3n-00";
  const std::string s1 = "Secci\xF3n-01";
  const std::string s2 = "Secci\xF3n-02";
  const std::string s3 = "Secci\xF3n-03";
  // The last row moves d15 before d0 in the full section. The count stays at 16, so the directory
  // limit must not block a move within the same section.
  RunDrops(
      true,
      {
          // A file of 1 000 bytes takes 1 020 in a section with its entry.
          {"64 520 + 1 020 is too much", (s3 + "/src/k.da0").c_str(), (s0 + "/full").c_str(), false,
           (s3 + "/src").c_str(), "k.da0"},
          {"64 500 + 1 020 fits", (s3 + "/src/k.da0").c_str(), (s1 + "/less").c_str(), true,
           (s1 + "/less").c_str(), "big.da0,k.da0"},
          {"a seventeenth directory", (s3 + "/dir").c_str(), s2.c_str(), false, s3.c_str(),
           "src,dir"},
          {"nor before a directory of the full section", (s3 + "/dir").c_str(),
           (s2 + "/d3").c_str(), false, s3.c_str(), "src,dir"},
          {"a directory within its own full section", (s2 + "/d15").c_str(), (s2 + "/d0").c_str(),
           true, s2.c_str(), "d15,d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11,d12,d13,d14"},
      },
      build);
}

}  // namespace
}  // namespace tessera
