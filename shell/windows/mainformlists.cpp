// The main window's bulk exchanges with the disk: the file-order lists, the font lists and the
// code listings.

#include "resources/resource.h"
#include "shell/codelistings.h"
#include "shell/fileorder.h"
#include "shell/fontlist.h"
#include "shell/windows/mainform.h"
#include "shell/windows/pickers.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgSavingFileOrder = 26;  // "Exportando el orden de los archivos..."
constexpr int kMsgFileOrderFilter = 27;  // "Log con orden de archivos (TSL)|*.tsl"
constexpr int kMsgFontListFilter = 332;  // "Lista de tipos de letra (INI)|*.ini"

// Both dialog states belong to the application and are used again by later commands, so each
// command resets them here before running one. Clearing FileName keeps the previous choice from
// standing in for a new one, and FilterIndex goes back to the first filter.
void PrepareDialog(FileDialogState& dialog, const std::string& filter, const std::string& ext,
                   const std::string& initialDir) {
  dialog.Filter = filter;
  dialog.FilterIndex = 1;
  // The import commands pass an empty ext, which leaves DefaultExt as it was instead of clearing
  // it.
  if (!ext.empty()) dialog.DefaultExt = ext;
  dialog.FileName.clear();
  dialog.InitialDir = initialDir;
}

}  // namespace

// Sets the writer that ExtractSelectedNode later hands to ExtractNode. The firmware is looked up
// when the writer runs, not now, so it follows whatever is loaded then, and without one the result
// is false. Folder and name are joined as they are, so folder must already end in a separator.
void TMainForm::BuildListCommands() {
  fileOrderWriter_ = [this](const std::string& folder, const std::string& name) {
    const TFirmware* fw = CurrentFirmware();
    return fw != nullptr && ExportFileOrder(tree_.GetFirstNode(), fw->RootName, folder + name);
  };
}

void TMainForm::ToolButton20Click() {
  const TFirmware* fw = CurrentFirmware();
  if (fw == nullptr) return;
  PrepareDialog(app_.SaveDialog, app_.Messages[kMsgFileOrderFilter], "tsl",
                app_.LastSavedDirectory);
  if (!app_.RunSaveDialog() || app_.SaveDialog.FileName.empty()) return;
  const std::string file = app_.SaveDialog.FileName;
  SetStatusText(app_.Messages[kMsgSavingFileOrder]);
  bool written = false;
  {
    // The update object lives only in this block, so it is gone before the status text is cleared
    // and a message box can open.
    TreeUpdate update(tree_);
    written = ExportFileOrder(tree_.GetFirstNode(), fw->RootName, file);
  }
  SetStatusText(std::string());
  if (!written) ShowError(*app_.UserPrompt, kCannotWriteFileMessage);
}

void TMainForm::ToolButton19Click() {
  if (CurrentFirmware() == nullptr) return;
  PrepareDialog(app_.OpenDialog, app_.Messages[kMsgFileOrderFilter], "", app_.LastOpenedDirectory);
  if (!app_.RunOpenDialog() || app_.OpenDialog.FileName.empty()) return;
  // Emptying the tree would pull the nodes away from under their editors.
  if (!CloseAllEditors()) return;
  // Taken after the editors have closed, because the context copies the list of nodes on show at
  // the moment it is made.
  TreeCommandContext ctx = CommandContext();
  ImportFileOrder(ctx, app_.OpenDialog.FileName);
  RestoreViewState();
  UpdateActionStates();
}

void TMainForm::ToolButton30Click() {
  if (CurrentFirmware() == nullptr || app_.CurrentFonts == nullptr) return;
  PrepareDialog(app_.SaveDialog, app_.Messages[kMsgFontListFilter], "ini", app_.LastSavedDirectory);
  if (!app_.RunSaveDialog() || app_.SaveDialog.FileName.empty()) return;
  ExportFontList(app_, app_.SaveDialog.FileName,
                 [this](const std::string& text) { SetStatusText(text); });
}

void TMainForm::ToolButton29Click() {
  if (CurrentFirmware() == nullptr || app_.CurrentFonts == nullptr) return;
  PrepareDialog(app_.OpenDialog, app_.Messages[kMsgFontListFilter], "", app_.LastOpenedDirectory);
  if (!app_.RunOpenDialog() || app_.OpenDialog.FileName.empty()) return;
  ImportFontList(app_, app_.OpenDialog.FileName,
                 [this](const std::string& text) { SetStatusText(text); });
}

void TMainForm::ExtractAllCode() {
  if (CurrentFirmware() == nullptr) return;
  // The dialog object outlives each use. Escape or the title bar closes it without touching the
  // flag, so a 1 left by an earlier OK would otherwise count as consent.
  form10_->ResultFlag = 0;
  form10_->exec();
  if (form10_->ResultFlag != 1) return;
  TreeCommandContext ctx = CommandContext();
  // The namespace is spelled out because the member of the same name hides the free function;
  // without it the call would not find the two-argument version.
  tessera::ExtractAllCode(ctx, PathFromQt(form10_->Directory()));
}

}  // namespace tessera
