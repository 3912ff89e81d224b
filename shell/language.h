#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/appstate.h"

namespace tessera {

// True for a name that may become a file name in the INIs folder: not empty, no path separator,
// drive colon, "..", or control character, and short enough for a file name with ".ini".
bool IsPlainFileStem(std::string_view name);

// The language file of a language name: the folder of the INI files, the name and ".ini". The
// name is Windows-1252 text like everything in the settings file; the file system spells it in
// UTF-8.
std::string LanguageFilePath(const AppState& state, std::string_view name);

// The name of language item k (1 to 9): its caption from the sixth character on, which is empty
// for an item whose file was not found at start-up. Empty for any other k.
std::string LanguageName(const AppState& state, int k);

// The first checked language item, 1 to 9; 1 when none is checked.
int ActiveLanguage(const AppState& state);
// The same, but 0 when none is checked: the language that start-up loaded, which read the
// built-in texts for a setting outside 1 to 9.
int CheckedLanguage(const AppState& state);

// Fills all of the message table and all of the main window's language texts from the file of
// language k, each text that the file lacks from its built-in Spanish text; with no language name
// (k outside 1 to 9, or an item without a file) every text is the built-in one. The main-window
// texts are also kept in state.MainWindowTexts.
ComponentTexts LoadLanguage(AppState& state, uint8_t k);

// A click on language item k: the items form a radio group whose clicked item becomes checked and
// the others unchecked, except that a click on the checked item unchecks it. Then the first
// checked language (or language 1) is loaded. Nothing happens for a disabled item. Returns
// whether a language was loaded; the editor windows must then take the new texts.
bool SwitchLanguage(AppState& state, int k);

}  // namespace tessera
