/*
 * Loads the program's texts for one of the language items and handles the choice between those
 * items. A click changes the check marks in the state first; the language to load is then worked
 * out from them, its name cut from the item's caption, and its INI file read key by key. Each
 * key's text goes either to the message table or to the main window's component texts. Texts
 * without a key are copied from the loaded ones at the end.
 */
#include "shell/language.h"

#include <optional>

#include "platform/cp1252.h"
#include "platform/inifile.h"

namespace tessera {

namespace {

// A file name of the system may hold 255 bytes.
constexpr size_t kMaxFileNameBytes = 255;

// Main-window texts that no key sets: they repeat the texts of other components.
void CopyDerivedTexts(const MessageTable& messages, ComponentTexts& texts) {
  auto text = [&texts](const char* component, TextProperty p) -> std::string& {
    return texts[{component, p}];
  };
  // These hints are set before the button loop because ToolButton22 and ToolButton24 copy them;
  // the other way round, both buttons would get the hints from before these assignments.
  text("Informacin1", TextProperty::Caption) = messages[278];
  text("Informacin1", TextProperty::Hint) = text("Informacin1", TextProperty::Caption);
  text("Buscar1", TextProperty::Hint) = text("Buscar1", TextProperty::Caption);

  // Each tool button shows the hint of the menu item of the same command.
  static constexpr std::pair<const char*, const char*> kButtonHints[] = {
      {"ToolButton1", "FileOpenItem"},
      {"ToolButton2", "FileSaveAsItem"},
      {"ToolButton8", "Borrarnodo1"},
      {"ToolButton7", "Nuevodirectorio1"},
      {"ToolButton11", "Insertarconcompresin1"},
      {"ToolButton12", "Extraercondescompresion1"},
      {"ToolButton4", "Insertarsincompresin1"},
      {"ToolButton5", "Extraersindescompresion1"},
      {"ToolButton10", "Editordetiposdeletra1"},
      {"ToolButton16", "EditorHexadecimaltrasdescompresin1"},
      {"ToolButton17", "EditorHexadecimalsindescompresion1"},
      {"ToolButton19", "Importarordendearchivos1"},
      {"ToolButton20", "Exportarordendearchivos1"},
      {"ToolButton22", "Informacin1"},
      {"ToolButton24", "Buscar1"},
  };
  for (const auto& [button, item] : kButtonHints) {
    text(button, TextProperty::Hint) = text(item, TextProperty::Hint);
  }
  // The two menu items without a key of their own take the hints of their tool buttons.
  text("Extraertodoelcdigo1", TextProperty::Caption) = text("ToolButton26", TextProperty::Hint);
  text("Compararfirmwares1", TextProperty::Caption) = text("ToolButton28", TextProperty::Hint);
}

}  // namespace

// The length is measured in UTF-8 with 4 bytes for ".ini". An accented letter is one byte in the
// name but two in the file system, so 125 of them pass (250 + 4) and 126 do not (252 + 4).
bool IsPlainFileStem(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return Cp1252ToUtf8(name).size() + 4 <= kMaxFileNameBytes;
}

// Joins the parts without any check or separator: IniDir must already end in one, and the name
// should have passed IsPlainFileStem.
std::string LanguageFilePath(const AppState& state, std::string_view name) {
  return state.IniDir + Cp1252ToUtf8(name) + ".ini";
}

std::string LanguageName(const AppState& state, int k) {
  if (k < 1 || k > kLanguageSlotCount) return "";
  const std::string& caption = state.Languages[static_cast<size_t>(k - 1)].Caption;
  // The length test also keeps substr from throwing, which it does when the start lies beyond the
  // end of the text.
  return caption.size() > 5 ? caption.substr(5) : "";
}

int CheckedLanguage(const AppState& state) {
  for (int k = 1; k <= kLanguageSlotCount; ++k) {
    if (state.Languages[static_cast<size_t>(k - 1)].Checked) return k;
  }
  return 0;
}

// Turns the "none checked" result 0 into language 1, so the result is always a valid item number.
int ActiveLanguage(const AppState& state) {
  const int k = CheckedLanguage(state);
  return k != 0 ? k : 1;
}

ComponentTexts LoadLanguage(AppState& state, uint8_t k) {
  const std::string name = LanguageName(state, k);
  // Without a name there is no file to read: the built-in texts stand.
  std::optional<TIniFile> file;
  if (IsPlainFileStem(name)) file.emplace(LanguageFilePath(state, name));

  ComponentTexts texts;
  // TargetOfKey sends each key to one place: an index of 0 or more names a main-window component,
  // a negative one means the position in the message table. Both carry a built-in text, which
  // serves as the default of the read and as the text itself when there is no file.
  for (int key = 0; key < kLanguageKeyCount; ++key) {
    const KeyTarget target = TargetOfKey(key);
    const MainWindowKey* component =
        target.MainWindowIndex >= 0 ? &kMainWindowKeys[static_cast<size_t>(target.MainWindowIndex)]
                                    : nullptr;
    const char* builtin = component != nullptr
                              ? component->Builtin
                              : kBuiltinMessages[static_cast<size_t>(target.Position)];
    // The section bears the language's own name, and key 12 is read as "Translation12".
    std::string text =
        file ? file->ReadString(name, "Translation" + std::to_string(key), builtin) : builtin;
    if (component != nullptr) {
      texts[{component->Component, component->Property}] = std::move(text);
    } else {
      state.Messages.Set(target.Position, std::move(text));
    }
  }
  // Must follow the loop, since it copies message 278 and hints that the loop has just filled in.
  CopyDerivedTexts(state.Messages, texts);
  state.MainWindowTexts = texts;
  return texts;
}

bool SwitchLanguage(AppState& state, int k) {
  if (k < 1 || k > kLanguageSlotCount) return false;
  LanguageSlot& clicked = state.Languages[static_cast<size_t>(k - 1)];
  if (!clicked.Enabled) return false;
  // Read before the loop below clears all the marks, the clicked one included. Clicking item 3
  // while it is checked leaves nothing checked, so language 1 is loaded; clicking it while item 2
  // is checked moves the mark to 3 and loads that.
  const bool check = !clicked.Checked;
  for (LanguageSlot& slot : state.Languages) slot.Checked = false;
  clicked.Checked = check;
  LoadLanguage(state, static_cast<uint8_t>(ActiveLanguage(state)));
  return true;
}

}  // namespace tessera
