/*
 * Builds small resource trees in memory, creates scripts from their nodes and compares the decoded
 * lines, loaded classes, matching panel and reported problems with what the tree holds. Creation
 * unpacks the node, reads the header, loads the classes it names and then translates the code; a
 * bad header or a missing class leaves a script that is not decoded. The show argument decides
 * where a message goes: into the prompt when true, into the script's lines when false for those
 * failures. Lookups depend on the order in which nodes were added, so the order of the Add calls
 * is part of each case.
 */
#include "resources/script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/panelfixture.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "resources/stringstack.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using testing::AddDirectory;
using testing::AddPackedFile;
using testing::ClassFile;
using testing::ScriptFile;

// A class of the given internal name whose one variable tells where the file lies.
Bytes ClassAt(const std::string& internalName, const std::string& where) {
  return ClassFile({.ClassName = internalName, .Vars = {{.Name = where, .Type = 2, .Len1 = 1}}});
}

// Owns what a script needs around it: the instruction table, the messages and a prompt that
// records the boxes shown. Get hands out the address of the prompt, so this object must outlive
// the use of what it returns.
struct Environment {
  Environment() {
    // The table already exists here although it is declared further down, since member
    // initializers run before the constructor body.
    SetDefaultAsmInstr(*table);
    messages.LoadBuiltins();
  }
  ScriptEnvironment Get() { return {*table, messages, &prompt}; }
  std::unique_ptr<TAsmInstrTable> table = std::make_unique<TAsmInstrTable>();
  MessageTable messages;
  ScriptedPrompt prompt;
};

TEST(ScriptClassLookup, TakesTheFirstMatchInItsOrderOfPlaces) {
  // The values index both kPlaceNames and dirs, so the names must stay in this order. kPlaces is
  // the number of places.
  enum Place { kSibling, kBasic, kCommun, kOther, kSection, kPlaces };
  const char* const kPlaceNames[] = {"GAME", "basic", "COMMUN", "OTHER", "EXTRA"};
  struct Row {
    std::vector<Place> holders;
    const char* found;  // the directory of the class loaded; null: none
  };
  const Row rows[] = {
      {{kSibling, kBasic, kCommun, kOther, kSection}, "GAME"},
      {{kBasic, kCommun, kOther, kSection}, "basic"},
      // "OTHER" comes before "basic" in the tree, but the named directories come first.
      {{kOther, kBasic}, "basic"},
      {{kCommun, kOther, kSection}, "COMMUN"},
      {{kOther, kSection}, "OTHER"},
      {{kSection}, "EXTRA"},
      {{}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.found ? row.found : "none");
    TNodeTree tree;
    TTreeNode* dirs[kPlaces];
    // The nodes are added in tree order, not in enum order: OTHER has to stand before basic, or
    // the row with just those two could not tell a named directory from the first one found.
    dirs[kSibling] = AddDirectory(tree, "GAME");
    dirs[kOther] = AddDirectory(tree, "OTHER");
    dirs[kBasic] = AddDirectory(tree, "basic");
    dirs[kCommun] = AddDirectory(tree, "COMMUN");
    TTreeNode* section =
        AddNode(nullptr, 0, "SECTION 1", tree.GetFirstNode(), tree, NodeKind::Section);
    dirs[kSection] = AddNode(nullptr, 0, "EXTRA", section, tree, NodeKind::Directory);
    // Decoys everywhere: another class, and a file of the right bytes that is no class file.
    for (TTreeNode* d : dirs) {
      // The decoys go in before the real files, so a lookup that took the first class file, or
      // ignored the extension, would load one of them and show "decoy".
      AddPackedFile(tree, d, "OTHER.CLA", ClassAt("SOMEONE", "decoy"));
      AddPackedFile(tree, d, "PLAYER.PAN", ClassAt("Player", "decoy"));
    }
    // The files are named differently from the class; the case of the name does not count.
    for (Place p : row.holders) {
      // File names such as P0.CLA have nothing in common with PLAYER, so only the name inside the
      // file can lead to a match.
      AddPackedFile(tree, dirs[p], "P" + std::to_string(p) + ".CLA",
                    ClassAt("PLAYER", kPlaceNames[p]));
    }
    TTreeNode* node = AddPackedFile(tree, dirs[kSibling], "MAIN.CPI",
                                    ScriptFile("MAIN", {"Player"}, {0x00, 0x00}));
    Environment env;
    auto script = TMHWScript::Create(node, false, env.Get());
    ASSERT_TRUE(script);
    EXPECT_EQ(script->ClassNames, Strings{"Player"});
    // The slot for a class exists even when the class is not found; it is then null, so indexes
    // into ClassNames and Classes stay parallel.
    ASSERT_EQ(script->Classes.size(), 1u);
    if (row.found == nullptr) {
      EXPECT_FALSE(script->Decoded);
      EXPECT_EQ(script->Classes[0], nullptr);
      EXPECT_EQ(script->Lines, Strings{"\xA1 La clase \"Player\" no se ha encontrado !"});
      continue;
    }
    EXPECT_TRUE(script->Decoded);
    ASSERT_NE(script->Classes[0], nullptr);
    // The first variable carries the directory name written by ClassAt and so reveals which of the
    // equal classes was loaded.
    EXPECT_EQ(script->Classes[0]->Vars.at(0).Name, row.found);
    // The declaration keeps the script's spelling "Player", not the "PLAYER" of the class file.
    EXPECT_EQ(script->Lines, (Strings{"class Player;", "", "script MAIN(){", "}"}));
  }
}

