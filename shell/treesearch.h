#pragma once

#include <string_view>

namespace tessera {

class TNodeTree;
class TTreeNode;

// Where the search window looks for its text.
enum class SearchScope { NamesAndContents, NamesOnly, ContentsOnly };

// The node after node in the order of the search: its first child, else its next sibling, else
// the next sibling of the nearest parent that has one. Depth first over the whole tree, each node
// once; null after the last one.
TTreeNode* NextTreeNode(const TTreeNode* node);

// Whether a file's contents hold text. The contents are always what the Pack decoder makes of the
// stored bytes, also for a file that was stored without compression. Without caseSensitive the
// letters a to z match A to Z and nothing else is folded. An empty text is found in any file.
bool NodeContainsText(const TTreeNode& node, std::string_view text, bool caseSensitive);

// The first node after the tree's selected node (after the root when nothing is selected) whose
// name holds text, or whose contents hold it, as the scope says. Names always compare with their
// letter case, and directories take part in them; contents are searched in files only, with
// caseSensitive as NodeContainsText takes it. The selected node itself is not examined. Null when
// nothing is found or the tree is empty; the selection is not changed here.
TTreeNode* FindNextInTree(const TNodeTree& tree, std::string_view text, SearchScope scope,
                          bool caseSensitive);

}  // namespace tessera
