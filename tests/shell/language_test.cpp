/*
 * Writes INI files into a temporary program directory, starts the configuration there and compares
 * the loaded messages and main-window texts with what was written. The language chosen by
 * LanguageUsed is loaded during Start(), so its file has to exist before that call. SwitchLanguage
 * and LoadLanguage then replace the texts in the same AppState, which lets a test see whether
 * anything of the previous language survives.
 */
#include "shell/language.h"

#include <gtest/gtest.h>

#include <memory>

#include "fixtures/tempdir.h"
#include "shell/configuration.h"

namespace tessera {
namespace {

using tessera::testing::TempDir;

// A program directory with two language files in slots 1 and 2 and the settings naming them.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slot 1 is the language in use at startup. The language files themselves are left to each
    // test, and slot 3 names one that no test writes.
    dir_.Write("INIs/asm_inst.ini", "");
    dir_.Write("INIs/Tessera.ini",
               "[Tessera]\r\nLanguage1=Full\r\nLanguage2=Part\r\nLanguage3=Other\r\n"
               "LanguageUsed=1\r\n");
  }
  std::unique_ptr<AppState> Start() {
    auto state = std::make_unique<AppState>(prompt_);
    StartConfiguration(*state, dir_.Dir());
    return state;
  }
  // A file that gives every key the text "<name> <key>".
  void WriteComplete(const std::string& name) {
    // The value carries both the language and the key, so a wrong mapping shows where it came
    // from: "Full 125" found at position 206 proves that key 125 of Full feeds that position.
    std::string text = "[" + name + "]\r\n";
    for (int key = 0; key < kLanguageKeyCount; ++key) {
      text += "Translation" + std::to_string(key) + "=" + name + " " + std::to_string(key) + "\r\n";
    }
    dir_.Write("INIs/" + name + ".ini", text);
  }
  static std::string Component(const AppState& s, const char* name, TextProperty p) {
    // The lookup throws when the component has no such property, so a missing entry fails the test
    // and is not mistaken for an empty text.
    return s.MainWindowTexts.at({name, p});
  }

  TempDir dir_{"language"};
  ScriptedPrompt prompt_;
};

TEST_F(LanguageTest, MissingKeysTakeTheBuiltinTextsAndNothingOfTheLanguageBefore) {
  WriteComplete("Full");
  // The settings call this language Part, while the section is [PART] and one key starts in lower
  // case: both must be found regardless of case. Keys left out here are the ones expected to fall
  // back later.
  dir_.Write("INIs/Part.ini",
             "[PART]\r\n"
             "translation8=\"Ya existe : \"\r\n"  // quotes keep the trailing blank
             "Translation9=\r\n"                  // present but empty
             "Translation31=\xAB\x80\x9D\xBB\r\n"
             "Translation51=Abrir\r\n"  // a main-window caption
             "Translation322=Info\r\n"
             "Translation326=Min\xFAsculas\r\n");
  auto state = Start();
  AppState& s = *state;
  // Full is loaded first so that every text differs from its built-in one. Without this step the
  // fallback checks after the switch could pass on a table that had never been changed.
  EXPECT_EQ(s.Messages[0], "Full 0");
  EXPECT_EQ(s.Messages[206], "Full 125");
  EXPECT_EQ(Component(s, "Cambiaraminusculascuandoseimportanarchivos1", TextProperty::Caption),
            "Full 326");

  ASSERT_TRUE(SwitchLanguage(s, 2));
  EXPECT_EQ(s.Messages[8], "Ya existe : ");
  // A key that is present with no value counts as a translation to the empty text. Only an absent
  // key brings the built-in text.
  EXPECT_EQ(s.Messages[9], "");
  EXPECT_EQ(s.Messages[31], "\xAB\x80\x9D\xBB");
  EXPECT_EQ(s.Messages[278], "Info");
  // Part.ini sets none of these positions. A leftover such as "Full 0" at position 0 would mean
  // that the switch had merged the new file into the old texts.
  for (int p : {0, 10, 206, 295, 360}) {
    EXPECT_EQ(s.Messages[p], kBuiltinMessages[static_cast<size_t>(p)]) << "position " << p;
  }
  EXPECT_EQ(Component(s, "FileOpenItem", TextProperty::Caption), "Abrir");
  EXPECT_EQ(Component(s, "File1", TextProperty::Caption), "&Archivo");
  EXPECT_EQ(Component(s, "Cambiaraminusculascuandoseimportanarchivos1", TextProperty::Caption),
            "Min\xFAsculas");
  EXPECT_EQ(Component(s, "ToolButton28", TextProperty::Hint), "Comparar firmwares...");
}

