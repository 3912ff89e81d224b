/*
 * Feeds ini texts to the readers of the opcode and variable type tables and checks the entries and
 * the messages shown. Opcode entries first get their defaults, then the text overrides those its
 * sections name. The parsing tests work on strings in memory; the file tests write into a
 * temporary directory and also cover a missing file. Messages collect in a ScriptedPrompt, so an
 * empty list there means a clean read.
 */
#include "shell/asmtables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace tessera {
namespace {

namespace fs = std::filesystem;

struct Parsed {
  std::unique_ptr<TAsmInstrTable> table = std::make_unique<TAsmInstrTable>();
  ScriptedPrompt prompt;
};

// The defaults must be set before parsing, because ParseAsmInstr writes only the entries its text
// reaches.
std::unique_ptr<Parsed> Parse(std::string_view text) {
  auto p = std::make_unique<Parsed>();
  SetDefaultAsmInstr(*p->table);
  ParseAsmInstr(text, "asm_inst.ini", *p->table, p->prompt);
  return p;
}

void ExpectDefault(const TAsmInstrTable& t, int op, const std::string& name) {
  SCOPED_TRACE(name);
  const TAsmInstr& e = t[static_cast<size_t>(op)];
  EXPECT_EQ(e.Name, name);
  EXPECT_EQ(e.OpLen, 2);
  EXPECT_EQ(e.Kind, "function");
  EXPECT_EQ(e.Par, "");
  // The OR is 0 only if all six numbers are 0; a negative one would show as well.
  EXPECT_EQ(e.ParLen | e.Pop | e.Push | e.Peek | e.ModPush | e.Shift, 0);
  EXPECT_EQ(e.Mnem, "");
  EXPECT_EQ(e.Undefined, 1);
}

// Section names are hexadecimal: [0010] is entry 16. The entries on both sides and the two ends of
// the table, 0 and 0x340 = 832, show that nothing else was written.
TEST(AsmInstrTest, OneSectionNamesOneOpcodeAndTheRestKeepTheirDefaults) {
  const auto p = Parse("[0010]\r\nname=print\r\n");
  const TAsmInstrTable& t = *p->table;
  EXPECT_EQ(t[16].Name, "print");
  EXPECT_EQ(t[16].Undefined, 0);
  EXPECT_EQ(t[16].Kind, "function");
  ExpectDefault(t, 0, "func0000");
  ExpectDefault(t, 15, "func000F");
  ExpectDefault(t, 17, "func0011");
  ExpectDefault(t, 832, "func0340");
  EXPECT_TRUE(p->prompt.Messages.empty());
}

TEST(AsmInstrTest, KeyLinesMatchByTheirFirstLettersWhateverTheCase) {
  const auto p = Parse(
      "name=before any section\n"
      "; name=comment\n"
      "\n"
      "[0012]\n"
      "TYPE=jump\n"
      "parlen=4\n"
      "Par=int\n"
      "popx=2\n"
      "peek=1\n"
      "push=  1\n"
      "modpush=-1\n"
      "shift=$FF\n"
      "oplen=x10\n"
      "mnemonic=if (%s)\n"
      "name= blank kept \n"
      " name=leading blank matches nothing\n"
      "unknown=3\n"
      "[0012] \n"
      "typeOfThing=loop\n"
      "[0340]\r"
      "name\r"
      "oplen=0X20\r"
      "[0340]\r"
      "pop=+7");
  const TAsmInstrTable& t = *p->table;
  EXPECT_TRUE(p->prompt.Messages.empty());
  EXPECT_EQ(t[0].Name, "before any section");
  // Lines before the first section fill entry 0, but only a section header clears Undefined.
  EXPECT_EQ(t[0].Undefined, 1);

  const TAsmInstr& e = t[0x12];
  EXPECT_EQ(e.Undefined, 0);
  EXPECT_EQ(e.Kind, "loop");  // the line after "[0012] " (no section) still fills 0x12
  // "parlen" also begins with "par", so the longer key has to be recognised first or its value
  // would land in Par.
  EXPECT_EQ(e.ParLen, 4);
  EXPECT_EQ(e.Par, "int");
  EXPECT_EQ(e.Pop, 2);
  EXPECT_EQ(e.Peek, 1);
  // Numbers may have blanks in front and a sign, and $, x or 0X marks hexadecimal: x10 is 16. Text
  // values keep their blanks, as the name below shows.
  EXPECT_EQ(e.Push, 1);
  EXPECT_EQ(e.ModPush, -1);
  EXPECT_EQ(e.Shift, 255);
  EXPECT_EQ(e.OpLen, 16);
  EXPECT_EQ(e.Mnem, "if (%s)");
  EXPECT_EQ(e.Name, " blank kept ");

  // The lines of this section end in a lone CR, which counts as a line end just like LF and CR LF.
  const TAsmInstr& last = t[0x340];
  EXPECT_EQ(last.Name, "name");  // no "=": the whole line is the value
  EXPECT_EQ(last.OpLen, 32);
  EXPECT_EQ(last.Pop, 7);  // a section may come twice
  EXPECT_EQ(last.Undefined, 0);
}

// A bad number ends the reading, so earlier lines hold and later ones are lost. A section that
// names no opcode is skipped with its lines, even a bad number among them, and reading goes on;
// such sections share one message with their count and the first of them.
TEST(AsmInstrTest, FaultyLinesAreReportedAndWriteNothingOutsideTheTable) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;  // start of the one error shown, or empty for none
    std::function<void(const TAsmInstrTable&)> check;
  };
  const Case cases[] = {
      {"blank after a number stops the reading", "[0001]\npop=3\npush=1 \npeek=1\n",
       "'1 ' is not a valid integer value",
       [](const TAsmInstrTable& t) {
         EXPECT_EQ(t[1].Pop, 3);
         // The blank after the 1 makes the value invalid, so the default stays.
         EXPECT_EQ(t[1].Push, 0);
         EXPECT_EQ(t[1].Peek, 0);
       }},
      {"integer key without equals sign", "[0001]\noplen\nname=after\n",
       "'oplen' is not a valid integer value",
       [](const TAsmInstrTable& t) { EXPECT_EQ(t[1].Name, "func0001"); }},
      {"small letters name no opcode", "[0001]\nname=one\n[00a0]\nname=lost\npop=bad\n",
       "\"asm_inst.ini\": 1 section(s) name no opcode from 0000 to 0340 and were skipped with "
       "their lines, the first at line 3: [00a0]",
       [](const TAsmInstrTable& t) {
         EXPECT_EQ(t[1].Name, "one");
         EXPECT_EQ(t[0xA0].Name, "func00A0");
         EXPECT_EQ(t[0xA0].Undefined, 1);
       }},
      {"numbers past the table", "[0341]\nname=x\n[FFFF]\nname=y\n[0002]\nname=two\n",
       "\"asm_inst.ini\": 2 section(s) name no opcode from 0000 to 0340 and were skipped with "
       "their lines, the first at line 1: [0341]",
       [](const TAsmInstrTable& t) {
         EXPECT_EQ(t[2].Name, "two");
         // Lines of a skipped section must not fall into entry 0, as lines before the first
         // section do.
         EXPECT_EQ(t[0].Name, "func0000");
         EXPECT_EQ(t[832].Name, "func0340");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = Parse(c.text);
    ASSERT_EQ(p->prompt.Messages.size(), 1u);
    EXPECT_EQ(p->prompt.Messages[0].Icon, MsgIcon::Error);
    EXPECT_EQ(p->prompt.Messages[0].Text, c.message);
    c.check(*p->table);
  }
}

class TableFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("tessera-asm-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(TableFilesTest, MissingOpcodeFileIsReportedAndLeavesTheDefaults) {
  auto table = std::make_unique<TAsmInstrTable>();
  (*table)[5].Name = "stale";
  ScriptedPrompt prompt;
  // The stale name must go even though there is no file: loading sets the defaults before it
  // reads.
  LoadAsmInstr(Path("asm_inst.ini"), *table, prompt);
  ExpectDefault(*table, 5, "func0005");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_NE(prompt.Messages[0].Text.find(Path("asm_inst.ini")), std::string::npos);

  // The temporary stream closes at the end of this statement, so the file is fully written before
  // it is loaded.
  std::ofstream(Path("asm_inst.ini"), std::ios::binary) << "[0005]\r\nname=five\r\n";
  prompt.Messages.clear();
  LoadAsmInstr(Path("asm_inst.ini"), *table, prompt);
  EXPECT_EQ((*table)[5].Name, "five");
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(TableFilesTest, VariableTypesByTwoDigitSections) {
  TVariableTypeTable types;
  LoadVariableTypes(Path("Var.ini"), types);
  for (const TVariableTypes& v : types) EXPECT_EQ(v.Name, "???");

  std::ofstream(Path("Var.ini"), std::ios::binary)
      << "[00]\r\ntype=byte\r\n[1f]\r\ntype=\"text \"\r\n[20]\r\nname=no type key\r\n";
  LoadVariableTypes(Path("Var.ini"), types);
  EXPECT_EQ(types[0].Name, "byte");
  EXPECT_EQ(types[1].Name, "???");
  EXPECT_EQ(types[0x1F].Name, "text ");
  EXPECT_EQ(types[0x20].Name, "???");
}

}  // namespace
}  // namespace tessera
