/*
 * Searches the firmware tree for a text, one node at a time in depth-first order. FindNextInTree
 * steps from the selected node with NextTreeNode, testing each name and then, through
 * NodeContainsText, the unpacked contents of files. No search state is kept between calls: moving
 * the selection to the hit and calling again goes on from there.
 */
#include "shell/treesearch.h"

#include <algorithm>
#include <span>

#include "firmware/nodes.h"
#include "firmware/pack.h"

namespace tessera {

namespace {

uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool Contains(std::span<const uint8_t> bytes, std::string_view text, bool caseSensitive) {
  if (text.size() > bytes.size()) return false;
  const auto* first = reinterpret_cast<const uint8_t*>(text.data());
  const auto* last = first + text.size();
  if (caseSensitive) return std::search(bytes.begin(), bytes.end(), first, last) != bytes.end();
  return std::search(bytes.begin(), bytes.end(), first, last, [](uint8_t a, uint8_t b) {
           return UpperAscii(a) == UpperAscii(b);
         }) != bytes.end();
}

}  // namespace

TTreeNode* NextTreeNode(const TTreeNode* node) {
  if (node == nullptr) return nullptr;
  if (node->HasChildren()) return node->GetFirstChild();
  // The climb begins at node itself, so its own sibling comes before those of its parents. With A
  // holding B and D, and B holding C: C has no sibling, B gives D, and after D the climb runs out
  // at the top and gives null.
  for (const TTreeNode* n = node; n != nullptr; n = n->Parent()) {
    if (TTreeNode* next = n->GetNextSibling()) return next;
  }
  return nullptr;
}

bool NodeContainsText(const TTreeNode& node, std::string_view text, bool caseSensitive) {
  if (!node.IsFile()) return false;
  const TNodeData& record = node.Data();
  // Size is signed and may disagree with the bytes held, so it is bounded both ways: 500 with 300
  // bytes held gives 300, and -1 gives 0.
  const size_t stored =
      std::min(record.Data.size(), static_cast<size_t>(std::max<int32_t>(record.Size, 0)));
  // The decoder gets room for all that a stream of this size can give, so that nothing of the
  // contents is left out.
  const UnpackResult unpacked = UnpackData(std::span<const uint8_t>(record.Data.data(), stored));
  return Contains(unpacked.Data, text, caseSensitive);
}

TTreeNode* FindNextInTree(const TNodeTree& tree, std::string_view text, SearchScope scope,
                          bool caseSensitive) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return nullptr;
  const bool names = scope != SearchScope::ContentsOnly;
  const bool contents = scope != SearchScope::NamesOnly;
  const TTreeNode* from = tree.Selected != nullptr ? tree.Selected : root;
  for (TTreeNode* n = NextTreeNode(from); n != nullptr; n = NextTreeNode(n)) {
    // A name is cheaper to test than the contents, and either makes the node a hit.
    if (names && n->Text().find(text) != std::string::npos) return n;
    if (contents && n->IsFile() && NodeContainsText(*n, text, caseSensitive)) return n;
  }
  return nullptr;
}

}  // namespace tessera