TEST_F(LanguageTest, AFileWithoutTheLanguagesSectionGivesTheBuiltinTexts) {
  dir_.Write("INIs/Full.ini", "[Other]\r\nTranslation0=wrong section\r\n");
  auto state = Start();
  // The slot is enabled although the file lacks a [Full] section, so being selectable says nothing
  // about the file having usable texts.
  EXPECT_TRUE(state->Languages[0].Enabled);
  EXPECT_EQ(state->Messages[0], kBuiltinMessages[0]);
}

TEST_F(LanguageTest, ClickingTheCheckedItemLeavesNoneCheckedAndLoadsLanguageOne) {
  WriteComplete("Full");
  WriteComplete("Part");
  auto state = Start();
  AppState& s = *state;
  ASSERT_TRUE(SwitchLanguage(s, 2));
  EXPECT_FALSE(s.Languages[0].Checked);
  EXPECT_TRUE(s.Languages[1].Checked);
  EXPECT_EQ(s.Messages[0], "Part 0");

  // Choosing the checked slot again unchecks it. With no slot checked, language 1 is the active
  // one, so its texts are loaded and 1 is also what gets saved as LanguageUsed.
  ASSERT_TRUE(SwitchLanguage(s, 2));
  for (const LanguageSlot& slot : s.Languages) EXPECT_FALSE(slot.Checked);
  EXPECT_EQ(s.Messages[0], "Full 0");
  EXPECT_EQ(ActiveLanguage(s), 1);
  ASSERT_TRUE(SaveConfiguration(s));
  EXPECT_NE(dir_.Read("INIs/Tessera.ini").find("LanguageUsed=1\r\n"), std::string::npos);

  // Without a name the built-in texts come back, whatever a file called ".ini" holds.
  dir_.Write("INIs/.ini", "[]\r\nTranslation0=stray\r\n");
  // Neither 0 nor 10 stands for a language named in the settings; both must end in the built-in
  // texts and not in an error.
  LoadLanguage(s, 0);
  EXPECT_EQ(s.Messages[0], kBuiltinMessages[0]);
  LoadLanguage(s, 10);
  EXPECT_EQ(s.Messages[0], kBuiltinMessages[0]);
}

TEST_F(LanguageTest, MainWindowTextsCopiedFromOtherTexts) {
  // One key can feed several texts: key 322 fills message position 278 and also the caption and
  // hint of Informacin1 and the hint of ToolButton22.
  dir_.Write("INIs/Full.ini",
             "[Full]\r\n"
             "Translation322=Info\r\n"       // position 278
             "Translation78=Open it\r\n"     // FileOpenItem hint
             "Translation81=Delete it\r\n"   // Borrarnodo1 hint
             "Translation320=Search\r\n"     // Buscar1 caption
             "Translation387=All code\r\n"   // ToolButton26 hint
             "Translation388=Compare\r\n");  // ToolButton28 hint
  auto state = Start();
  const AppState& s = *state;
  struct Case {
    const char* component;
    TextProperty property;
    const char* text;
  };
  // The expected hints of ToolButton2 and ToolButton17 are built-in texts, because the file gives
  // no key for them. A copied text therefore follows the same fallback as a text with a key of its
  // own.
  const Case cases[] = {
      {"Informacin1", TextProperty::Caption, "Info"},
      {"Informacin1", TextProperty::Hint, "Info"},
      {"ToolButton22", TextProperty::Hint, "Info"},
      {"Buscar1", TextProperty::Hint, "Search"},
      {"ToolButton24", TextProperty::Hint, "Search"},
      {"ToolButton1", TextProperty::Hint, "Open it"},
      {"ToolButton8", TextProperty::Hint, "Delete it"},
      {"ToolButton2", TextProperty::Hint, "Guardar el firmware o parche"},
      {"ToolButton17", TextProperty::Hint, "Editar hexadecimalmente sin descompresion"},
      {"Extraertodoelcdigo1", TextProperty::Caption, "All code"},
      {"Compararfirmwares1", TextProperty::Caption, "Compare"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Component(s, c.component, c.property), c.text) << c.component;
}

}  // namespace
}  // namespace tessera
