#include "shell/firmwaresession.h"

#include "shell/openfilter.h"

namespace tessera {

namespace {

constexpr int kSaveBeforeExit = 225;
constexpr int kSaveChanges = 226;

}  // namespace

bool FirmwareSession::OfferToSave(int question) {
  if (!app_.FirmwareModified) return true;
  switch (app_.UserPrompt->Message(MsgIcon::Confirmation, MsgButtons::YesNoCancel,
                                   app_.Messages[question])) {
    case MsgResult::Yes:
      // The edits are dropped only when the user said so: a save that fails or is cancelled
      // stops the command that asked.
      return SaveFirmware();
    case MsgResult::No:
      return true;
    default:
      return false;
  }
}

bool FirmwareSession::SaveFirmware() {
  if (current_ == nullptr || !current_->Loaded) return false;
  const bool written = current_->Save();
  if (written) app_.FirmwareModified = false;
  return written;
}

FirmwareSession::OpenResult FirmwareSession::Open(EditorHost& editors) {
  if (!editors.CloseAllEditors()) return OpenResult::Unchanged;
  if (!OfferToSave(kSaveChanges)) return OpenResult::Unchanged;

  FileDialogState& dialog = app_.OpenDialog;
  dialog.Filter = FirmwareOpenFilter(app_.Messages);
  dialog.FilterIndex = app_.LastFirmwareTypeOpened;
  dialog.FileName.clear();
  dialog.InitialDir = app_.LastOpenedDirectory;
  dialog.MultiSelect = false;
  if (!app_.RunOpenDialog() || dialog.FileName.empty()) {
    return OpenResult::Unchanged;
  }

  app_.FirmwareModified = false;
  tree_.Clear();
  app_.LastFirmwareTypeOpened = dialog.FilterIndex;
  app_.LastOpenedDirectory = DirectoryOfPath(dialog.FileName);
  current_.reset();
  current_ = std::make_unique<TFirmware>(dialog.FileName, app_.LastFirmwareTypeOpened, tree_, app_);
  if (!current_->Loaded) {
    // The loader may have built part of a tree before it gave up.
    tree_.Clear();
    return OpenResult::Failed;
  }
  editors.AfterLoad(*current_);
  // The fonts of the new image, from the image or from the font files as its type and the
  // options say; the previous image's fonts go.
  app_.CurrentFonts.reset();
  auto fonts = std::make_unique<TMHWFont>();
  fonts->LoadForFirmware(*current_);
  app_.CurrentFonts = std::move(fonts);
  return OpenResult::Loaded;
}

bool FirmwareSession::QueryClose(EditorHost& editors) {
  return editors.CloseAllEditors() && OfferToSave(kSaveBeforeExit);
}

void FirmwareSession::Close(EditorHost& editors) {
  editors.CloseAllEditors();
  tree_.Clear();
  app_.CurrentFonts.reset();
  current_.reset();
}

}  // namespace tessera
