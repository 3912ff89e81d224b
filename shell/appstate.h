#pragma once

#include <cstdint>
#include <string>

#include "platform/prompt.h"
#include "shell/messagetable.h"

namespace tessera {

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
  int ColumnWidth = 0;
  int HexEditorWidth = 0;

  bool FirmwareModified = false;
  bool RelativePositions = false;

  // Option checks of the main menu, named after their menu items.
  bool Usararchivosexternos1 = false;
  bool abladelongitudesalprincipio1 = false;
  bool Limitarpanelescon183elementos1 = false;
  bool Cambiaraminusculascuandoseimportanarchivos1 = false;
  bool Abrirresultadosdebusqueda1 = false;
  bool Comprimirinsertandoarchivosdesdetslozub1 = false;

  // The main window's shared open and save dialogs.
  FileDialogState OpenDialog;
  FileDialogState SaveDialog;
};

}  // namespace tessera
