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
      return true;
    default:
      return false;
  }
}

}  // namespace tessera
