/*
 * Carries out the save, OK and closing steps that editors have in common, and lends them the
 * shared file dialogs. Ok and QueryClose both save through GuardarDatos, which calls the derived
 * SaveToNode and then SendChangeNotice; they clear Modified themselves, since GuardarDatos does
 * not. The context and the node are kept as pointers and must outlive the document.
 */
#include "editors/editordocument.h"

#include "firmware/nodes.h"
#include "shell/appstate.h"

namespace tessera {

namespace {

constexpr int kSaveChangesQuestion = 226;

}  // namespace

std::string ResourceKey(const TTreeNode& node) {
  const TTreeNode* parent = node.Parent();
  return (parent != nullptr ? parent->Text() : std::string()) + ":" + node.Text();
}

std::string EditorCaption(const std::string& title, const std::string& joiner,
                          const TTreeNode& node) {
  return title + joiner + ResourceKey(node);
}

EditorDocument::EditorDocument(EditorContext& context, EditorKind kind, TTreeNode& node)
    : nodoAbierto(&node), context_(&context), kind_(kind) {}

AppState& EditorDocument::App() const { return context_->App(); }

void EditorDocument::GuardarDatos() {
  SaveToNode();
  App().FirmwareModified = true;
  // Sent after the write, so that a receiver that reads the node finds the new bytes.
  SendChangeNotice();
}

void EditorDocument::SendChangeNotice() {
  switch (kind_) {
    case EditorKind::Palette:
      context_->CambioColorPaleta(ResourceKey(*nodoAbierto));
      break;
    case EditorKind::Image:
      context_->CambioImagen(ResourceKey(*nodoAbierto));
      break;
    case EditorKind::IconCollection:
      context_->CambioIcono(nodoAbierto->Text());
      break;
    default:
      break;
  }
}

void EditorDocument::Ok() {
  GuardarDatos();
  Modified = false;
}

bool EditorDocument::QueryClose() {
  if (!Modified) return true;
  const MsgResult answer = App().UserPrompt->Message(MsgIcon::Confirmation, MsgButtons::YesNoCancel,
                                                     App().Messages[kSaveChangesQuestion]);
  switch (answer) {
    case MsgResult::Yes:
      GuardarDatos();
      Modified = false;
      return true;
    case MsgResult::No:
      // Modified stays true here, so a second call asks again.
      return true;
    default:
      return false;
  }
}

void EditorDocument::ShowError(const std::string& text) const {
  // Qualified because the member of the same name hides the free function.
  tessera::ShowError(*App().UserPrompt, text);
}

std::string EditorDocument::AskFileToOpen(const std::string& filter, const std::string& defaultExt,
                                          bool startInLastOpened) {
  AppState& app = App();
  FileDialogState& d = app.OpenDialog;
  d.Filter = filter;
  d.FilterIndex = 1;
  d.DefaultExt = defaultExt;
  d.FileName.clear();
  // One file: a multiple choice left by another command does not carry over.
  d.MultiSelect = false;
  // The dialog state is shared between commands, so without this step the directory is whatever
  // was left there.
  if (startInLastOpened) d.InitialDir = app.LastOpenedDirectory;
  if (!app.RunOpenDialog()) return {};
  return d.FileName;
}

std::string EditorDocument::AskFileToSave(const std::string& filter, const std::string& defaultExt,
                                          bool clearFileName) {
  AppState& app = App();
  FileDialogState& d = app.SaveDialog;
  d.Filter = filter;
  d.FilterIndex = 1;
  d.DefaultExt = defaultExt;
  // When not cleared, the name already in the shared state is what the dialog starts with.
  if (clearFileName) d.FileName.clear();
  d.InitialDir = app.LastSavedDirectory;
  if (!app.RunSaveDialog()) return {};
  return d.FileName;
}

}  // namespace tessera
