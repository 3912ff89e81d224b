#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

// What a tree node stands for. Every node is made with its kind; nothing is inferred from a
// caption or a size later.
enum class NodeKind : uint8_t { Root, Section, Directory, File };

// Largest stored size of one file node: far above any receiver image, and small enough that no
// size arithmetic of the layouts can overflow.
inline constexpr int32_t kMaxNodeSize = 64 * 1024 * 1024;

// The record behind every node. `Data` holds exactly the `Size` stored bytes of a file (compressed
// or not); it is empty for the root, sections and directories. Readers that may run past the
// stored bytes go through a bounded reader that yields zeros there.
struct TNodeData {
  int32_t Size = 0;
  uint8_t IsDirectory = 0;
  std::vector<uint8_t> Data;
  // The number of a patch file's 64 KB section, given by the loader to the section's node; the
  // writer lays the section by it, never by the caption. -1 for every other node.
  int Section = -1;
};

class TNodeTree;

class TTreeNode {
 public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  const std::string& Text() const { return text_; }
  NodeKind Kind() const { return kind_; }
  bool IsFile() const { return kind_ == NodeKind::File; }
  uint8_t ImageIndex = 0;
  uint8_t SelectedIndex = 0;
  bool Expanded = false;

  TNodeData& Data() { return data_; }
  const TNodeData& Data() const { return data_; }

  TTreeNode* Parent() const { return parent_; }
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  TTreeNode* Child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  int Count() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  // Position among the siblings (top-level nodes count among themselves).
  int Index() const { return index_; }
  // Number of parents up to the top level: 0 for the root, 1 for directories or sections...
  int Level() const;
  TNodeTree* Owner() const { return tree_; }

 private:
  friend class TNodeTree;
  TTreeNode(TNodeTree* tree, TTreeNode* parent, NodeKind kind, std::string text)
      : tree_(tree), parent_(parent), kind_(kind), text_(std::move(text)) {}

  TNodeTree* tree_;
  TTreeNode* parent_;
  NodeKind kind_;
  std::string text_;
  TNodeData data_;
  int index_ = 0;
  std::vector<std::unique_ptr<TTreeNode>> children_;
};

// Told about every change to a tree, so that a view can follow it.
class TreeObserver {
 public:
  virtual ~TreeObserver() = default;
  // parent is null for top-level nodes.
  virtual void BeforeInsert(TTreeNode* parent, int row) = 0;
  virtual void AfterInsert(TTreeNode* node) = 0;
  virtual void BeforeRemove(TTreeNode* node) = 0;
  virtual void AfterRemove() = 0;
  virtual void Changed(TTreeNode* node) = 0;
  // Between these two calls the tree may change without single notices.
  virtual void BeginReset() = 0;
  virtual void EndReset() = 0;
};

// The ordered tree of an opened image. Owns its nodes.
class TNodeTree {
 public:
  friend class TTreeNode;
  TNodeTree();
  ~TNodeTree();
  TNodeTree(const TNodeTree&) = delete;
  TNodeTree& operator=(const TNodeTree&) = delete;

  // The first top-level node: the root of the image.
  TTreeNode* GetFirstNode() const { return top_.empty() ? nullptr : top_.front().get(); }
  int TopCount() const { return static_cast<int>(top_.size()); }
  TTreeNode* Top(int i) const { return top_[static_cast<size_t>(i)].get(); }
  bool Empty() const { return top_.empty(); }

  // Adds a node as the last child of parent, or as a new top-level node when parent is null.
  TTreeNode* AddChild(TTreeNode* parent, NodeKind kind, std::string text);
  // Inserts a node just before sibling, at its level.
  TTreeNode* InsertBefore(TTreeNode* sibling, NodeKind kind, std::string text);
  // Removes the node and everything below it.
  void Delete(TTreeNode* node);
  // Moves node to be the last child of newParent (or before `before` when given).
  void Move(TTreeNode* node, TTreeNode* newParent, TTreeNode* before = nullptr);
  void SetText(TTreeNode* node, std::string text);
  // Tells the observer that the node's record or look changed.
  void NotifyChanged(TTreeNode* node);
  void Clear();

