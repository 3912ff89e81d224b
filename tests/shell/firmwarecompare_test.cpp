/*
 * Builds pairs of small firmware images, compares them and checks the report, the counters, the
 * loaded trees and the dialogs involved. A test alters a copy of the base directories, writes both
 * images into a work directory, sets their paths and types, and then runs the comparison. Reports
 * are checked line by line or, once saved, byte for byte against stored reference texts. Dialog
 * answers are queued on the scripted prompt, so they must be pushed before the call that opens the
 * dialog.
 */
#include "shell/firmwarecompare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "firmware/receivertypes.h"
#include "fixtures/pack_reference.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/tempdir.h"
#include "shell/appstate.h"
#include "shell/openfilter.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDirectory;
using fixtures::FixtureFile;
using testing::TempDir;

const fs::path kGolden = fs::path(TESSERA_SOURCE_DIR) / "tests" / "shell" / "golden";

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
// The same contents packed with other flags give other stored bytes, which the tests use to tell a
// comparison of contents from one of raw data.
FixtureFile Packed(const std::string& name, const std::string& contents, uint8_t flags = 7) {
  return {name, testing::ReferencePackData(Bytes(contents), flags)};
}

// The image both sides of a comparison start from.
std::vector<FixtureDirectory> BaseDirectories() {
  // The order here is relied on: tests reach FONTS as element 1, DATA as element 2, LOGO.im0 as
  // file 1 of MENUS and CONFIG.da0 as file 0 of DATA. Insert new entries at the end.
  return {
      {"MENUS",
       {Packed("MAIN.pa0", "the main menu panel"), Packed("LOGO.im0", "rows of the logo picture")},
       false},
      {"FONTS", {{"ARIAL.da0", Bytes("\x81\x82\x83\x84\x85\x86\x87")}}, false},
      {"DATA",
       {Packed("CONFIG.da0", "key=value\r\nkey=other\r\nkey=value"),
        Packed("TABLE.da0", "1 2 3 4 5 6")},
       false},
  };
}

// Matches the exact letter case, and gives null for an unknown name, which callers dereference
// unchecked. The pointer goes into the vector, so look the directory up again after adding or
// erasing directories.
FixtureDirectory* Dir(std::vector<FixtureDirectory>& dirs, const std::string& name) {
  for (FixtureDirectory& d : dirs) {
    if (d.Name == name) return &d;
  }
  return nullptr;
}

// Members are constructed in the order they are declared: the prompt must come before the state
// that takes it, and the state before the comparison. Keep that order when adding fields.
struct CompareSetup {
  CompareSetup() : state(prompt), comparison(state) {
    state.Messages.LoadBuiltins();
    state.LastOpenedDirectory = dir.Dir();
    state.LastSavedDirectory = dir.Dir();
  }

  // Writes a type-1 image of the directories to a file of the work directory.
  std::string Image(const std::string& name, const std::vector<FixtureDirectory>& dirs) {
    fixtures::PioneerImageOptions o;
    o.Type = 1;
    o.Directories = dirs;
    o.SpareSlots = 2;
    const std::vector<uint8_t> bytes = fixtures::BuildPioneerImage(o).Bytes;
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
    return dir.Path(name);
  }
  // Sets the paths and types directly, without a dialog. The default type matches the type that
  // Image() builds.
  void Choose(const std::string& first, const std::string& second, int type = 1) {
    comparison.Paths = {first, second};
    comparison.Types = {type, type};
  }
  // The report as the save command writes it.
  std::string SavedReport() {
    // Queued first, because SaveReport() takes its file name from the dialog's answer.
    prompt.SaveAnswers.push_back({true, dir.Path("report.txt"), 0, {}});
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(comparison.SaveReport());
    return dir.Read("report.txt");
  }

  TempDir dir{"compare"};
  ScriptedPrompt prompt;
  AppState state;
  FirmwareComparison comparison;
};

