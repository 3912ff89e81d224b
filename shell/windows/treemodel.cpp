/*
 * Presents the node tree to Qt views without copying it. An index carries its node's pointer, so
 * NodeAt and IndexOf translate between the two sides and the other lookups build on them. In the
 * other direction the model observes the tree and turns its before and after calls into Qt's begin
 * and end calls, which must come in matching pairs.
 */
#include "shell/windows/treemodel.h"

#include "shell/windows/qttext.h"

namespace tessera {

TreeModel::TreeModel(TNodeTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), icons_(MakeNodeIcons()) {
  tree_.SetObserver(this);
}

TreeModel::~TreeModel() { tree_.SetObserver(nullptr); }

TTreeNode* TreeModel::NodeAt(const QModelIndex& index) {
  return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

// A null node gives the invalid index, which stands for the root of the model; top nodes rely on
// this for their parent.
QModelIndex TreeModel::IndexOf(const TTreeNode* node) const {
  if (node == nullptr) return {};
  return createIndex(node->Index(), 0, const_cast<TTreeNode*>(node));
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (const TTreeNode* p = NodeAt(parent)) {
    return row < p->Count() ? createIndex(row, 0, p->Child(row)) : QModelIndex();
  }
  // A valid parent that carries no node has no children; without this test it would be given the
  // top nodes.
  if (parent.isValid()) return {};
  return row < tree_.TopCount() ? createIndex(row, 0, tree_.Top(row)) : QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
  const TTreeNode* node = NodeAt(child);
  return node != nullptr ? IndexOf(node->Parent()) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  // In Qt's tree models only cells of column 0 have children.
  if (parent.column() > 0) return 0;
  if (const TTreeNode* p = NodeAt(parent)) return p->Count();
  return tree_.TopCount();
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TreeModel::data(const QModelIndex& index, int role) const {
  const TTreeNode* node = NodeAt(index);
  if (node == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ToQt(node->Text());
    case Qt::DecorationRole:
      // An image index past the last picture shows the last one instead of reading beyond the
      // array.
      return icons_[node->ImageIndex < kNodeImageCount ? node->ImageIndex : kNodeImageCount - 1];
    default:
      return {};
  }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractItemModel::flags(index);
  if (editable_ && index.isValid()) f |= Qt::ItemIsEditable;
  return f;
}

// A null parent announces a new top node. First and last row are the same, as one node is inserted
// per call.
void TreeModel::BeforeInsert(TTreeNode* parent, int row) {
  beginInsertRows(IndexOf(parent), row, row);
}

void TreeModel::AfterInsert(TTreeNode*) { endInsertRows(); }

// Parent and row are read while the node is still in its place; after the removal they could not
// be asked for.
void TreeModel::BeforeRemove(TTreeNode* node) {
  beginRemoveRows(IndexOf(node->Parent()), node->Index(), node->Index());
}

void TreeModel::AfterRemove() { endRemoveRows(); }

void TreeModel::Changed(TTreeNode* node) {
  const QModelIndex at = IndexOf(node);
  Q_EMIT dataChanged(at, at);
}

void TreeModel::BeginReset() { beginResetModel(); }
void TreeModel::EndReset() { endResetModel(); }

}  // namespace tessera
