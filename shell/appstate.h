#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "firmware/fonts.h"
#include "platform/prompt.h"
#include "shell/asmtables.h"
#include "shell/messagetable.h"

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

// The program-wide state: the settings, the option checks of the main menu, the text table and the
// shared file dialogs. One object is made at start-up and passed to whatever needs it.
struct AppState {
  explicit AppState(Prompt& prompt) : UserPrompt(&prompt) {}

  Prompt* UserPrompt;
  MessageTable Messages;

  // Directories and layout kept in the settings file.
  std::string AppDir;
  std::string IniDir;
  std::string LastOpenedDirectory;
  std::string LastSavedDirectory;
  std::string LastInsertDirectory;
  std::string LastExportDirectory;
  int LastFirmwareTypeOpened = 1;
  int BytesPerLine = 16;
  int ColumnWidth = 4;
  int HexEditorWidth = 600;

  bool FirmwareModified = false;
  bool RelativePositions = false;

  // Option checks of the main menu, named after their menu items.
  bool Usararchivosexternos1 = false;
  bool abladelongitudesalprincipio1 = true;
  bool Limitarpanelescon183elementos1 = false;
  bool Cambiaraminusculascuandoseimportanarchivos1 = false;
  bool Abrirresultadosdebusqueda1 = false;
  bool Comprimirinsertandoarchivosdesdetslozub1 = false;
  bool Elementosconposicionesrelativasapaneldefondo1 = true;

  // The language menu, and the captions and hints that the language last loaded gives the main
  // window's menu items and tool buttons.
  std::array<LanguageSlot, kLanguageSlotCount> Languages = StartLanguageSlots();
  ComponentTexts MainWindowTexts;

  // The script machine's description tables.
  TAsmInstrTable AsmInstr;
  TVariableTypeTable VariableTypes;

  // The fonts of the open image, read after each successful open; the image writers write them
  // back and the font editor replaces them. None before the first open.
  std::unique_ptr<TMHWFont> CurrentFonts;

  // The main window's shared open and save dialogs. Every command shows them through these two
  // calls: whenever a dialog closes, accepted or not, its directory goes back into
  // LastOpenedDirectory or LastSavedDirectory (the command may then set the directory of the file
  // actually chosen).
  FileDialogState OpenDialog;
  FileDialogState SaveDialog;
  bool RunOpenDialog();
  bool RunSaveDialog();
};

// The directory as the dialogs remember it: one trailing separator removed, except after a drive
// letter ("C:\") or for the file-system root ("/").
std::string DialogDirectory(const std::string& dir);

}  // namespace tessera
