/*
 * Turns mouse presses on a tree into node drags, judges and carries out drops, and hands finished
 * label edits to the owner. A press remembers the node, a move past the drag distance starts a
 * blocking drag, and the drag events compare the serial number in the mime data with the view's
 * own before they ask OnDragOver. dragged_ is set only between BeginNodeDrag and EndNodeDrag, and
 * outside that span no drag is accepted. A label edit passes through edit, commitData and
 * closeEditor in that order.
 */
#include "shell/windows/hetreeview.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>

#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

namespace tessera {

namespace {

// The format of a node drag: the serial number of the drag that the view started.
const QString kNodeDragFormat = QStringLiteral("application/x-tessera-tree-node");

}  // namespace

THETreeView::THETreeView(QWidget* parent) : QTreeView(parent) {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  // The tree scrolls while a drag is held near its edges only where the drop is allowed.
  setAutoScroll(false);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

std::unique_ptr<QMimeData> THETreeView::BeginNodeDrag(TTreeNode* node) {
  dragged_ = node;
  auto data = std::make_unique<QMimeData>();
  // The serial is raised before it is written: the first drag carries "1", and data left from an
  // earlier drag stops matching once a new one begins.
  data->setData(kNodeDragFormat, QByteArray::number(++dragSerial_));
  return data;
}

void THETreeView::EndNodeDrag() { dragged_ = nullptr; }

bool THETreeView::CarriesOurDrag(const QMimeData* data) const {
  return dragged_ != nullptr && data != nullptr && data->hasFormat(kNodeDragFormat) &&
         data->data(kNodeDragFormat) == QByteArray::number(dragSerial_);
}

TTreeNode* THETreeView::AcceptedTarget(const QMimeData* data, const QPoint& at) const {
  if (!CarriesOurDrag(data) || !OnDragOver) return nullptr;
  TTreeNode* target = TreeModel::NodeAt(indexAt(at));
  if (target == nullptr || !OnDragOver(dragged_, target)) return nullptr;
  return target;
}

void THETreeView::StartDrag(TTreeNode* node) {
  if (OnStartDrag) OnStartDrag(node);
  auto* drag = new QDrag(this);
  // QDrag takes ownership of the mime data, hence the release. exec returns only when the drag has
  // ended, so dragged_ is still set while dropEvent runs.
  drag->setMimeData(BeginNodeDrag(node).release());
  drag->exec(Qt::MoveAction);
  EndNodeDrag();
}

void THETreeView::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton
                 ? TreeModel::NodeAt(indexAt(event->position().toPoint()))
                 : nullptr;
  pressAt_ = event->position().toPoint();
  QTreeView::mousePressEvent(event);
}

void THETreeView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ != nullptr && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressAt_).manhattanLength() >=
          QApplication::startDragDistance()) {
    TTreeNode* node = pressed_;
    // Cleared before the drag starts, because the release that ends a drag need not reach
    // mouseReleaseEvent, and a press left behind would start another drag.
    pressed_ = nullptr;
    StartDrag(node);
    return;
  }
  QTreeView::mouseMoveEvent(event);
}

void THETreeView::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = nullptr;
  QTreeView::mouseReleaseEvent(event);
}

void THETreeView::dragEnterEvent(QDragEnterEvent* event) {
  // Entering is allowed for our own drags, so that every move over the tree is asked about.
  if (CarriesOurDrag(event->mimeData())) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void THETreeView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint at = event->position().toPoint();
  if (AcceptedTarget(event->mimeData(), at) == nullptr) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  const int height = viewport()->height();
  // In a viewport 300 high, y from 281 to 299 scrolls down and y up to 19 scrolls up. Where the
  // bands overlap in a very low view, the bottom one wins.
  if (at.y() > height - kScrollBand && at.y() < height) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (at.y() < kScrollBand) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  }
}

void THETreeView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void THETreeView::dropEvent(QDropEvent* event) {
  TTreeNode* target = AcceptedTarget(event->mimeData(), event->position().toPoint());
  if (target == nullptr) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  if (OnDragDrop) OnDragDrop(dragged_, target);
}

bool THETreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool starts = trigger == AllEditTriggers || (editTriggers() & trigger) != 0;
  // A programmatic edit arrives as AllEditTriggers and is put to the owner like a user's. A
  // trigger that is not enabled goes to the base class without asking.
  if (starts && index.isValid() && (!OnEditing || !OnEditing(TreeModel::NodeAt(index)))) {
    return false;
  }
  const bool editing = QTreeView::edit(index, trigger, event);
  if (editing && starts) editedIndex_ = index;
  return editing;
}

void THETreeView::commitData(QWidget* editor) {
  // The model keeps no text of its own: the owner decides once the editor has gone.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    editedText_ = line->text();
    editCommitted_ = true;
  }
}

void THETreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeView::closeEditor(editor, hint);
  // An editor closed without a commit, as by Escape, ends here. The flag is lowered next so that
  // one commit is reported once.
  if (!editCommitted_) return;
  editCommitted_ = false;
  // Index and text are copied for the queued call, since another edit could overwrite the members
  // before it runs.
  const QPersistentModelIndex index = editedIndex_;
  const std::string text = FromQt(editedText_);
  QMetaObject::invokeMethod(
      this,
      [this, index, text] {
        // The node may have gone meanwhile; its index then no longer leads to it.
        if (index.isValid() && OnEdited) OnEdited(TreeModel::NodeAt(index), text);
      },
      Qt::QueuedConnection);
}

}  // namespace tessera
