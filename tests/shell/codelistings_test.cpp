#include "shell/codelistings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"
#include "fixtures/textfixtures.h"
#include "fixtures/treesession.h"
#include "resources/scripttables.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::TreeSession;
using testing::TempDir;

const fs::path kGolden = fs::path(TESSERA_SOURCE_DIR) / "tests" / "shell" / "golden";

// A golden file's bytes as text.
std::string Golden(const std::string& name) {
  const std::vector<uint8_t> bytes = testing::ReadWholeFile((kGolden / name).string());
  return std::string(bytes.begin(), bytes.end());
}

TTreeNode* AddPacked(TreeSession& s, TTreeNode* dir, const std::string& name,
                     const std::vector<uint8_t>& raw) {
  return s.AddFile(dir, name, testing::LiteralPack(raw));
}

// A patch of two sections: the first with a directory holding a class, an application, a script
// that uses the class, and a panel, then an empty directory named like a class; the second with
// a damaged class and a script whose class is missing.
void BuildCodePatch(TreeSession& s) {
  s.app.VariableTypes[2].Name = "BYTE";
  s.app.VariableTypes[3].Name = "NUMBER";
  SetDefaultAsmInstr(s.app.AsmInstr);
  TTreeNode* first = s.AddSection(0);
  TTreeNode* menus = s.AddDir(first, "menus");
  AddPacked(s, menus, "PLAYER.CLA",
            testing::ClassFile({.ClassName = "PLAYER",
                                .Vars = {{.Name = "LIVES", .Type = 2, .Len1 = 3},
                                         {.Name = "SCORE", .Type = 3, .Len1 = 6, .Len2 = 2}}}));
  AddPacked(s, menus, "GAME.APP",
            testing::ApplicationFile("INIT", "EXIT", "PAL", {"PLAYER"}, {"a game"}));
  AddPacked(s, menus, "GAME.CPI", testing::ScriptFile("GAME", {"PLAYER"}, {}));
  AddPacked(s, menus, "GAME.PA0", std::vector<uint8_t>(40, 0));
  s.AddDir(first, "Q.CLA");
  TTreeNode* second = s.AddSection(1);
  TTreeNode* more = s.AddDir(second, "more");
  AddPacked(s, more, "BAD.CLA", {0x00, 0x05, 0x00});
  AddPacked(s, more, "LOST.CPI", testing::ScriptFile("LOST", {"NOPE"}, {}));
}

TEST(CodeListings, WritesTheThreeListingsInTreeOrder) {
  TreeSession s(true);
  BuildCodePatch(s);
  TempDir dir("codelistings");
  dir.Write("Classes.txt", std::string(5000, 'x'));
  TreeCommandContext ctx = s.Ctx();
  ASSERT_TRUE(ExtractAllCode(ctx, dir.Dir()));
  for (const char* name : {"Applications.txt", "Classes.txt", "Scripts.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dir.Read(name), Golden(std::string("codelistings_") + name));
  }
  EXPECT_TRUE(s.prompt.Messages.empty());
  EXPECT_FALSE(s.app.FirmwareModified);
  // Six files; the directories inside the sections count as well, so after the first section
  // (four files and two directories) the count reaches the total, and the percentage stays at
  // 100 from then on.
  EXPECT_EQ(s.app.ExportTotal, 6);
  EXPECT_EQ(s.app.ExportCount, 9);
  EXPECT_EQ(s.status, (std::vector<std::string>{"Guardando... 0%", "Guardando... 100%",
                                                "Guardando... 100%", ""}));
}

TEST(CodeListings, AnImageWithoutFilesGivesEmptyListings) {
  TreeSession s(false);
  s.AddDir(s.Root(), "empty");
  TempDir dir("codelistings-empty");
  TreeCommandContext ctx = s.Ctx();
  ASSERT_TRUE(ExtractAllCode(ctx, dir.Dir()));
  for (const char* name : {"Applications.txt", "Classes.txt", "Scripts.txt"}) {
    EXPECT_EQ(dir.Read(name), "") << name;
  }
  EXPECT_EQ(s.status.front(), "Guardando... 100%");
}

TEST(CodeListings, AListingThatCannotBeWrittenIsReported) {
  TreeSession s(true);
  BuildCodePatch(s);
  TempDir dir("codelistings-blocked");
  fs::create_directory(dir.path() / "Classes.txt");
  TreeCommandContext ctx = s.Ctx();
  EXPECT_FALSE(ExtractAllCode(ctx, dir.Dir()));
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_NE(s.prompt.Messages[0].Text.find("Classes.txt"), std::string::npos);
}

}  // namespace
}  // namespace tessera
