#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

class QMimeData;

namespace tessera {

class TTreeNode;

// The firmware tree control: a tree view of the node model (TreeModel) that drags its nodes by
// itself, asks its owner whether a drop may happen and carries it out through the owner, and
// scrolls one line towards the edge while an accepted drag is held within 20 pixels of the top or
// the bottom. Labels are edited in place when the owner allows it; the owner decides the text the
// node keeps.
class THETreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit THETreeView(QWidget* parent = nullptr);

  // The owner's handlers; a missing one refuses or does nothing.
  // A node is about to be dragged: it is the selected node from now on.
  std::function<void(TTreeNode* dragged)> OnStartDrag;
  std::function<bool(TTreeNode* dragged, TTreeNode* target)> OnDragOver;
  std::function<void(TTreeNode* dragged, TTreeNode* target)> OnDragDrop;
  std::function<bool(TTreeNode* node)> OnEditing;
  // Runs once the line editor has closed, so that its messages find no editor open.
  std::function<void(TTreeNode* node, const std::string& text)> OnEdited;

  // What the drag of a node carries; only a drag made by this view is ever accepted. The view
  // makes one when the user drags a node, and tests make one to send the drag events themselves.
  std::unique_ptr<QMimeData> BeginNodeDrag(TTreeNode* node);
  void EndNodeDrag();
  TTreeNode* DraggedNode() const { return dragged_; }

  // Band at the top and the bottom edge in which an accepted drag scrolls the tree.
  static constexpr int kScrollBand = 20;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  bool CarriesOurDrag(const QMimeData* data) const;
  // The node under a point of the viewport when a drag of ours may be dropped there.
  TTreeNode* AcceptedTarget(const QMimeData* data, const QPoint& at) const;
  void StartDrag(TTreeNode* node);

  TTreeNode* dragged_ = nullptr;
  quint64 dragSerial_ = 0;
  TTreeNode* pressed_ = nullptr;
  QPoint pressAt_;
  QPersistentModelIndex editedIndex_;
  QString editedText_;
  bool editCommitted_ = false;
};

}  // namespace tessera
