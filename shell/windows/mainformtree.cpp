// The main window's commands that change the tree or move files between the tree and the disk,
// with the tree control's own label editing and drag and drop.

#include "editors/windows/editorwindow.h"
#include "shell/transfer.h"
#include "shell/treecommands.h"
#include "shell/windows/aboutbox.h"
#include "shell/windows/hetreeview.h"
#include "shell/windows/mainform.h"
#include "shell/windows/pickers.h"
#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

namespace tessera {

QTreeView* TMainForm::TreeView() const { return treeView_; }

// The three dialogs are children of the window, so Qt deletes them with it. Each tree callback
// runs its work through Guarded, which keeps an exception from travelling back into the tree
// control's event handling.
void TMainForm::BuildTreeCommands() {
  form2_ = new TForm2(app_, this);
  form1_ = new TForm1(app_, this);
  form10_ = new TForm10(app_, this);

  model_->SetLabelsEditable(true);
  treeView_->OnStartDrag = [this](TTreeNode* node) {
    // The node pressed is the one dragged: it is the selected node from now on.
    Guarded([&] {
      tree_.Selected = node;
      UpdateActionStates();
    });
  };
  treeView_->OnDragOver = [this](TTreeNode* dragged, TTreeNode* target) {
    // Starts as a refusal, so an error that Guarded catches halfway leaves the drop forbidden.
    bool accept = false;
    Guarded([&] { accept = HETreeView1DragOver(dragged, target); });
    return accept;
  };
  treeView_->OnDragDrop = [this](TTreeNode* dragged, TTreeNode* target) {
    Guarded([&] { HETreeView1DragDrop(dragged, target); });
  };
  treeView_->OnEditing = [this](TTreeNode* node) {
    // As with dragging, an error during the check means that the label may not be edited.
    bool allow = false;
    Guarded([&] { allow = HETreeView1Editing(node); });
    return allow;
  };
  treeView_->OnEdited = [this](TTreeNode* node, const std::string& text) {
    Guarded([&] { HETreeView1Edited(node, text); });
  };
}

// Gathers what the tree commands need: the state, the tree, the firmware, the nodes that open
// editors show and a way to report progress. The firmware pointer is dereferenced, so callers must
// first check that CurrentFirmware is not null. The node list is a snapshot, so a context is made
// for one command and not kept, since editors open and close in between.
TreeCommandContext TMainForm::CommandContext() {
  std::vector<const TTreeNode*> shown;
  for (const TEditorWindow* editor : EditorWindows()) shown.push_back(editor->nodoAbierto);
  return TreeCommandContext{app_, tree_, *CurrentFirmware(), std::move(shown),
                            [this](const std::string& text) { SetStatusText(text); }};
}

void TMainForm::ToolButton8Click() {
  if (CurrentFirmware() == nullptr) return;
  TreeCommandContext ctx = CommandContext();
  DeleteSelectedNode(ctx);
  // Runs whatever the deletion did, since DeleteSelectedNode's outcome is not looked at here.
  UpdateActionStates();
}

void TMainForm::ToolButton7Click() {
  if (CurrentFirmware() == nullptr) return;
  TreeCommandContext ctx = CommandContext();
  NewDirectory(ctx);
  UpdateActionStates();
}

// Both insert commands share this path and differ only in compress. The picker is modal, and
// anything but its OK button ends the command before the tree is touched.
void TMainForm::InsertPickedFiles(bool compress) {
  if (CurrentFirmware() == nullptr) return;
  form1_->ResultFlag = 0;
  form1_->exec();
  if (form1_->ResultFlag != 1) return;
  std::vector<std::string> entries;
  // The picker gives names and its directory separately, and InsertFiles receives them the same
  // way.
  for (const QString& name : form1_->SelectedFiles()) entries.push_back(PathFromQt(name));
  TreeCommandContext ctx = CommandContext();
  InsertFiles(ctx, PathFromQt(form1_->Directory()), entries, compress);
  // The sizes and the commands that depend on them follow the new files at once.
  UpdateActionStates();
}

// Needs a selected node as well as a firmware, and checks both before the directory picker
// appears. The file-order writer goes along so that the extraction can write its list;
// BuildListCommands or SetFileOrderWriter decides which one it is.
void TMainForm::ExtractSelectedNode(bool decompress) {
  if (CurrentFirmware() == nullptr || tree_.Selected == nullptr) return;
  form10_->ResultFlag = 0;
  form10_->exec();
  if (form10_->ResultFlag != 1) return;
  TreeCommandContext ctx = CommandContext();
  ExtractNode(ctx, PathFromQt(form10_->Directory()), decompress, fileOrderWriter_);
}

void TMainForm::HelpAbout1Execute() { form2_->exec(); }

bool TMainForm::HETreeView1Editing(TTreeNode* node) {
  return CurrentFirmware() != nullptr && MayEditLabel(node);
}

void TMainForm::HETreeView1Edited(TTreeNode* node, const std::string& text) {
  if (CurrentFirmware() == nullptr || node == nullptr) return;
  TreeCommandContext ctx = CommandContext();
  EditNodeLabel(ctx, node, text);
}

// Asked while the drag is under way, so the context is built anew for each question and reflects
// the editors open at that moment. It only answers; the move itself is left to
// HETreeView1DragDrop.
bool TMainForm::HETreeView1DragOver(TTreeNode* dragged, TTreeNode* target) {
  if (CurrentFirmware() == nullptr) return false;
  return MayDrop(CommandContext(), dragged, target);
}

void TMainForm::HETreeView1DragDrop(TTreeNode* dragged, TTreeNode* target) {
  if (CurrentFirmware() == nullptr) return;
  TreeCommandContext ctx = CommandContext();
  // A refused drop returns false and leaves the command states and the size text as they were.
  if (DropNode(ctx, dragged, target)) UpdateActionStates();
}

}  // namespace tessera
