#pragma once

#include <string>

#include "shell/appstate.h"

namespace tessera {

inline constexpr const char* kMainWindowCaption = "Tessera v2.64";
inline constexpr const char* kSettingsSection = "Tessera";

// The directory of the running program file, with a trailing "/"; empty when the system does not
// tell it.
std::string ProgramDirectory();

// The folder of the configuration files beside the program, "INIs/" below appDir.
std::string IniDirOf(const std::string& appDir);

// The start-up steps of the main window that need no window: clears the modified flag, takes
// appDir as the program directory, warns when its folder "INIs" is missing (and goes on with the
// defaults), and loads the configuration.
void StartConfiguration(AppState& state, std::string appDir);

// Reads the settings file into the state: the language items, the language named by
// LanguageUsed (loaded in every case), the remembered directories, the hex editor's layout and the
// four kept options; then the variable-type and opcode tables. A missing file or key gives the
// defaults.
void LoadConfiguration(AppState& state);

// Writes the settings back into the settings file, only when that file exists; every line of the
// file that is not one of these keys stays as it was. A failed write leaves the old file whole and
// is reported. True when the settings were written.
bool SaveConfiguration(AppState& state);

}  // namespace tessera
