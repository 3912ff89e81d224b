/*
 * Exercises reading the settings at start-up and writing them at close, in throwaway directories.
 * The tests lay out ini files below INIs, run StartConfiguration through Start, and compare the
 * resulting AppState and the messages caught by the scripted prompt; some then call
 * SaveConfiguration and read the file back. Tests that start with settings write an empty
 * asm_inst.ini first, because its absence raises a message of its own and would upset the message
 * checks.
 */
#include "shell/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "fixtures/tempdir.h"
#include "shell/language.h"

namespace tessera {
namespace {

using tessera::testing::TempDir;

// Compared as a whole, so the CR LF pairs and the final full stop count.
constexpr const char* kMissingIniDir =
    "INIs directory not found!\r\n"
    "Create a directory called INIs and move all the ini files to that directory.";

// The prompt is declared before the state because members are built in that order and the state's
// constructor takes the prompt.
struct Run {
  ScriptedPrompt prompt;
  std::unique_ptr<AppState> state = std::make_unique<AppState>(prompt);
};

// Returns the Run on the heap so that the prompt keeps its address while the state reports through
// it. The directory has to outlive the Run in tests that save, since the settings file lies inside
// it.
std::unique_ptr<Run> Start(const TempDir& dir) {
  auto run = std::make_unique<Run>();
  StartConfiguration(*run->state, dir.Dir());
  return run;
}

// An ASSERT in a helper leaves the helper only: at the first wrong message the window text goes
// unchecked, but the calling test carries on.
void ExpectBuiltinTexts(const AppState& s) {
  for (int p = 0; p < kMessageCount; ++p) {
    ASSERT_EQ(s.Messages[p], kBuiltinMessages[static_cast<size_t>(p)]) << "position " << p;
  }
  EXPECT_EQ(s.MainWindowTexts.at({"FileOpenItem", TextProperty::Caption}), "&Abrir...");
}

TEST(ConfigurationTest, FirstRunWithoutAnyFile) {
  TempDir dir("config");
  auto run = Start(dir);
  const AppState& s = *run->state;

  // Both complaints are raised in one start, the missing directory first. The ASSERT guards the
  // indexing below.
  ASSERT_EQ(run->prompt.Messages.size(), 2u);
  EXPECT_EQ(run->prompt.Messages[0].Text, kMissingIniDir);
  EXPECT_EQ(run->prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_NE(run->prompt.Messages[1].Text.find("asm_inst.ini"), std::string::npos);

  EXPECT_EQ(s.AppDir, dir.Dir());
  EXPECT_EQ(s.IniDir, dir.Dir() + "INIs/");
  // Slots are numbered from 1 in captions and settings but stored from 0, so slot 1 is
  // Languages[0]. An empty slot shows its number and a dash and is disabled; slot 1 is checked all
  // the same, as the default choice.
  for (int k = 1; k <= kLanguageSlotCount; ++k) {
    const LanguageSlot& slot = s.Languages[static_cast<size_t>(k - 1)];
    EXPECT_EQ(slot.Caption, std::to_string(k) + " -");
    EXPECT_FALSE(slot.Enabled);
    EXPECT_EQ(slot.Checked, k == 1);
  }
  ExpectBuiltinTexts(s);
  EXPECT_FALSE(s.Limitarpanelescon183elementos1);
  EXPECT_FALSE(s.Cambiaraminusculascuandoseimportanarchivos1);
  EXPECT_FALSE(s.Abrirresultadosdebusqueda1);
  EXPECT_FALSE(s.Comprimirinsertandoarchivosdesdetslozub1);
  EXPECT_TRUE(s.abladelongitudesalprincipio1);
  EXPECT_FALSE(s.Usararchivosexternos1);
  EXPECT_TRUE(s.RelativePositions);
  // Without stored values all four directories fall back to the program's own directory.
  for (const std::string* d : {&s.LastOpenedDirectory, &s.LastSavedDirectory,
                               &s.LastInsertDirectory, &s.LastExportDirectory}) {
    EXPECT_EQ(*d, dir.Dir());
  }
  EXPECT_EQ(s.LastFirmwareTypeOpened, 1);
  EXPECT_EQ(s.BytesPerLine, 16);
  EXPECT_EQ(s.ColumnWidth, 4);
  EXPECT_EQ(s.HexEditorWidth, 600);
  // The tables have usable names even without their ini files; the instruction name carries its
  // index as four hex digits, 0x340 giving func0340.
  EXPECT_EQ(s.VariableTypes[32].Name, "???");
  EXPECT_EQ(s.AsmInstr[0x340].Name, "func0340");

  // Nothing is written at close, and no file appears.
  EXPECT_FALSE(SaveConfiguration(*run->state));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("INIs/Tessera.ini")));
  // Still the two messages from the start: with no settings file to update, the save returns false
  // silently, unlike a write that fails on an existing file.
  EXPECT_EQ(run->prompt.Messages.size(), 2u);
}

// Covers how each kind of value is read. Section and key names match without regard to letter
// case, as the first two lines of the file show.
TEST(ConfigurationTest, StoredValuesAndTheirForms) {
  TempDir dir("config");
  dir.Write("INIs/asm_inst.ini", "");
  dir.Write("INIs/Tessera.ini",
            "[TESSERA]\r\n"
            "lastfirmwaretypeopened=268\r\n"  // low 8 bits: 12
            "LastOpenedDirectory=/data/images/\r\n"
            "LastSavedDirectory=\r\n"
            "LastInsertDirectory=\" /with blanks/ \"\r\n"
            "BytesPerLine=abc\r\n"
            "ColumnWidth=$102\r\n"
            "HexEditorWidth=0x258\r\n"
            "LimitPanelsWith183Widgets=1\r\n"
            "LowercaseFiles=-3\r\n"
            "OpenSearchResults=yes\r\n"
            "CompressWhenInsert=0\r\n");
  auto run = Start(dir);
  const AppState& s = *run->state;
  EXPECT_TRUE(run->prompt.Messages.empty());
  EXPECT_EQ(s.LastFirmwareTypeOpened, 12);
  EXPECT_EQ(s.LastOpenedDirectory, "/data/images/");
  // A key that is present but empty gives an empty directory; only a missing key, like
  // LastExportDirectory, falls back to the program directory.
  EXPECT_EQ(s.LastSavedDirectory, "");
  // The quotes are removed and the blanks inside them kept.
  EXPECT_EQ(s.LastInsertDirectory, " /with blanks/ ");
  EXPECT_EQ(s.LastExportDirectory, dir.Dir());
  // Text that is not a number gives the default, 16.
  EXPECT_EQ(s.BytesPerLine, 16);
  // The dollar sign marks hexadecimal: $102 is 258, and keeping the low 8 bits leaves 258 - 256 =
  // 2.
  EXPECT_EQ(s.ColumnWidth, 2);
  EXPECT_EQ(s.HexEditorWidth, 600);
  EXPECT_TRUE(s.Limitarpanelescon183elementos1);
  // Any number but 0 switches an option on, so -3 does; the word "yes" in the next key is no
  // number and leaves the default, off.
  EXPECT_TRUE(s.Cambiaraminusculascuandoseimportanarchivos1);
  EXPECT_FALSE(s.Abrirresultadosdebusqueda1);
  EXPECT_FALSE(s.Comprimirinsertandoarchivosdesdetslozub1);
}

// Two languages with files, in slots 1 and 9, and LanguageUsed values in and out of range.
TEST(ConfigurationTest, LanguageUsedPicksTheItemAndTheTexts) {
  // One row: the text stored after LanguageUsed, the item checked after the start, the first
  // message then in force, and the number found in the file after saving.
  struct Case {
    const char* stored;
    int checked;  // 0: none
    const char* text0;
    const char* written;
  };
  // A stored 0 checks no item and keeps the built-in texts, yet is saved as 1. 257 is cut to its
  // low 8 bits, 257 - 256 = 1, and text that is no number counts as 1.
  const Case cases[] = {
      {"0", 0, kBuiltinMessages[0], "1"},
      {"1", 1, "uno", "1"},
      {"9", 9, "nueve", "9"},
      {"257", 1, "uno", "1"},
      {"x", 1, "uno", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir("config");
    dir.Write("INIs/asm_inst.ini", "");
    dir.Write("INIs/Uno.ini", "[Uno]\r\nTranslation0=uno\r\n");
    dir.Write("INIs/Nueve.ini", "[Nueve]\r\nTranslation0=nueve\r\n");
    dir.Write("INIs/Tessera.ini", std::string("[Tessera]\r\nLanguage1=Uno\r\nLanguage9=Nueve\r\n") +
                                      "LanguageUsed=" + c.stored + "\r\n");
    auto run = Start(dir);
    const AppState& s = *run->state;
    EXPECT_EQ(s.Languages[0].Caption, "&1 - Uno");
    EXPECT_EQ(s.Languages[8].Caption, "&9 - Nueve");
    EXPECT_TRUE(s.Languages[0].Enabled && s.Languages[8].Enabled);
    EXPECT_FALSE(s.Languages[1].Enabled);
    // For the row with 0 no k is equal to c.checked, so the loop demands that every item be
    // unchecked.
    for (int k = 1; k <= kLanguageSlotCount; ++k) {
      EXPECT_EQ(s.Languages[static_cast<size_t>(k - 1)].Checked, k == c.checked) << k;
    }
    EXPECT_EQ(s.Messages[0], c.text0);
    // The language files translate position 0 only; a position they leave out keeps its built-in
    // text.
    EXPECT_EQ(s.Messages[1], kBuiltinMessages[1]);

    ASSERT_TRUE(SaveConfiguration(*run->state));
    const std::string written = dir.Read("INIs/Tessera.ini");
    // The line breaks on both sides make the search match the whole line, so a longer number
    // beginning with the same digit would not pass.
    EXPECT_NE(written.find(std::string("\r\nLanguageUsed=") + c.written + "\r\n"),
              std::string::npos)
        << written;
  }
}

// A language name becomes part of a file path, so a name holding a slash or backslash is refused,
// and a plain name counts only if its file exists.
TEST(ConfigurationTest, LanguageNamesMustBePlainFileNamesOfExistingFiles) {
  TempDir dir("config");
  dir.Write("INIs/asm_inst.ini", "");
  // This file and the next really exist at the places the names ../evil and sub/x lead to, with
  // matching sections, so only the check of the name keeps their texts out.
  dir.Write("evil.ini", "[../evil]\r\nTranslation0=outside\r\n");
  dir.Write("INIs/sub/x.ini", "[sub/x]\r\nTranslation0=below\r\n");
  // The settings file is Windows-1252; the file system spells the name in UTF-8.
  dir.Write("INIs/Espa\xC3\xB1ol.ini", "[espa\xD1OL]\r\nTranslation0=hola\r\n");
  dir.Write("INIs/Tessera.ini",
            "[Tessera]\r\n"
            "Language1=Missing\r\n"
            "Language2=../evil\r\n"
            "Language3=sub/x\r\n"
            "Language4=sub\\x\r\n"
            "Language5=Espa\xF1ol\r\n"
            "Language6=\r\n"
            "LanguageUsed=2\r\n");
  auto run = Start(dir);
  const AppState& s = *run->state;
  // A missing file (1), a refused name (2 to 4), an empty name (6) and an absent key (7) all leave
  // the same empty slot.
  for (int k : {1, 2, 3, 4, 6, 7}) {
    EXPECT_EQ(s.Languages[static_cast<size_t>(k - 1)].Caption, std::to_string(k) + " -");
    EXPECT_FALSE(s.Languages[static_cast<size_t>(k - 1)].Enabled);
  }
  // The caption keeps the Windows-1252 byte F1 from the settings file, although the file was found
  // under its UTF-8 name.
  EXPECT_EQ(s.Languages[4].Caption, "&5 - Espa\xF1ol");
  EXPECT_TRUE(s.Languages[4].Enabled);
  // The stored item is checked although it has no file, and the texts are the built-in ones.
  EXPECT_TRUE(s.Languages[1].Checked);
  ExpectBuiltinTexts(s);

  EXPECT_TRUE(SwitchLanguage(*run->state, 5));
  // The section is spelled with D1, the capital of F1, so this text arrives only if letter case is
  // ignored for accented letters too.
  EXPECT_EQ(s.Messages[0], "hola");
  EXPECT_FALSE(SwitchLanguage(*run->state, 3));  // disabled: nothing happens
  EXPECT_TRUE(s.Languages[4].Checked);
  EXPECT_EQ(s.Messages[0], "hola");
}

// Known keys are replaced where they stand, and missing ones are added at the end of the section,
// before its blank line. Comments, unknown keys and the same key in another section stay
// untouched.
TEST(ConfigurationTest, SavingRewritesOnlyItsOwnKeys) {
  TempDir dir("config");
  dir.Write("INIs/asm_inst.ini", "");
  dir.Write("INIs/Uno.ini", "[Uno]\r\n");
  const std::string before =
      "; kept\r\n"
      "[Tessera]\r\n"
      "Language1=Uno\r\n"
      "LanguageUsed=1\r\n"
      "LastFirmwareTypeOpened=12\r\n"
      "Unknown=stays\r\n"
      "BytesPerLine=20\r\n"
      "\r\n"
      "[Other]\r\n"
      "LanguageUsed=7\r\n";
  dir.Write("INIs/Tessera.ini", before);
  auto run = Start(dir);
  AppState& s = *run->state;
  s.LastOpenedDirectory = "/o";
  // The trailing blank makes the writer put this value in quotes, which is how it survives the
  // next start.
  s.LastSavedDirectory = "/s ";
  s.LastInsertDirectory = "/i";
  s.LastExportDirectory = "/bad\nline";  // cannot stand on a line: the file keeps its value
  s.BytesPerLine = 24;
  s.ColumnWidth = 2;
  s.HexEditorWidth = 640;
  s.Cambiaraminusculascuandoseimportanarchivos1 = true;
  ASSERT_TRUE(SaveConfiguration(s));
  // The open dialog was never shown: its filter index, 1, is stored.
  EXPECT_EQ(dir.Read("INIs/Tessera.ini"),
            "; kept\r\n"
            "[Tessera]\r\n"
            "Language1=Uno\r\n"
            "LanguageUsed=1\r\n"
            "LastFirmwareTypeOpened=1\r\n"
            "Unknown=stays\r\n"
            "BytesPerLine=24\r\n"
            "LastOpenedDirectory=/o\r\n"
            "LastSavedDirectory=\"/s \"\r\n"
            "LastInsertDirectory=/i\r\n"
            "ColumnWidth=2\r\n"
            "HexEditorWidth=640\r\n"
            "LimitPanelsWith183Widgets=0\r\n"
            "LowercaseFiles=1\r\n"
            "OpenSearchResults=0\r\n"
            "CompressWhenInsert=0\r\n"
            "\r\n"
            "[Other]\r\n"
            "LanguageUsed=7\r\n");

  // A second run reads back what the first wrote.
  auto again = Start(dir);
  EXPECT_EQ(again->state->LastSavedDirectory, "/s ");
  EXPECT_EQ(again->state->BytesPerLine, 24);
  EXPECT_TRUE(again->state->Cambiaraminusculascuandoseimportanarchivos1);
}

// The file turns read-only after Start has read it, so only the save meets the obstacle. It must
// return false, name the full path in one message and leave the old bytes whole.
TEST(ConfigurationTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  TempDir dir("config");
  dir.Write("INIs/asm_inst.ini", "");
  const std::string before = "[Tessera]\r\nBytesPerLine=20\r\n";
  dir.Write("INIs/Tessera.ini", before);
  auto run = Start(dir);
  ::chmod(dir.Path("INIs/Tessera.ini").c_str(), 0444);
  run->state->BytesPerLine = 32;
  EXPECT_FALSE(SaveConfiguration(*run->state));
  ASSERT_EQ(run->prompt.Messages.size(), 1u);
  EXPECT_EQ(run->prompt.Messages[0].Text, "Unable to write to " + dir.Path("INIs/Tessera.ini"));
  EXPECT_EQ(dir.Read("INIs/Tessera.ini"), before);
}

// On Linux /proc/self/exe links to the running program, which gives an independent answer to
// compare with. The closing slash matters because paths are formed by plain appending, as in
// AppDir followed by INIs/.
TEST(ConfigurationTest, ProgramDirectoryIsTheTestProgramsOwn) {
  const std::string d = ProgramDirectory();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/", d);
}

}  // namespace
}  // namespace tessera