// Binary mode keeps the line endings as stored. A file that cannot be opened reads as an empty
// string, so the caller checks for that before comparing.
std::string Golden(const std::string& name) {
  std::ifstream in(kGolden / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FirmwareCompare, ReportsAgainstGoldenFiles) {
  using Change = std::function<void(std::vector<FixtureDirectory>&)>;
  struct Row {
    const char* golden;
    Change change;
  } rows[] = {
      {"compare_identical.txt", [](std::vector<FixtureDirectory>&) {}},
      {"compare_changed.txt",
       [](std::vector<FixtureDirectory>& d) {
         // Only the last character differs, and the unpacked length stays at 11, so a check of the
         // length alone would miss it.
         Dir(d, "DATA")->Files[1] = Packed("TABLE.da0", "1 2 3 4 5 7");
       }},
      // A file added to a directory both have goes unreported; a directory does not.
      {"compare_added.txt",
       [](std::vector<FixtureDirectory>& d) {
         Dir(d, "MENUS")->Files.push_back(Packed("NEW.im0", "a new picture"));
         d.push_back({"EXTRA", {Packed("X.da0", "extra")}, false});
       }},
      {"compare_removed.txt",
       [](std::vector<FixtureDirectory>& d) {
         // Covers both kinds of loss: a whole directory, then CONFIG.da0 out of a directory that
         // stays. DATA is looked up after the erase because the elements have shifted.
         d.erase(d.begin() + 1);  // FONTS
         Dir(d, "DATA")->Files.erase(Dir(d, "DATA")->Files.begin());
       }},
      {"compare_moved.txt",
       [](std::vector<FixtureDirectory>& d) {
         // The copy must come before the pop_back, which destroys the original LOGO.im0.
         Dir(d, "DATA")->Files.push_back(Dir(d, "MENUS")->Files[1]);
         Dir(d, "MENUS")->Files.pop_back();
       }},
  };
  for (const Row& r : rows) {
    CompareSetup s;
    std::vector<FixtureDirectory> second = BaseDirectories();
    r.change(second);
    s.Choose(s.Image("ONE.RCU", BaseDirectories()), s.Image("TWO.RCU", second));
    std::vector<std::string> shown;
    // Set before Compare(), so that it receives the lines as they are produced; they must equal
    // the list kept by Report().
    s.comparison.OnLine = [&](const std::string& line) { shown.push_back(line); };
    s.comparison.Compare();
    EXPECT_TRUE(s.prompt.Messages.empty()) << r.golden;
    EXPECT_EQ(shown, s.comparison.Report()) << r.golden;
    const std::string golden = Golden(r.golden);
    ASSERT_FALSE(golden.empty()) << r.golden;
    EXPECT_EQ(s.SavedReport(), golden) << r.golden;
  }
}

TEST(FirmwareCompare, NamesMatchWithoutLetterCaseAndContentsAfterUnpacking) {
  CompareSetup s;
  std::vector<FixtureDirectory> second = BaseDirectories();
  // Other letter cases of a directory and a file: the same ones.
  Dir(second, "MENUS")->Name = "menus";
  // Looked up under the new name, since Dir() does not ignore letter case.
  Dir(second, "menus")->Files[0].Name = "main.PA0";
  // The same contents packed without back-references: other stored bytes, another length.
  Dir(second, "DATA")->Files[0] = Packed("CONFIG.da0", "key=value\r\nkey=other\r\nkey=value", 0);
  // Guards the premise: if both packings stored the same bytes, the test would prove nothing about
  // unpacking.
  ASSERT_NE(Dir(second, "DATA")->Files[0].Data, BaseDirectories()[2].Files[0].Data);
  // The same stream with zero bits after it, which decode as further end codes: again other
  // stored bytes for the same contents.
  Dir(second, "DATA")->Files[1].Data.push_back(0);
  s.Choose(s.Image("ONE.RCU", BaseDirectories()), s.Image("TWO.RCU", second));
  s.comparison.Compare();
  EXPECT_EQ(s.comparison.Different(), 0);
  EXPECT_EQ(s.comparison.Missing(), 0);
  // Two images without differences give five lines. The one different file below adds a sixth, at
  // index 3.
  EXPECT_EQ(s.comparison.Report().size(), 5u);

  // Directories of the first image are named as that image spells them.
  CompareSetup t;
  std::vector<FixtureDirectory> changed = BaseDirectories();
  Dir(changed, "MENUS")->Name = "menus";
  Dir(changed, "menus")->Files[0] = Packed("MAIN.pa0", "another panel");
  t.Choose(t.Image("ONE.RCU", BaseDirectories()), t.Image("TWO.RCU", changed));
  t.comparison.Compare();
  ASSERT_EQ(t.comparison.Report().size(), 6u);
  EXPECT_EQ(t.comparison.Report()[3], "El fichero \"MENUS:MAIN.pa0\" es diferente");
}

TEST(FirmwareCompare, SameFileContents) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree, NodeKind::Root);
  TTreeNode* dir = AddNode(nullptr, 0, "d", root, tree, NodeKind::Directory);
  // Every node gets the same name and parent, so the result can only depend on the contents.
  const auto file = [&](const std::vector<uint8_t>& b) {
    return AddNode(b.data(), static_cast<int32_t>(b.size()), "f", dir, tree, NodeKind::File);
  };
  const std::vector<uint8_t> text = Bytes("abcabcabcabc text");
  std::vector<uint8_t> packed = testing::ReferencePackData(text, 7);
  std::vector<uint8_t> literal = testing::ReferencePackData(text, 0);
  // Zero bits after a stream decode as end codes: pad the shorter one to the other's length.
  std::vector<uint8_t>& shorter = packed.size() < literal.size() ? packed : literal;
  // Copied before the resize below, because shorter is a reference and the padding changes the
  // vector it names.
  const std::vector<uint8_t> unpadded = shorter;
  shorter.resize(std::max(packed.size(), literal.size()), 0);
  // Also needed by the row of other lengths, which finds out which packing was padded by comparing
  // shorter with packed.
  ASSERT_NE(packed, literal);
  // Contents differ by the case of one letter, which counts here although it does not in names.
  const std::vector<uint8_t> other = testing::ReferencePackData(Bytes("abcabcabcabc texT"), 7);
  const std::vector<uint8_t> prefix = testing::ReferencePackData(Bytes("abcabcabcabc tex"), 7);
  struct Row {
    const char* what;
    std::vector<uint8_t> a;
    std::vector<uint8_t> b;
    bool same;
  } rows[] = {
      {"the same bytes", packed, packed, true},
      {"packed two ways, of equal length", packed, literal, true},
      {"packed two ways, of other lengths", unpadded, shorter == packed ? literal : packed, true},
      {"other contents", packed, other, false},
      {"contents that begin the same", packed, prefix, false},
      {"two empty files", {}, {}, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SameFileContents(*file(r.a), *file(r.b)), r.same) << r.what;
  }
}