TEST(ScriptClassLookup, PassesOverClassFilesThatCannotBeRead) {
  TNodeTree tree;
  TTreeNode* game = AddDirectory(tree, "GAME");
  TTreeNode* basic = AddDirectory(tree, "BASIC");
  // The name reads, but the class promises more variables than the file holds.
  Bytes damaged = ClassAt("PLAYER", "damaged");
  // The name still matches, so the lookup does pick this file in the first place it searches. It
  // must go on after the failed load, or the good class in BASIC would never be reached.
  damaged[1] = 40;
  AddPackedFile(tree, game, "BAD.CLA", damaged);
  // A name offset past the end of the file reads no name.
  Bytes lost = ClassAt("PLAYER", "lost");
  lost[8] = 0x7F;
  AddPackedFile(tree, game, "LOST.CLA", lost);
  AddPackedFile(tree, basic, "GOOD.CLA", ClassAt("PLAYER", "good"));
  // These calls rely on the order of adding: the first child is BAD.CLA and child 1 is LOST.CLA. A
  // directory has no class name and gives an empty string.
  EXPECT_EQ(TMHWScript::ReadClassName(game->GetFirstChild()), "PLAYER");
  EXPECT_EQ(TMHWScript::ReadClassName(game->Child(1)), "");
  EXPECT_EQ(TMHWScript::ReadClassName(game), "");
  TTreeNode* node = AddPackedFile(tree, game, "MAIN.CPI", ScriptFile("MAIN", {"PLAYER"}, {}));
  Environment env;
  auto script = TMHWScript::Create(node, false, env.Get());
  ASSERT_TRUE(script);
  ASSERT_TRUE(script->Decoded);
  ASSERT_NE(script->Classes[0], nullptr);
  EXPECT_EQ(script->Classes[0]->Vars.at(0).Name, "good");
  // The script names one class, so 0 is the only valid index. Both calls ask for a class that can
  // be loaded and are refused for the index alone.
  EXPECT_FALSE(script->LoadClass("PLAYER", 1));
  EXPECT_FALSE(script->LoadClass("PLAYER", -1));
}

