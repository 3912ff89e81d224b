#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "firmware/receivertypes.h"
#include "fixtures/tempdir.h"
#include "platform/inifile.h"
#include "shell/configuration.h"
#include "shell/language.h"
#include "shell/openfilter.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using tessera::testing::TempDir;

const fs::path kShipped = TESSERA_INI_SOURCE;

// The two filter lists that the language file supplies in full: every receiver type for the open
// dialog, the image types alone for the compare window; each type's description and pattern in
// type order.
constexpr int kOpenFilterPosition = 20;
constexpr int kCompareFilterPosition = 295;
std::string TypeList(bool withPatches) {
  std::string list;
  for (const ReceiverType& t : ReceiverTypes()) {
    if (t.IsPatch && !withPatches) continue;
    if (!list.empty()) list += "|";
    list += std::string(t.Description) + "|" + t.Pattern;
  }
  return list;
}
std::string ShippedText(int position) {
  if (position == kOpenFilterPosition) return TypeList(true);
  if (position == kCompareFilterPosition) return TypeList(false);
  return kBuiltinMessages[static_cast<size_t>(position)];
}

TEST(ShippedInisTest, TheSpanishFileHoldsEveryKeyWithItsBuiltinText) {
  const TIniFile ini((kShipped / "Espa\xC3\xB1ol.ini").string());
  for (int key = 0; key < kLanguageKeyCount; ++key) {
    const KeyTarget t = TargetOfKey(key);
    const std::string builtin =
        t.Position >= 0 ? ShippedText(t.Position)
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
    EXPECT_EQ(s.Messages[p], ShippedText(p)) << "position " << p;
  }
  // The dialogs offer the types in the order of their numbers, as the lists of the file do.
  EXPECT_EQ(FirmwareOpenFilter(s.Messages), s.Messages[kOpenFilterPosition]);
  EXPECT_EQ(CompareOpenFilter(s.Messages), s.Messages[kCompareFilterPosition]);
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
