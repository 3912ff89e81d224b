#pragma once

#include <memory>
#include <string>

#include "firmware/fonts.h"
#include "firmware/messagetable.h"
#include "platform/prompt.h"

namespace tessera {

// What a scratch copy of the context carries over: every value of it except the fonts. A value
// that a loader or writer reads belongs here, so that the save's read-back check runs the loader
// with the same options as the open did.
struct FormatSettings {
  Prompt* UserPrompt = nullptr;
  MessageTable Messages;

  // The program's own folder: external font files lie beside the program.
  std::string AppDir;
  std::string LastOpenedDirectory;
  std::string LastSavedDirectory;

  // Option checks of the main menu, named after their menu items.
  bool Usararchivosexternos1 = false;
  bool abladelongitudesalprincipio1 = true;
  bool Limitarpanelescon183elementos1 = false;
  bool Cambiaraminusculascuandoseimportanarchivos1 = false;
  bool Abrirresultadosdebusqueda1 = false;
  bool Comprimirinsertandoarchivosdesdetslozub1 = false;
  bool Elementosconposicionesrelativasapaneldefondo1 = true;

  // The main window's shared open and save dialogs.
  FileDialogState OpenDialog;
  FileDialogState SaveDialog;
};

// What the image loaders and writers, the font code and the editors need of the program: the
// prompt, the texts, the options and settings they read, the shared file dialogs and the fonts of
// the open image.
struct FormatContext : FormatSettings {
  explicit FormatContext(Prompt& prompt) { UserPrompt = &prompt; }

  // A copy for a scratch run of a loader: every setting, option and text as here, the prompt
  // replaced by `prompt`, and no fonts. What the run changes stays in the copy.
  FormatContext ScratchCopy(Prompt& prompt) const;

  // Every command shows the shared dialogs through these two calls: whenever a dialog closes,
  // accepted or not, its directory goes back into LastOpenedDirectory or LastSavedDirectory (the
  // command may then set the directory of the file actually chosen).
  bool RunOpenDialog();
  bool RunSaveDialog();

  // The fonts of the open image, read after each successful open; the image writers write them
  // back and the font editor replaces them. None before the first open.
  std::unique_ptr<TMHWFont> CurrentFonts;
};

// The directory as the dialogs remember it: one trailing separator removed, except after a drive
// letter ("C:\") or for the file-system root ("/").
std::string DialogDirectory(const std::string& dir);

}  // namespace tessera
