#pragma once

#include <QAbstractItemModel>
#include <array>

#include "firmware/nodes.h"
#include "shell/windows/nodeicons.h"

namespace tessera {

// The node tree as seen by a Qt view. The model holds no copy of the tree: every index points at
// its node, and the tree reports each change before and after it happens, so that the view never
// holds an index on a node that is gone. One column: the node's text with its kind's picture.
class TreeModel : public QAbstractItemModel, public TreeObserver {
  Q_OBJECT

 public:
  explicit TreeModel(TNodeTree& tree, QObject* parent = nullptr);
  ~TreeModel() override;

  TNodeTree& Tree() const { return tree_; }
  QModelIndex IndexOf(const TTreeNode* node) const;
  static TTreeNode* NodeAt(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Whether a view may open a line editor on a label. The model changes no text itself: the
  // view hands the text typed to its owner.
  void SetLabelsEditable(bool editable) { editable_ = editable; }

  void BeforeInsert(TTreeNode* parent, int row) override;
  void AfterInsert(TTreeNode* node) override;
  void BeforeRemove(TTreeNode* node) override;
  void AfterRemove() override;
  void Changed(TTreeNode* node) override;
  void BeginReset() override;
  void EndReset() override;

 private:
  TNodeTree& tree_;
  std::array<QIcon, kNodeImageCount> icons_;
  bool editable_ = false;
};

}  // namespace tessera