TEST(FirmwareCompare, AFileThatDoesNotLoadIsReportedNotCompared) {
  CompareSetup s;
  const std::string good = s.Image("ONE.RCU", BaseDirectories());
  s.dir.Write("BAD.RCU", std::string(1000, 'x'));

  // A path typed by hand has no type yet: no loader takes it, and none says why.
  s.Choose(good, s.Image("TWO.RCU", BaseDirectories()));
  // Loading stops at the first failure: the expected report never mentions firmware 2, although
  // that file is good.
  s.comparison.Types[0] = 0;
  s.comparison.Compare();
  EXPECT_EQ(s.comparison.Report(),
            (std::vector<std::string>{"Cargando firmware 1 ...",
                                      "\xA1 No se ha podido cargar el firmware 1 !"}));
  EXPECT_TRUE(s.prompt.Messages.empty());

  // The second file refused by its loader, which says why in its own box first.
  s.Choose(good, s.dir.Path("BAD.RCU"));
  s.comparison.Compare();
  // Holds no line of the previous run, so Compare() starts a new report each time.
  EXPECT_EQ(s.comparison.Report(),
            (std::vector<std::string>{"Cargando firmware 1 ...", "Cargando firmware 2 ...",
                                      "\xA1 No se ha podido cargar el firmware 2 !"}));
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
  // The first file's tree is left from the attempt, the second's empty.
  EXPECT_FALSE(s.comparison.Tree(0).Empty());
  EXPECT_TRUE(s.comparison.Tree(1).Empty());
  s.comparison.ClearTrees();
  EXPECT_TRUE(s.comparison.Tree(0).Empty());
}

