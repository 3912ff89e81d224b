/*
 * Runs the open and save dialogs and records the directory each one leaves behind, even when the
 * dialog is not accepted.
 */
#include "shell/appstate.h"

namespace tessera {

std::string DialogDirectory(const std::string& dir) {
  if (dir.size() <= 1) return dir;
  const char last = dir.back();
  if (last != '\\' && last != '/') return dir;
  // The root of a drive keeps its separator: "C:\" stays as it is, while "C:\Docs\" becomes
  // "C:\Docs".
  if (dir[dir.size() - 2] == ':') return dir;
  return dir.substr(0, dir.size() - 1);
}

bool AppState::RunOpenDialog() {
  const bool accepted = UserPrompt->RunOpenDialog(OpenDialog);
  LastOpenedDirectory = DialogDirectory(OpenDialog.InitialDir);
  return accepted;
}

bool AppState::RunSaveDialog() {
  const bool accepted = UserPrompt->RunSaveDialog(SaveDialog);
  LastSavedDirectory = DialogDirectory(SaveDialog.InitialDir);
  return accepted;
}

}  // namespace tessera
