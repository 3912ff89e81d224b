#pragma once

#include <functional>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "shell/appstate.h"

namespace tessera {

// What the commands that change the tree need of the program and of the main window.
struct TreeCommandContext {
  AppState& App;
  TNodeTree& Tree;
  const TFirmware& Firmware;
  // The nodes that editor windows show. Such a node, or one that holds it, is never removed or
  // moved away from under its editor.
  std::vector<const TTreeNode*> NodesInUse;
  // Shows a text in the status bar and repaints it at once: no messages are handled while a
  // command runs.
  std::function<void(const std::string&)> ShowStatus;

  // True when node or something below it is shown by an editor.
  bool InUse(const TTreeNode* node) const;
  void Status(const std::string& text) const {
    if (ShowStatus) ShowStatus(text);
  }
};

// Delete node: removes the selected file or directory, with everything it holds, unless an
// editor shows it or a file in it. The root and the sections are never removed. The selection
// passes to the next node at the same level, else to the previous one, else to the parent.
// True when something was removed.
bool DeleteSelectedNode(TreeCommandContext& ctx);

// New directory: asks for the name in an input box. In a patch the directory becomes the last of
// the selected section (a name of 1 to 10 characters); in an image it is put just before the
// selected directory (1 to 12 characters). A name that another directory there bears, in any
// letter case, is refused. The status bar of a patch then shows the section's space.
void NewDirectory(TreeCommandContext& ctx);

// Renaming in place: whether the label of node may be edited (not for the root nor a section).
bool MayEditLabel(const TTreeNode* node);
// The user ended the edit with `typed`: the name is brought to the 8.3 form and checked; a valid
// name that no sibling bears becomes the node's text (its picture follows the new kind). Returns
// the text the node has afterwards, its old one when the name was refused.
std::string EditNodeLabel(TreeCommandContext& ctx, TTreeNode* node, const std::string& typed);

// Drag and drop: whether `dragged` may be dropped onto `target`. The rules keep the tree in the
// shape the writers lay (root, directories or sections, files), keep every name unique in its
// directory, and in a patch keep each section within its 64 KB and 16 directories and its code
// file alone. A moved node stays the same node, so an editor that shows it keeps working on it.
bool MayDrop(const TreeCommandContext& ctx, const TTreeNode* dragged, const TTreeNode* target);
// Moves `dragged` onto `target` when MayDrop allows it: before a node of its own kind, else as the
// target's last child. True when the node moved.
bool DropNode(TreeCommandContext& ctx, TTreeNode* dragged, TTreeNode* target);

}  // namespace tessera
