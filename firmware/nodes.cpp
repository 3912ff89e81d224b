/*
 * Implements a tree that owns its nodes, with free routines that fill nodes with file bytes and
 * add up sizes. Sibling lists own their nodes, and a node stores its index in its list, so
 * inserting, deleting and moving renumber the nodes behind the change. An observer can be told of
 * single edits, while BeginUpdate and EndUpdate bracket bulk work with one reset. Code that writes
 * a node's record directly, as AddNode and SetNodeBytes do, calls NotifyChanged afterwards.
 */
#include "firmware/nodes.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bytes.h"

namespace tessera {

// ---------------------------------------------------------------------------------------------
// TTreeNode

TTreeNode* TTreeNode::GetNextSibling() const {
  // Top-level nodes have no parent; their siblings are in the tree's own list. The stored index
  // saves a search, so it must match the node's position.
  const auto& list = parent_ ? parent_->children_ : tree_->top_;
  const size_t next = static_cast<size_t>(index_) + 1;
  return next < list.size() ? list[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& list = parent_ ? parent_->children_ : tree_->top_;
  return index_ > 0 ? list[static_cast<size_t>(index_) - 1].get() : nullptr;
}

// A top-level node is level 0, a directory below it 1 and a file in that directory 2.
int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

// ---------------------------------------------------------------------------------------------
// TNodeTree

TNodeTree::TNodeTree() = default;

TNodeTree::~TNodeTree() {
  // The observer is dropped first, so nothing reaches it while the nodes are destroyed.
  observer_ = nullptr;
  top_.clear();
}

std::vector<std::unique_ptr<TTreeNode>>& TNodeTree::SiblingsOf(TTreeNode* parent) {
  return parent ? parent->children_ : top_;
}

// Nodes before `from` keep their index, so callers pass the first position that changed.
void TNodeTree::Reindex(std::vector<std::unique_ptr<TTreeNode>>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) list[i]->index_ = static_cast<int>(i);
}

TTreeNode* TNodeTree::InsertAt(TTreeNode* parent, size_t pos, NodeKind kind, std::string text) {
  if (parent != nullptr && parent->tree_ != this)
    throw std::invalid_argument("node of another tree");
  auto& list = SiblingsOf(parent);
  // The observer hears of the position while the list is still unchanged, and of the node only
  // once it is in place and the indexes are right again.
  if (Notifying()) observer_->BeforeInsert(parent, static_cast<int>(pos));
  std::unique_ptr<TTreeNode> node(new TTreeNode(this, parent, kind, std::move(text)));
  TTreeNode* raw = node.get();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), std::move(node));
  Reindex(list, pos);
  if (Notifying()) observer_->AfterInsert(raw);
  return raw;
}

TTreeNode* TNodeTree::AddChild(TTreeNode* parent, NodeKind kind, std::string text) {
  return InsertAt(parent, SiblingsOf(parent).size(), kind, std::move(text));
}

TTreeNode* TNodeTree::InsertBefore(TTreeNode* sibling, NodeKind kind, std::string text) {
  // Without a sibling the node goes to the end of the top level.
  if (sibling == nullptr) return AddChild(nullptr, kind, std::move(text));
  return InsertAt(sibling->parent_, static_cast<size_t>(sibling->index_), kind, std::move(text));
}

namespace {
// A node contains itself, so Move also refuses a node as its own parent.
bool Contains(const TTreeNode* ancestor, const TTreeNode* node) {
  for (const TTreeNode* p = node; p != nullptr; p = p->Parent()) {
    if (p == ancestor) return true;
  }
  return false;
}
}  // namespace

void TNodeTree::Delete(TTreeNode* node) {
  if (node == nullptr) return;
  if (node->tree_ != this) throw std::invalid_argument("node of another tree");
  // The selection may lie anywhere in the doomed subtree and would otherwise point to freed
  // memory.
  if (Selected != nullptr && Contains(node, Selected)) Selected = nullptr;
  auto& list = SiblingsOf(node->parent_);
  const size_t pos = static_cast<size_t>(node->index_);
  if (Notifying()) observer_->BeforeRemove(node);
  // The node is taken out and the list closed up and renumbered before it is destroyed.
  // BeforeRemove can still look at the node; AfterRemove gets none because it is gone.
  std::unique_ptr<TTreeNode> doomed = std::move(list[pos]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(pos));
  Reindex(list, pos);
  doomed.reset();
  if (Notifying()) observer_->AfterRemove();
}