TEST(ScriptResource, StopsAtTheFirstMissingClassWithItsMessage) {
  Environment env;
  // One environment serves both passes, so the recorded boxes are cleared in each before the
  // script is created.
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    TNodeTree tree;
    TTreeNode* dir = AddDirectory(tree, "GAME");
    AddPackedFile(tree, dir, "A.CLA", ClassAt("A", "a"));
    TTreeNode* node =
        AddPackedFile(tree, dir, "S.CPI", ScriptFile("S", {"A", "B", "C"}, {0x00, 0x00}));
    env.prompt.Messages.clear();
    auto script = TMHWScript::Create(node, show, env.Get());
    ASSERT_TRUE(script);
    EXPECT_FALSE(script->Decoded);
    const std::string message = "\xA1 La clase \"B\" no se ha encontrado !";
    // The list has its full length from the start. A is loaded, B stops the work, and C keeps its
    // null slot without a message of its own.
    ASSERT_EQ(script->Classes.size(), 3u);
    EXPECT_NE(script->Classes[0], nullptr);
    EXPECT_EQ(script->Classes[2], nullptr);
    if (show) {
      EXPECT_TRUE(script->Lines.empty());
      ASSERT_EQ(env.prompt.Messages.size(), 1u);
      EXPECT_EQ(env.prompt.Messages[0].Text, message);
      EXPECT_EQ(env.prompt.Messages[0].Icon, MsgIcon::Error);
    } else {
      EXPECT_EQ(script->Lines, Strings{message});
      EXPECT_TRUE(env.prompt.Messages.empty());
    }
  }
}

TEST(ScriptResource, HeaderShorterThanItPromisesIsRefusedAsMalformed) {
  Environment env;
  struct Row {
    const char* what;
    Bytes file;
  };
  // Byte 18 holds the class count, so this header announces 200 entries with only 11 bytes left
  // behind that offset. The row of 18 bytes ends just before the count.
  Bytes promising200(30, 0);
  promising200[18] = 200;
  // With no code in the file the class entry comes last, so dropping one byte cuts into that
  // entry.
  Bytes oneClassCut = ScriptFile("S", {"A"}, {});
  oneClassCut.pop_back();
  const Row rows[] = {{"200 classes in 30 bytes", promising200},
                      {"a class entry without its reserved bytes", oneClassCut},
                      {"no class count", Bytes(18, 0)}};
  for (const Row& row : rows) {
    for (bool show : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (show ? ", shown" : ""));
      TNodeTree tree;
      TTreeNode* node = testing::AddResourceNode(tree, "S.CPI", row.file);
      env.prompt.Messages.clear();
      auto script = TMHWScript::Create(node, show, env.Get());
      // Bytes that unpack but do not parse still make a script object, which carries the message.
      // Only a node that fails to unpack gives null, with the reason in the status argument.
      ASSERT_TRUE(script);
      EXPECT_FALSE(script->Decoded);
      if (show) {
        EXPECT_TRUE(script->Lines.empty());
        ASSERT_EQ(env.prompt.Messages.size(), 1u);
        EXPECT_EQ(env.prompt.Messages[0].Text, kMalformedResourceMessage);
      } else {
        EXPECT_EQ(script->Lines, Strings{kMalformedResourceMessage});
      }
    }
  }
  // A node that cannot be unpacked makes no script.
  TNodeTree tree;
  TTreeNode* dir = AddNode(nullptr, 0, "DIR", nullptr, tree);
  ResourceStatus why;
  EXPECT_EQ(TMHWScript::Create(dir, false, env.Get(), &why), nullptr);
  EXPECT_EQ(why.OwnText(), kMalformedResourceMessage);
}

TEST(ScriptResource, ShowsTheProblemsOfATranslationInOneBox) {
  Environment env;
  Bytes code;
  // Each pair forms one opcode, high byte first, from 0x0101 to 0x011E.
  for (uint8_t op = 1; op <= 30; ++op) code.insert(code.end(), {0x01, op});
  TNodeTree tree;
  TTreeNode* node = testing::AddResourceNode(tree, "NOTABLE.CPI", ScriptFile("N", {}, code));
  auto script = TMHWScript::Create(node, true, env.Get());
  ASSERT_TRUE(script);
  // Unknown opcodes are recorded as problems but do not make the decoding fail.
  EXPECT_TRUE(script->Decoded);
  // 30 unnamed opcodes; the code ends after the last of them.
  ASSERT_EQ(script->Problems.size(), 30u);
  ASSERT_EQ(env.prompt.Messages.size(), 1u);
  const std::string& box = env.prompt.Messages[0].Text;
  EXPECT_TRUE(
      box.starts_with("Funci\xF3n desconocida : 0101\r\nFunci\xF3n desconocida : 0102\r\n"));
  // The box lists 20 problems and counts the rest: 0x14 is the twentieth, so 0115 must be absent
  // and 10 remain. Problems itself keeps all 30.
  EXPECT_TRUE(box.ends_with("Funci\xF3n desconocida : 0114\r\n... (10 m\xE1s)"));
  EXPECT_EQ(box.find("0115"), std::string::npos);

  env.prompt.Messages.clear();
  auto quiet = TMHWScript::Create(node, false, env.Get());
  // Without a box the problems are still collected in full, so a caller can read them from the
  // script.
  EXPECT_EQ(quiet->Problems, script->Problems);
  EXPECT_TRUE(env.prompt.Messages.empty());
}

