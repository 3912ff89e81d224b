/*
 * Edits a list of strings through one selected index. Open loads the list, the edit methods change
 * it and set Modified, and SaveToNode writes it back or throws the reason. The index stays valid,
 * or -1 for an empty list, because each insertion and deletion adjusts it.
 */
#include "editors/stringlistdocument.h"

#include <stdexcept>

#include "shell/appstate.h"

namespace tessera {

std::unique_ptr<StringListDocument> StringListDocument::Open(EditorContext& context,
                                                             TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWStringsList> list = TMHWStringsList::Create(&node, &why);
  if (list == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  return std::unique_ptr<StringListDocument>(
      new StringListDocument(context, node, std::move(list)));
}

// list_ is declared before selected_ and so is initialised first; the selection must read list_,
// as the parameter has been moved from.
StringListDocument::StringListDocument(EditorContext& context, TTreeNode& node,
                                       std::unique_ptr<TMHWStringsList> list)
    : EditorDocument(context, EditorKind::StringList, node),
      list_(std::move(list)),
      selected_(list_->Strings.empty() ? -1 : 0) {}

const std::string& StringListDocument::SelectedText() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  return selected_ < 0 ? kNone : list_->Strings[static_cast<size_t>(selected_)];
}

void StringListDocument::Select(int index) {
  if (index >= 0 && index < Count()) selected_ = index;
}

const std::string& StringListDocument::EditText(const std::string& text) {
  if (selected_ < 0) return SelectedText();
  std::string& stored = list_->Strings[static_cast<size_t>(selected_)];
  stored = text.substr(0, MaxLength());
  Modified = true;
  return stored;
}

void StringListDocument::NewString() {
  if (!list_->InsertString(selected_)) return;
  // From -1 in an empty list this gives 0, the new string.
  ++selected_;
  Modified = true;
}

void StringListDocument::DeleteString() {
  if (selected_ < 0 || !list_->DeleteString(selected_)) return;
  // Deleting index 2 of three selects 1; deleting the sole string gives -1.
  if (selected_ >= Count()) selected_ = Count() - 1;
  Modified = true;
}

void StringListDocument::SaveToNode() {
  const ResourceStatus status = list_->SaveToNode();
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera
