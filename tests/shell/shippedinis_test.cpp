#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fixtures/tempdir.h"
#include "platform/inifile.h"
#include "shell/configuration.h"
#include "shell/language.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using tessera::testing::TempDir;

const fs::path kShipped = TESSERA_INI_SOURCE;

TEST(ShippedInisTest, TheSpanishFileHoldsEveryKeyWithItsBuiltinText) {
  const TIniFile ini((kShipped / "Espa\xC3\xB1ol.ini").string());
  for (int key = 0; key < kLanguageKeyCount; ++key) {
    const KeyTarget t = TargetOfKey(key);
    const std::string builtin =
        t.Position >= 0 ? kBuiltinMessages[static_cast<size_t>(t.Position)]
                        : kMainWindowKeys[static_cast<size_t>(t.MainWindowIndex)].Builtin;
    EXPECT_EQ(ini.ReadString("Espa\xF1ol", "Translation" + std::to_string(key), "<absent>"),
              builtin)
        << "key " << key;
  }
}

TEST(ShippedInisTest, AProgramDirectoryWithTheShippedFilesStartsCleanly) {
  TempDir dir("shipped");
  fs::copy(kShipped, dir.path() / "INIs", fs::copy_options::recursive);
  ScriptedPrompt prompt;
  auto state = std::make_unique<AppState>(prompt);
  StartConfiguration(*state, dir.Dir());
  const AppState& s = *state;

  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(s.Languages[0].Caption, "&1 - Espa\xF1ol");
  EXPECT_TRUE(s.Languages[0].Enabled);
  EXPECT_TRUE(s.Languages[0].Checked);
  EXPECT_EQ(LanguageName(s, 1), "Espa\xF1ol");
  for (int p = 0; p < kMessageCount; ++p) {
    EXPECT_EQ(s.Messages[p], kBuiltinMessages[static_cast<size_t>(p)]) << "position " << p;
  }
  EXPECT_EQ(s.LastFirmwareTypeOpened, 1);
  EXPECT_EQ(s.BytesPerLine, 16);
  EXPECT_EQ(s.ColumnWidth, 4);
  EXPECT_EQ(s.HexEditorWidth, 600);
  EXPECT_EQ(s.LastOpenedDirectory, dir.Dir());
  for (const TVariableTypes& v : s.VariableTypes) EXPECT_EQ(v.Name, "???");
  for (const TAsmInstr& e : s.AsmInstr) EXPECT_EQ(e.Undefined, 1);
  EXPECT_EQ(s.AsmInstr[0x123].Name, "func0123");

  // The shipped settings file exists, so the settings are kept at close.
  EXPECT_TRUE(SaveConfiguration(*state));
  EXPECT_NE(dir.Read("INIs/Tessera.ini").find("LastOpenedDirectory=" + dir.Dir() + "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tessera