void TNodeTree::Move(TTreeNode* node, TTreeNode* newParent, TTreeNode* before) {
  if (node == nullptr || node->tree_ != this) throw std::invalid_argument("node of another tree");
  if (newParent != nullptr && Contains(node, newParent)) {
    throw std::invalid_argument("a node cannot move below itself");
  }
  // `before` must already be a child of newParent, or a top-level node when newParent is null. All
  // checks come before BeginUpdate, so a throw leaves no update open.
  if (before != nullptr && (before->parent_ != newParent || before == node)) {
    throw std::invalid_argument("bad position for a move");
  }
  BeginUpdate();
  auto& from = SiblingsOf(node->parent_);
  const size_t pos = static_cast<size_t>(node->index_);
  std::unique_ptr<TTreeNode> moving = std::move(from[pos]);
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(pos));
  // Must come before `at` is read, since both lists can be the same. Moving A before D in A B C D
  // leaves B C D with D at 2, which gives B C A D; the old index 3 would put A last.
  Reindex(from, pos);
  auto& to = SiblingsOf(newParent);
  const size_t at = before != nullptr ? static_cast<size_t>(before->index_) : to.size();
  moving->parent_ = newParent;
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(moving));
  Reindex(to, at);
  EndUpdate();
}

void TNodeTree::SetText(TTreeNode* node, std::string text) {
  node->text_ = std::move(text);
  NotifyChanged(node);
}

void TNodeTree::NotifyChanged(TTreeNode* node) {
  if (Notifying()) observer_->Changed(node);
}

void TNodeTree::Clear() {
  BeginUpdate();
  Selected = nullptr;
  top_.clear();
  EndUpdate();
}

void TNodeTree::BeginUpdate() {
  // Updates can nest: only the outermost pair reaches the observer.
  if (updating_++ == 0 && observer_ != nullptr) observer_->BeginReset();
}

void TNodeTree::EndUpdate() {
  // A surplus call is ignored, so the counter does not drop below zero.
  if (updating_ == 0) return;
  if (--updating_ == 0 && observer_ != nullptr) observer_->EndReset();
}

