/*
 * Loads a node's script for viewing and owns it for the document's lifetime. Open returns a
 * document only for a script that was both read and decoded, so the accessors can use script_
 * without a null test.
 */
#include "editors/scriptviewdocument.h"

#include <stdexcept>

#include "shell/appstate.h"

namespace tessera {

std::unique_ptr<ScriptViewDocument> ScriptViewDocument::Open(EditorContext& context,
                                                             TTreeNode& node) {
  AppState& app = context.App();
  const ScriptEnvironment environment{app.AsmInstr, app.Messages, app.UserPrompt};
  ResourceStatus why;
  std::unique_ptr<TMHWScript> script =
      TMHWScript::Create(&node, /*ShowMessages=*/true, environment, &why);
  if (script == nullptr) {
    tessera::ShowError(*app.UserPrompt, why.Text(app.Messages));
    return nullptr;
  }
  // No second message here: Create was told to show its own.
  if (!script->Decoded) return nullptr;
  return std::unique_ptr<ScriptViewDocument>(
      new ScriptViewDocument(context, node, std::move(script)));
}

ScriptViewDocument::ScriptViewDocument(EditorContext& context, TTreeNode& node,
                                       std::unique_ptr<TMHWScript> script)
    : EditorDocument(context, EditorKind::Script, node), script_(std::move(script)) {}

void ScriptViewDocument::SaveToNode() {
  const ResourceStatus status = script_->SaveToNode();
  // A failed save leaves as an exception carrying the translated reason, since the function
  // returns nothing.
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera
