// The script translator on small hand-built scripts over the test opcode table
// (tests/resources/scripts/opcodes.ini), checked against the expected texts beside it.
#include "resources/scripttranslator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/panelfixture.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "resources/script.h"
#include "shell/asmtables.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using testing::ClassFile;
using testing::PutBE;
using Code = testing::ScriptCode;

const std::string kScriptsDir = std::string(TESSERA_SOURCE_DIR) + "/tests/resources/scripts/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of an expected text: one per LF, a final LF opening no further line.
Strings ExpectedLines(const std::string& name) {
  const std::string text = ReadFile(kScriptsDir + name + ".txt");
  EXPECT_FALSE(text.empty()) << "no expected text " << name;
  Strings lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::unique_ptr<TAsmInstrTable> TestTable() {
  auto table = std::make_unique<TAsmInstrTable>();
  SetDefaultAsmInstr(*table);
  ScriptedPrompt prompt;
  ParseAsmInstr(ReadFile(kScriptsDir + "opcodes.ini"), "opcodes.ini", *table, prompt);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ((*table)[0x13].Mnem, "ifnot # goto");
  return table;
}

constexpr uint16_t kEnd = 0x00, kLess = 0x0A, kMax = 0x0D, kNext = 0x0F, kPrint = 0x10,
                   kAssign = 0x11, kGoto = 0x12, kIfNot = 0x13, kKeep = 0x16, kFor = 0x1D,
                   kLoop = 0x1F, kUntil = 0x21, kWend = 0x22, kAddress = 0x2B, kNegate = 0x38,
                   kFix = 0x6C, kShow = 0x70, kRepeat = 0x71, kWait = 0x72;

struct Translated {
  bool Decoded = false;
  Strings Lines;
  Strings Problems;
  std::vector<ScriptedPrompt::Shown> Messages;
};

// A tree with the script in a directory "GAME" beside the class files given (and the panel of
// the same name, when given), then the script made from it.
Translated Translate(const Bytes& script, const std::vector<Bytes>& classFiles,
                     const TAsmInstrTable& table, const Bytes& panel = {}) {
  TNodeTree tree;
  TTreeNode* dir = testing::AddDirectory(tree, "GAME");
  for (size_t i = 0; i < classFiles.size(); ++i) {
    testing::AddPackedFile(tree, dir, "C" + std::to_string(i) + ".CLA", classFiles[i]);
  }
  if (!panel.empty()) testing::AddPackedFile(tree, dir, "TEST.PAN", panel);
  TTreeNode* node = testing::AddPackedFile(tree, dir, "TEST.CPI", script);
  MessageTable messages;
  messages.LoadBuiltins();
  ScriptedPrompt prompt;
  auto s = TMHWScript::Create(node, false, {table, messages, &prompt});
  EXPECT_TRUE(s);
  if (!s) return {};
  return {s->Decoded, s->Lines, s->Problems, prompt.Messages};
}

Bytes VarsClass() {
  testing::ClassSpec spec{.ClassName = "VARS"};
  for (const char* n : {"X", "Y", "NAME", "LIST", "COUNT"}) spec.Vars.push_back({.Name = n});
  return ClassFile(spec);
}

Code ExpressionsCode() {
  Code c;
  c.PushVar(0, 0).PushInt(5).Op(kAssign);
  c.PushVar(0, 1).PushLong(0xFFFFFFFF).Op(kAssign);
  c.PushVar(0, 2).PushString("two\nlines").Op(kAssign);
  // Two characters and their zero end on an odd byte and take one byte more; three do not.
  c.PushVar(0, 2).PushString("ab").Op(kAssign);
  c.PushVar(0, 2).PushString("abc").Op(kAssign);
  c.PushVar(0, 2).PushString("x\ry").Op(kAssign);
  c.PushVar(0, 7).PushVar(0, 0).Op(kNegate).Op(kKeep).Op(kFix).Op(kAssign);
  c.PushVar(0, 0).PushInt(1).PushInt(2).Op(kMax).Op(kAssign);
  c.Increment(0, 4);
  c.PushInt(7).Op(kShow);
  c.PushVar(0, 1).Op(0x1A0);
  c.PushInt(1).PushInt(2).PushInt(3).Op(kPrint);
  c.PushInt(9).Var(kAddress, 0, 3).Op(0x03).Word(0x12).Op(kPrint);
  c.Op(kWait).Word(500).Op(kEnd);
  return c;
}

Code BlocksCode() {
  Code c;
  c.PushVar(0, 0).PushInt(3).Op(kLess);
  c.Jump(kIfNot, 3);  // 3: up to the jump at 7
  c.PushVar(0, 1).PushInt(1).Op(kAssign);
  c.Jump(kGoto, 3);  // 7: the else part up to 11
  c.PushVar(0, 1).PushInt(2).Op(kAssign);
  c.PushVar(0, 0).PushInt(5).Op(kLess);  // 11
  c.Jump(kIfNot, 5);                     // 14: up to 20
  c.PushVar(0, 1).PushInt(3).Op(kLess);
  c.Jump(kIfNot, 1);  // 18: up to 20 as well
  c.Increment(0, 4);
  c.Jump(kGoto, 1);  // 20: over one instruction, hidden
  c.Increment(0, 0);
  c.PushVar(0, 0).PushInt(9).Op(kLess);
  c.Jump(kIfNot, 1);  // 25: up to 27
  c.Increment(0, 1);
  c.Increment(0, 4);  // 27
  c.Jump(kGoto, 2);   // 28: right after a closed if block: an else part up to 31
  c.Increment(0, 0).Increment(0, 1);
  EXPECT_EQ(c.Count(), 31);
  c.Op(kEnd);
  return c;
}

Code LoopsCode() {
  Code c;
  // The loop variable, its step, its limit and its start.
  c.PushVar(0, 0).PushInt(1).PushInt(10).PushInt(0).Op(kFor).Jump(kLoop, 0);
  c.Increment(0, 1).Op(kNext);
  c.Jump(kLoop, 0).Increment(0, 0).PushVar(0, 0).PushVar(0, 1).Op(kLess).Op(kWend);
  c.Jump(kLoop, 0).Increment(0, 1).PushVar(0, 1).PushInt(0).Op(kLess).Op(kUntil);
  // A loop start with a count above 0 drops the next line.
  c.Jump(kLoop, 2).Increment(0, 2).Increment(0, 0).PushVar(0, 1).Op(kWend);
  c.Op(kRepeat).Word(3).Op(kEnd);
  return c;
}

// Method calls of the panel's widgets.
Code MethodsCode() {
  Code c;
  c.Op(0x03).Word(0x12).Op(0x03).Word(0x30).PushInt(4).Op(0x03).Word(0xFFFF).Op(kAssign).Op(kEnd);
  return c;
}

Bytes MethodsPanel() {
  testing::PanelSpec spec{.Refresh = 0x12, .Name = "TEST"};
  for (const char* n : {"FRAME", "LIST", "OK"}) spec.Widgets.push_back({.Name = n, .Texts = {""}});
  spec.Widgets[2].Method = 0x12;
  spec.Widgets[1].Method = 0x30;
  return testing::PanelFile(spec);
}

Code UnfollowableCode() {
  Code c;
  c.Op(0x80).Op(0x83).Op(0x341).Op(kAssign).Op(0x81).Op(0x84).Op(kLoop).Op(kNext).Op(0x82).Op(kEnd);
  return c;
}

TEST(ScriptTranslator, TurnsBytecodeIntoTheExpectedText) {
  const auto table = TestTable();
  // The same table with the loop start printing no number, as a damaged table could.
  TAsmInstrTable broken = *table;
  broken[kLoop].Kind = "secondary";
  testing::ClassSpec loops{.ClassName = "LOOPS"};
  for (const char* n : {"I", "N", "DONE"}) loops.Vars.push_back({.Name = n});

  struct Row {
    const char* expected;
    Bytes script;
    std::vector<Bytes> classes;
    const TAsmInstrTable* table;
    Bytes panel = {};
  };
  const Row rows[] = {
      {"worked_example",
       testing::ScriptFile("TEST", {}, {0x00, 0x64, 0x00, 0x05, 0x00, 0x65, 0x00, 0x00}),
       {},
       table.get()},
      {"expressions",
       testing::ScriptFile("EXPR", {"VARS"}, ExpressionsCode().bytes()),
       {VarsClass()},
       table.get()},
      {"blocks",
       testing::ScriptFile("BLOCKS", {"VARS"}, BlocksCode().bytes()),
       {VarsClass()},
       table.get()},
      {"loops",
       testing::ScriptFile("LOOPS", {"LOOPS"}, LoopsCode().bytes()),
       {ClassFile(loops)},
       table.get()},
      {"unfollowable", testing::ScriptFile("BROKEN", {}, UnfollowableCode().bytes()), {}, &broken},
      {"methods",
       testing::ScriptFile("METHODS", {}, MethodsCode().bytes()),
       {},
       table.get(),
       MethodsPanel()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    const Translated t = Translate(row.script, row.classes, *row.table, row.panel);
    EXPECT_TRUE(t.Decoded);
    EXPECT_EQ(t.Lines, ExpectedLines(row.expected));
  }
}

TEST(ScriptTranslator, ListsWhatItCouldNotFollowOnce) {
  const auto table = TestTable();
  TAsmInstrTable broken = *table;
  broken[kLoop].Kind = "secondary";
  const Translated t =
      Translate(testing::ScriptFile("BROKEN", {}, UnfollowableCode().bytes()), {}, broken);
  // The notes of the text, and the opcode that the table does not name.
  Strings notes;
  for (const std::string& line : t.Lines) {
    if (line.starts_with("  // ")) notes.push_back(line.substr(5));
  }
  ASSERT_EQ(notes.size(), 5u);
  Strings expected = notes;
  expected.insert(expected.begin() + 2, "Funci\xF3n desconocida : 0341");
  EXPECT_EQ(t.Problems, expected);

  // Without a table every opcode is unnamed: each is listed once however often it occurs.
  TAsmInstrTable none;
  SetDefaultAsmInstr(none);
  const Translated bare = Translate(
      testing::ScriptFile("BARE", {}, Code().Op(7).Op(9).Op(7).Op(7).Op(9).Op(kEnd).bytes()), {},
      none);
  EXPECT_EQ(bare.Problems,
            (Strings{"Funci\xF3n desconocida : 0007", "Funci\xF3n desconocida : 0009",
                     "Funci\xF3n desconocida : 0000"}));
  EXPECT_EQ(bare.Lines, (Strings{"script BARE(){", "  func0007();", "  func0009();",
                                 "  func0007();", "  func0007();", "  func0009();", "}"}));
}

TEST(ScriptTranslator, ReadsNothingPastTheCodeAndAlwaysEnds) {
  const auto table = TestTable();
  struct Row {
    const char* what;
    Bytes code;
    Strings lines;
  };
  const Row rows[] = {
      // The first instruction is decoded without code: opcode 0 from the bytes past the end.
      {"no code", {}, {"script CUT(){", "}"}},
      // Nothing printed: the closing brace comes after the script line.
      {"a string constant cut short", {0x00, 0x05, 0x00, 0x09, 'a', 'b'}, {"script CUT(){", "}"}},
      // The length allows one character; the padding after it starts opcode 6300, unnamed.
      {"a string shorter than its length",
       {0x00, 0x05, 0x00, 0x01, 'a', 'b', 'c', 0x00, 0x00, 0x65},
       {"script CUT(){", "  func6300(\"a\");", "}"}},
      {"an operand cut short", {0x00, 0x04, 0x00, 0x00, 0x12}, {"script CUT(){", "}"}},
      {"a jump cut short", {0x00, 0x13, 0x00}, {"script CUT(){", "  if () {", "}"}},
      {"an odd byte at the end", {0x00, 0x65, 0x00}, {"script CUT(){", "  print(ParamValue)", "}"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Only the code itself: the file ends where the code does.
    const Translated t = Translate(testing::ScriptFile("CUT", {}, row.code), {}, *table);
    EXPECT_TRUE(t.Decoded);
    EXPECT_EQ(t.Lines, row.lines);
  }
}

TEST(ScriptTranslator, TextThatGrowsWithoutEndIsStopped) {
  auto table = TestTable();
  // Each instruction doubles the expression on the stack.
  TAsmInstr& twice = (*table)[0x90];
  twice = TAsmInstr{.Name = "twice",
                    .Kind = "secondary",
                    .Pop = 1,
                    .Push = 1,
                    .Peek = 1,
                    .Mnem = "#",
                    .Undefined = 0};
  Code c;
  c.PushInt(1);
  for (int i = 0; i < 4000; ++i) c.Op(0x90);
  c.Op(0x65).Op(kEnd);
  const auto started = std::chrono::steady_clock::now();
  const Translated t = Translate(testing::ScriptFile("GROW", {}, c.bytes()), {}, *table);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(seconds, 20.0);
  ASSERT_GE(t.Lines.size(), 3u);
  EXPECT_EQ(t.Lines.back(), "}");
  const std::string& note = t.Lines[t.Lines.size() - 2];
  EXPECT_NE(note.find("el texto es demasiado largo"), std::string::npos) << note.substr(0, 200);
  ASSERT_EQ(t.Problems.size(), 1u);
  size_t total = 0;
  for (const std::string& line : t.Lines) total += line.size();
  EXPECT_LT(total, size_t{256} << 20);
}

}  // namespace
}  // namespace tessera