  // Redrawing suspended: changes are reported as one reset when it resumes. Calls nest.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updating_ > 0; }

  // The single selection of the view, kept here so that commands can read it.
  TTreeNode* Selected = nullptr;

  void SetObserver(TreeObserver* observer) { observer_ = observer; }
  // Number of nodes in the tree (the root and everything below).
  size_t NodeCount() const;

 private:
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* parent);
  static void Reindex(std::vector<std::unique_ptr<TTreeNode>>& list, size_t from);
  TTreeNode* InsertAt(TTreeNode* parent, size_t pos, NodeKind kind, std::string text);
  bool Notifying() const { return observer_ != nullptr && updating_ == 0; }

  std::vector<std::unique_ptr<TTreeNode>> top_;
  TreeObserver* observer_ = nullptr;
  int updating_ = 0;
};

// Keeps a tree's redrawing suspended while a loader builds it.
class TreeUpdate {
 public:
  explicit TreeUpdate(TNodeTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~TreeUpdate() { tree_.EndUpdate(); }
  TreeUpdate(const TreeUpdate&) = delete;
  TreeUpdate& operator=(const TreeUpdate&) = delete;

 private:
  TNodeTree& tree_;
};

// The characters that tell a file's kind: the three that end one before the last one (".pa" of
// "x.pa0"), lower-cased; shorter names give their first three.
std::string KindCharsOfName(std::string_view name);

// Image indices: 0 for the root, sections and directories; 1 to 10 by file kind.
uint8_t ImageIndexOfName(std::string_view name);

// The one way of making a node. Under a directory-like parent (or none) the node becomes its last
// child; with a file as parent it is inserted just before that file. A file node holds a copy of
// the first `size` bytes of data (a file node may be made with size 0: an empty file). Throws
// std::length_error for a size above kMaxNodeSize.
// Without `kind` (names from disk): a leading "~" of the name is removed, and no parent makes the
// root, a size of 1 or more a file, anything else a directory. With `kind` (the loaders, names
// read from an image): the name is kept exactly as stored.
TTreeNode* AddNode(const uint8_t* data, int32_t size, std::string_view name, TTreeNode* parent,
                   TNodeTree& tree);
TTreeNode* AddNode(const uint8_t* data, int32_t size, std::string_view name, TTreeNode* parent,
                   TNodeTree& tree, NodeKind kind);

// Replaces a file node's stored bytes.
void SetNodeBytes(TTreeNode* node, const uint8_t* data, int32_t size);

// Removes one node with its record and buffer (a file or an empty directory).
void DeleteNode(TTreeNode* node);
// Removes the node and everything below it.
void DeleteSubtree(TTreeNode* node);

// First node among first and its following siblings whose name equals name (exact) or contains
// it, ignoring case; null when there is none.
TTreeNode* FindChild(TTreeNode* first, std::string_view name, bool exact);

// Bytes that the node's contents take in the image layout (file entries of 20 bytes plus data,
// directory records of 16 bytes, 4-byte alignment after each directory).
uint64_t DirSize(const TTreeNode* node);
// Sum of the children's sizes, rounded up by mask (3: to a multiple of 4; 1: even; 0: none).
int64_t SumSizesAligned(const TTreeNode* node, uint8_t mask);
// DirSize of the level-1 node that holds node, plus 32.
uint64_t SectionSize(const TTreeNode* node);
// Number of files in the directories from first on.
int32_t CountFiles(const TTreeNode* first);
int64_t TotalDataSize(const TNodeTree& tree, uint8_t mask);
int64_t TotalUsedSpace(const TNodeTree& tree);

}  // namespace tessera