size_t TNodeTree::NodeCount() const {
  size_t count = 0;
  // A stack of pending nodes replaces recursion; the root is counted too.
  std::vector<const TTreeNode*> stack;
  for (const auto& n : top_) stack.push_back(n.get());
  while (!stack.empty()) {
    const TTreeNode* n = stack.back();
    stack.pop_back();
    ++count;
    for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Child(i));
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// Node routines

std::string KindCharsOfName(std::string_view name) {
  // For a three-letter extension this is the dot and two letters: CANAL_P.RCU gives ".rc". Names
  // under four characters give up to their first three.
  return AsciiLower(name.size() >= 4 ? name.substr(name.size() - 4, 3) : name.substr(0, 3));
}

uint8_t ImageIndexOfName(std::string_view name) {
  const std::string k = KindCharsOfName(name);
  static const struct {
    const char* chars;
    uint8_t index;
  } kKinds[] = {{".cl", 1}, {".ap", 2}, {".lu", 3}, {".cp", 4}, {".pa", 5},
                {".mp", 6}, {".im", 7}, {".ic", 8}, {".da", 9}};
  for (const auto& kind : kKinds) {
    if (k == kind.chars) return kind.index;
  }
  // Names of no listed kind get 10; AddNode keeps 0 for nodes that are not files.
  return 10;
}

TTreeNode* AddNode(const uint8_t* data, int32_t size, std::string_view name, TTreeNode* parent,
                   TNodeTree& tree) {
  // The kind follows from the arguments: no parent gives a root whatever the size, and size 0
  // below a parent gives a directory. An empty file therefore needs the overload that takes the
  // kind.
  NodeKind kind = NodeKind::Directory;
  if (parent == nullptr) {
    kind = NodeKind::Root;
  } else if (size >= 1) {
    kind = NodeKind::File;
  }
  // Files written to disk under a device name (COM1...) carry a leading "~" that comes off again
  // when they come back.
  if (!name.empty() && name.front() == '~') name.remove_prefix(1);
  return AddNode(data, size, name, parent, tree, kind);
}

TTreeNode* AddNode(const uint8_t* data, int32_t size, std::string_view name, TTreeNode* parent,
                   TNodeTree& tree, NodeKind kind) {
  if (size > kMaxNodeSize) throw std::length_error("file too large for a receiver image");
  if (kind == NodeKind::File && size > 0 && data == nullptr) {
    throw std::invalid_argument("file node without data");
  }
  // When `parent` is itself a file, the new node becomes its sibling, placed just before it.
  TTreeNode* node = (parent == nullptr || !parent->IsFile())
                        ? tree.AddChild(parent, kind, std::string(name))
                        : tree.InsertBefore(parent, kind, std::string(name));
  TNodeData& rec = node->Data();
  if (kind == NodeKind::File) {
    // A negative size is stored as an empty file.
    const int32_t stored = std::max<int32_t>(size, 0);
    rec.Size = stored;
    rec.IsDirectory = 0;
    rec.Data.assign(data, data + stored);
    node->ImageIndex = ImageIndexOfName(node->Text());
  } else {
    rec.Size = 0;
    rec.IsDirectory = 1;
    node->ImageIndex = 0;
  }
  node->SelectedIndex = node->ImageIndex;
  // The insert notice went out before the record and image index were filled, so the observer is
  // told again.
  tree.NotifyChanged(node);
  return node;
}

void SetNodeBytes(TTreeNode* node, const uint8_t* data, int32_t size) {
  if (node == nullptr || !node->IsFile()) throw std::invalid_argument("not a file node");
  if (size < 0 || size > kMaxNodeSize)
    throw std::length_error("file too large for a receiver image");
  // `data` must not point into this node's own buffer, as assign does not allow a range of the
  // vector itself. Size and Data change together to stay in step.
  node->Data().Data.assign(data, data + size);
  node->Data().Size = size;
  node->Owner()->NotifyChanged(node);
}

void DeleteNode(TTreeNode* node) {
  if (node != nullptr) node->Owner()->Delete(node);
}

void DeleteSubtree(TTreeNode* node) {
  // Every record and buffer below the node belongs to it, so removing the node frees them all.
  DeleteNode(node);
}

// Searches `first` and the siblings after it, not their children. Case is ignored for ASCII
// letters; without `exact` any part of a name matches, so an empty name finds the first node.
TTreeNode* FindChild(TTreeNode* first, std::string_view name, bool exact) {
  const std::string wanted = AsciiLower(name);
  for (TTreeNode* n = first; n != nullptr; n = n->GetNextSibling()) {
    const std::string text = AsciiLower(n->Text());
    if (exact ? text == wanted : text.find(wanted) != std::string::npos) return n;
  }
  return nullptr;
}

uint64_t DirSize(const TTreeNode* node) {
  uint64_t total = 0;
  for (int i = 0; i < node->Count(); ++i) {
    const TTreeNode* child = node->Child(i);
    if (child->IsFile()) {
      total += static_cast<uint64_t>(std::max<int32_t>(child->Data().Size, 0)) + 20;
    } else {
      total += DirSize(child) + 16;
      // The running total is rounded up to 4 after a subdirectory, not after a file. A
      // subdirectory with one 5-byte file adds 5 + 20 + 16 = 41, which becomes 44.
      total = (total + 3) & ~uint64_t{3};
    }
  }
  return total;
}

// Adds the direct children only and pads the sum as a whole until the mask bits are clear: sizes 5
// and 6 with mask 3 give 12, and mask 0 pads nothing.
int64_t SumSizesAligned(const TTreeNode* node, uint8_t mask) {
  int64_t sum = 0;
  for (int i = 0; i < node->Count(); ++i) sum += node->Child(i)->Data().Size;
  while ((sum & mask) != 0) ++sum;
  return sum;
}

uint64_t SectionSize(const TTreeNode* node) {
  const TTreeNode* n = node;
  while (n->Parent() != nullptr && n->Parent()->Parent() != nullptr) n = n->Parent();
  // The loop has climbed to the ancestor just below the root, so a file gives the same result as
  // its directory. One 5-byte file makes 25 + 32 = 57.
  return DirSize(n) + 32;
}

int32_t CountFiles(const TTreeNode* first) {
  int32_t count = 0;
  for (const TTreeNode* n = first; n != nullptr; n = n->GetNextSibling()) {
    // Relies on files and directories not being mixed among siblings: the first file met settles
    // the whole list through its parent's child count. Directories with 3 and 2 files give 5.
    if (n->IsFile()) return n->Parent() != nullptr ? n->Parent()->Count() : 0;
    if (n->HasChildren()) count += CountFiles(n->GetFirstChild());
  }
  return count;
}

int64_t TotalDataSize(const TNodeTree& tree, uint8_t mask) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return 0;
  int64_t total = 0;
  // Each directory is padded separately: 5 and 6 bytes with mask 3 give 8 + 8 = 16, not 12.
  for (int i = 0; i < root->Count(); ++i) total += SumSizesAligned(root->Child(i), mask);
  return total;
}

int64_t TotalUsedSpace(const TNodeTree& tree) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return 0;
  int64_t total = 0;
  for (int i = 0; i < root->Count(); ++i) {
    const TTreeNode* s = root->Child(i);
    // Only the first child is looked at, so file order matters. If it is a single 100-byte
    // CANAL_P.RCU, the section counts 100 + 20 + 32 - 52 = 100.
    const bool code = s->HasChildren() && AsciiUpper(s->GetFirstChild()->Text()) == "CANAL_P.RCU";
    total += static_cast<int64_t>(SectionSize(s)) - (code ? 52 : 0);
  }
  return total;
}

}  // namespace tessera