TEST(FirmwareCompare, PickingFilesAndWhenComparingIsAllowed) {
  CompareSetup s;
  const std::string one = s.Image("ONE.RCU", BaseDirectories());
  const std::string two = s.Image("TWO.RCU", BaseDirectories());
  // Leftovers of an earlier dialog, which PickFile() must clear before showing its own.
  s.state.OpenDialog.MultiSelect = true;
  s.state.OpenDialog.FileName = "left over";

  // The 13th entry is the Sony TS1A, the 4th the Strong 8000.
  s.prompt.OpenAnswers.push_back({true, one, 13, {}});
  s.comparison.PickFile(0);
  ASSERT_EQ(s.prompt.OpenDialogsShown.size(), 1u);
  // Used up before the next pick, which adds to this list and may invalidate the reference.
  const FileDialogState& shown = s.prompt.OpenDialogsShown[0];
  EXPECT_EQ(shown.Filter, CompareOpenFilter(s.state.Messages));
  EXPECT_EQ(shown.FilterIndex, 1);
  EXPECT_EQ(shown.FileName, "");
  EXPECT_EQ(shown.InitialDir, s.dir.Dir());
  EXPECT_FALSE(shown.MultiSelect);
  EXPECT_EQ(s.comparison.Paths[0], one);
  // The filter's position is not the type: entry 13 gives type 16, and entry 4 below gives type 5.
  EXPECT_EQ(s.comparison.Types[0], 16);
  EXPECT_FALSE(s.comparison.CompareEnabled());

  s.prompt.OpenAnswers.push_back({true, two, 4, {}});
  s.comparison.PickFile(1);
  EXPECT_EQ(s.comparison.Types[1], 5);
  EXPECT_TRUE(s.comparison.CompareEnabled());

  // A cancelled pick keeps what the box held.
  s.comparison.PickFile(1);
  // Both queued answers are used up by now, and the prompt treats an empty queue as a cancel.
  EXPECT_EQ(s.comparison.Paths[1], two);
  EXPECT_EQ(s.comparison.Types[1], 5);

  // Comparing needs two different paths that both name existing files. The types stay 16 and 5
  // from the picks, so only the paths decide.
  struct Row {
    std::string first;
    std::string second;
    bool enabled;
  } rows[] = {
      {one, two, true},
      {one, one, false},
      {one, s.dir.Path("MISSING.RCU"), false},
      {"", two, false},
      {one, s.dir.Path(""), false},  // a directory is no file
  };
  for (const Row& r : rows) {
    s.comparison.Paths = {r.first, r.second};
    EXPECT_EQ(s.comparison.CompareEnabled(), r.enabled) << r.first << " / " << r.second;
  }
}

TEST(FirmwareCompare, TheReportGoesToTheChosenTextFile) {
  CompareSetup s;
  s.Choose(s.Image("ONE.RCU", BaseDirectories()), s.Image("TWO.RCU", BaseDirectories()));
  s.comparison.Compare();
  // Differs from the work directory set by the constructor, so the check of InitialDir shows that
  // the dialog starts from this field.
  s.state.LastSavedDirectory = "/elsewhere/";
  fs::create_directories(s.dir.path() / "out");
  s.prompt.SaveAnswers.push_back({true, s.dir.Path("out/r.txt"), 0, {}});
  ASSERT_TRUE(s.comparison.SaveReport());
  const FileDialogState& shown = s.prompt.SaveDialogsShown.at(0);
  EXPECT_EQ(shown.Filter, "Archivo de texto (TXT)|*.txt");
  EXPECT_EQ(shown.FilterIndex, 1);
  EXPECT_EQ(shown.DefaultExt, "txt");
  EXPECT_EQ(shown.FileName, "");
  EXPECT_EQ(shown.InitialDir, "/elsewhere/");
  // A successful save remembers the folder of the chosen file, with its trailing slash.
  EXPECT_EQ(s.state.LastSavedDirectory, s.dir.Path("out/"));
  EXPECT_EQ(s.dir.Read("out/r.txt"), Golden("compare_identical.txt"));

  // A file that cannot be written is reported and left as it was.
  s.dir.Write("locked.txt", "kept");
  // Replaces all permissions with owner read: an ordinary user cannot open the file for writing,
  // yet the test can still read it back.
  fs::permissions(s.dir.path() / "locked.txt", fs::perms::owner_read);
  s.prompt.SaveAnswers.push_back({true, s.dir.Path("locked.txt"), 0, {}});
  EXPECT_FALSE(s.comparison.SaveReport());
  // Exactly one message also shows that the successful save before it raised none.
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_EQ(s.dir.Read("locked.txt"), "kept");

  // A cancelled dialog writes nothing.
  EXPECT_FALSE(s.comparison.SaveReport());
}

}  // namespace
}  // namespace tessera