TEST(ScriptResource, KeepsItsBytesAndNamesAndTheLastOpcodes) {
  Environment env;
  // The code reads as the opcodes 7, 9 and 0 and one odd byte. 0xAB is too short for an opcode and
  // does not count as the last one, yet it must survive in the buffer.
  const Bytes file = ScriptFile("HELLO   ", {}, {0x00, 0x07, 0x00, 0x09, 0x00, 0x00, 0xAB});
  TNodeTree tree;
  TTreeNode* node = testing::AddResourceNode(tree, "hello.cpi", file);
  auto script = TMHWScript::Create(node, false, env.Get());
  ASSERT_TRUE(script);
  // The base name comes from the node's text without its extension, the script name from the
  // header without its trailing spaces.
  EXPECT_EQ(script->BaseName, "hello");
  EXPECT_EQ(script->ScriptName, "HELLO");
  EXPECT_EQ(script->LastOp, 0);
  EXPECT_EQ(script->BeforeLastOp, 9);
  EXPECT_EQ(script->Buffer(), file);
  EXPECT_EQ(script->Panel, nullptr);
  // With no panel at all the usage is empty, unlike the "not used" text given when a panel exists
  // but names no such method.
  EXPECT_EQ(script->MethodUsage(5), "");
  // Spoiling the node's data first proves that SaveToNode writes from the script's own copy and
  // does not merely leave the node alone.
  node->Data().Data.assign(1, 0);
  ASSERT_TRUE(script->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node), file);

  // A sixteen-character name fills its field without a zero byte.
  TTreeNode* full = testing::AddResourceNode(
      tree, "NODOT", ScriptFile("SIXTEEN_CHARS_AB", {"CLASSNAME_16_CHR"}, {}));
  auto named = TMHWScript::Create(full, false, env.Get());
  ASSERT_TRUE(named);
  // A node text without a dot gives an empty base name, not the whole text.
  EXPECT_EQ(named->BaseName, "");
  EXPECT_EQ(named->ScriptName, "SIXTEEN_CHARS_AB");
  EXPECT_EQ(named->ClassNames, Strings{"CLASSNAME_16_CHR"});
}

