#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "firmware/context.h"
#include "platform/prompt.h"
#include "shell/asmtables.h"
#include "shell/languagekeys.h"

namespace tessera {

// One of the nine items of the language menu. Until a language file is found for it, an item is
// disabled and captioned "k -"; then it reads "&k - " and the language's name.
struct LanguageSlot {
  std::string Caption;
  bool Enabled = false;
  bool Checked = false;
};
inline constexpr int kLanguageSlotCount = 9;

inline std::array<LanguageSlot, kLanguageSlotCount> StartLanguageSlots() {
  std::array<LanguageSlot, kLanguageSlotCount> slots;
  for (int k = 1; k <= kLanguageSlotCount; ++k) {
    slots[static_cast<size_t>(k - 1)].Caption = std::to_string(k) + " -";
  }
  return slots;
}

// The program-wide state: what the formats need of the program (the context) and what only the
// shell keeps: the rest of the settings, the language menu and the script machine's tables. One
// object is made at start-up and passed to whatever needs it.
struct AppState : FormatContext {
  explicit AppState(Prompt& prompt) : FormatContext(prompt) {}

  // Directories and layout kept in the settings file.
  std::string IniDir;
  std::string LastInsertDirectory;
  std::string LastExportDirectory;
  int LastFirmwareTypeOpened = 1;
  int BytesPerLine = 16;
  int ColumnWidth = 4;
  int HexEditorWidth = 600;

  bool FirmwareModified = false;
  bool RelativePositions = false;

  // Files written so far and files to write by the command that writes many (an extraction, the
  // code listings); they drive its progress text.
  int32_t ExportCount = 0;
  int32_t ExportTotal = 0;

  // The language menu, and the captions and hints that the language last loaded gives the main
  // window's menu items and tool buttons.
  std::array<LanguageSlot, kLanguageSlotCount> Languages = StartLanguageSlots();
  ComponentTexts MainWindowTexts;

  // The script machine's description tables.
  TAsmInstrTable AsmInstr;
  TVariableTypeTable VariableTypes;
};

}  // namespace tessera
