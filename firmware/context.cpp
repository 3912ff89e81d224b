/*
 * Makes font-free copies of the context for scratch loader runs and remembers directories when the
 * shared dialogs close.
 */
#include "firmware/context.h"

namespace tessera {

FormatContext FormatContext::ScratchCopy(Prompt& prompt) const {
  FormatContext copy(prompt);
  // Assigning only the base part leaves CurrentFonts null, but it also overwrites the prompt
  // pointer, which is therefore set again.
  static_cast<FormatSettings&>(copy) = *this;
  copy.UserPrompt = &prompt;
  return copy;
}

std::string DialogDirectory(const std::string& dir) {
  if (dir.size() <= 1) return dir;
  const char last = dir.back();
  if (last != '\\' && last != '/') return dir;
  // "C:\" stays whole, since "C:" means the drive's current directory.
  if (dir[dir.size() - 2] == ':') return dir;
  return dir.substr(0, dir.size() - 1);
}

bool FormatContext::RunOpenDialog() {
  const bool accepted = UserPrompt->RunOpenDialog(OpenDialog);
  LastOpenedDirectory = DialogDirectory(OpenDialog.InitialDir);
  return accepted;
}

bool FormatContext::RunSaveDialog() {
  const bool accepted = UserPrompt->RunSaveDialog(SaveDialog);
  LastSavedDirectory = DialogDirectory(SaveDialog.InitialDir);
  return accepted;
}

}  // namespace tessera