TEST(ScriptPanel, NamesTheUsersOfAMethodInThePanelOfTheSameName) {
  using testing::WidgetSpec;
  // Method 7 is used twice by the panel itself and 18 once, so one answer has to combine panel
  // methods and widgets.
  testing::PanelSpec spec{.Initialization = 7, .Refresh = 18, .Finalization = 7, .Name = "MAIN"};
  for (int i = 0; i < 5; ++i)
    spec.Widgets.push_back(WidgetSpec{.Name = "W" + std::to_string(i), .Texts = {""}});
  spec.Widgets[3].Name = "OKBUTTON";
  spec.Widgets[3].Method = 18;
  spec.Widgets[1].Method = 7;
  spec.Widgets[4].Method = 7;
  TNodeTree tree;
  TTreeNode* dir = AddDirectory(tree, "MENUS");
  // This sibling comes first but its name does not contain the script's, so it must be passed
  // over. MAIN.PAN then matches main.cpi whatever the case.
  AddPackedFile(tree, dir, "OTHER.PAN", testing::PanelFile({.Refresh = 99}));
  AddPackedFile(tree, dir, "MAIN.PAN", testing::PanelFile(spec));
  TTreeNode* node = AddPackedFile(tree, dir, "main.cpi", ScriptFile("MAIN", {}, {}));
  Environment env;
  auto script = TMHWScript::Create(node, false, env.Get());
  ASSERT_TRUE(script);
  ASSERT_NE(script->Panel, nullptr);
  EXPECT_EQ(script->Panel->Node()->Text(), "MAIN.PAN");
  struct Row {
    uint32_t method;
    const char* usage;
  };
  // Panel methods come first, then widgets in index order with the index in brackets; the prefix
  // is the script's base name "main". W0 and W2 keep the fixture's default method and so answer to
  // 65535. 0x10012 is 65536 + 18 and must not be cut to 16 bits, where it would match 18.
  const Row rows[] = {
      {18, " - Used by : main.RefreshMethod, main:OKBUTTON (3)"},
      {7,
       " - Used by : main.InitializationMethod, main.FinalizationMethod, main:W1 (1), main:W4 (4)"},
      {65535, " - Used by : main:W0 (0), main:W2 (2)"},
      {19, " - Method not used by any widget !!!!"},
      {0x10012, " - Method not used by any widget !!!!"},
  };
  for (const Row& row : rows) EXPECT_EQ(script->MethodUsage(row.method), row.usage) << row.method;

  // The panel's name needs only to hold the base name and ".pa"; the first such sibling counts.
  TTreeNode* other = AddDirectory(tree, "OTHER");
  // MAINMENU.PAN contains "MENU.PA" and is added first, so it wins over the exact MENU.PAN.
  // Refresh 5 against 6 confirms which panel was read.
  AddPackedFile(tree, other, "MAINMENU.PAN", testing::PanelFile({.Refresh = 5, .Name = "MM"}));
  AddPackedFile(tree, other, "MENU.PAN", testing::PanelFile({.Refresh = 6, .Name = "M"}));
  TTreeNode* menu = AddPackedFile(tree, other, "MENU.CPI", ScriptFile("MENU", {}, {}));
  auto contained = TMHWScript::Create(menu, false, env.Get());
  ASSERT_TRUE(contained);
  ASSERT_NE(contained->Panel, nullptr);
  EXPECT_EQ(contained->Panel->Node()->Text(), "MAINMENU.PAN");
  EXPECT_EQ(contained->MethodUsage(5), " - Used by : MENU.RefreshMethod");
}

TEST(ScriptTextRoutines, BehaveAsTheTranslatorNeeds) {
  std::string s = "abcab";
  ReplaceLast("ab", "X", s);
  EXPECT_EQ(s, "abcX");
  ReplaceLast("zz", "Y", s);
  EXPECT_EQ(s, "abcX");
  s = "aaaa";
  ReplaceLast("aa", "b", s);  // overlapping occurrences: the last starts at the third character
  EXPECT_EQ(s, "aab");
  // An empty search text changes nothing. A plain backward search would find it at the end of the
  // string and append the "q".
  ReplaceLast("", "q", s);
  EXPECT_EQ(s, "aab");

  // Only spaces are removed, so trimming stops at the tab and keeps the two spaces before it.
  EXPECT_EQ(TrimRightSpaces("name  \t  "), "name  \t");
  EXPECT_EQ(TrimRightSpaces("   "), "");
  const Bytes bytes = {'a', 'b', 'c', 0, 'd'};
  // Reading ends at the zero byte, at the given length or at the end of the bytes, whichever comes
  // first; a negative length gives an empty text. From offset 4 just one byte is left for a field
  // of 16.
  EXPECT_EQ(ReadFixedString(bytes, 16), "abc");
  EXPECT_EQ(ReadFixedString(bytes, 2), "ab");
  EXPECT_EQ(ReadFixedString(bytes, -1), "");
  EXPECT_EQ(ReadFixedString(std::span<const uint8_t>(bytes).subspan(4), 16), "d");

  TStringStack stack;
  stack.Push("A");
  stack.Push("B");
  EXPECT_EQ(stack.Peek(), "B");
  EXPECT_EQ(stack.Count(), 2u);
  // Indexes count from the top of the stack: 0 would be "B", and 1 is the "A" below it.
  EXPECT_EQ(stack[1], "A");
  EXPECT_EQ(stack.Pop(), "B");
  EXPECT_EQ(stack.Pop(), "A");
  // Pop and Peek on an empty stack give an empty string, so a caller that must tell this from a
  // stored empty text has to ask Empty or Count.
  EXPECT_EQ(stack.Pop(), "");
  EXPECT_EQ(stack.Peek(), "");
  EXPECT_TRUE(stack.Empty());
}

}  // namespace
}  // namespace tessera
