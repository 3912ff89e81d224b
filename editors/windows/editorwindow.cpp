/*
 * Gives editor windows their shared life cycle: errors caught around handlers, saving on OK, and
 * one way to close. OK and Cancel both go through CloseWindow, and closeEvent then lets the
 * document decide whether the window may go.
 */
#include "editors/windows/editorwindow.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiSubWindow>

#include "platform/prompt.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

TEditorWindow::TEditorWindow(EditorKind kind, TTreeNode* node, QWidget* parent)
    : QWidget(parent), nodoAbierto(node), kind_(kind) {}

// The initialisers rely on the members' declaration order: the node is read before the document is
// moved, the kind afterwards from document_.
TEditorWindow::TEditorWindow(std::unique_ptr<EditorDocument> document, QWidget* parent)
    : QWidget(parent),
      nodoAbierto(document->nodoAbierto),
      document_(std::move(document)),
      kind_(document_->Kind()) {}

TEditorWindow::~TEditorWindow() = default;

void TEditorWindow::Guarded(const std::function<void()>& handler) {
  if (document_ != nullptr) {
    RunShowingErrors(*document_->App().UserPrompt, handler);
    return;
  }
  // A window without a document has no one to tell; the command just ends.
  try {
    handler();
  } catch (...) {
  }
}

void TEditorWindow::OkClicked() {
  bool saved = false;
  Guarded([&] {
    if (document_ != nullptr) document_->Ok();
    // Reached only if Ok did not throw, as Guarded swallows the error.
    saved = true;
  });
  // A save that failed keeps the window and its edits.
  if (saved) CloseWindow();
}

void TEditorWindow::CancelClicked() { CloseWindow(); }

QMdiSubWindow* TEditorWindow::SubWindow() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool TEditorWindow::CloseWindow() {
  // Closing the sub-window takes the frame along with the editor.
  if (QMdiSubWindow* sub = SubWindow()) return sub->close();
  return close();
}

void TEditorWindow::AdoptSubWindow(QMdiSubWindow* sub) {
  if (!fixedFrame_) return;
  // A fixed single border: the system menu, the minimise and the close box, nothing to resize.
  sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint);
  if (sub->layout() != nullptr) sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TEditorWindow::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

void TEditorWindow::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  // If QueryClose throws, mayClose stays false and the window remains open.
  Guarded([&] { mayClose = document_ == nullptr || document_->QueryClose(); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TEditorWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // By now the object is fully built, so the derived override runs.
  Guarded([&] { CambiaIdioma(); });
}

}  // namespace tessera
