/*
 * Searches the target document for the text in one input field, again and again while the dialog
 * stays open. A caller sets the target with SetSearchTarget and then calls Mostrar, which blocks
 * until the dialog closes and then drops the document. Enter reaches Edit1Enter through the event
 * filter, and the grid is refreshed after each search. In hexadecimal mode every change of the
 * text passes a filter first.
 */
#include "editors/windows/hexfinddialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <exception>

#include "editors/hexeditor.h"
#include "editors/windows/hexgrid.h"
#include "firmware/messagetable.h"
#include "platform/prompt.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {
namespace {

constexpr int kMsgSearchLabel = 101;  // "Cadena de búsqueda :"

}  // namespace

TForm8::TForm8(const MessageTable& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
  setObjectName(QStringLiteral("Form8"));
  setModal(true);
  setFixedSize(345, 48);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label1"));
  label_->setGeometry(8, 4, 329, 14);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit1"));
  edit_->setGeometry(8, 20, 329, 21);
  // Catches Enter and Escape in the field before the dialog's own key handling.
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

TForm8* TForm8::Shared(QWidget* anchor, const MessageTable& messages) {
  QWidget* top = anchor != nullptr ? anchor->window() : nullptr;
  if (top != nullptr) {
    // Only direct children of the top-level window count, which is where the last line of this
    // function puts a new dialog. Without an anchor nothing is looked up and each call makes a new
    // one.
    if (auto* existing = top->findChild<TForm8*>(QString(), Qt::FindDirectChildrenOnly)) {
      return existing;
    }
  }
  return new TForm8(messages, top);
}

// Has to be called before every Mostrar, because Mostrar clears the document when it ends.
void TForm8::SetSearchTarget(HexEditorDocument* document, THexGrid* grid) {
  document_ = document;
  grid_ = grid;
}

void TForm8::Mostrar(FindMode mode, const QString& title) {
  mode_ = mode;
  setWindowTitle(title);
  // The text kept from the last search passes the filter of the new mode.
  Edit1Change();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  exec();
  // The dialog outlives the hex windows, so it must not keep this plain pointer; grid_ is a
  // QPointer and clears itself.
  document_ = nullptr;
}

void TForm8::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  label_->setText(ToQt(messages_[kMsgSearchLabel]));
  edit_->setFocus();
}

// Setting the text raises textChanged and enters this method again. The second pass finds nothing
// left to filter, so it stops there: "4G" becomes "4" and stays.
void TForm8::Edit1Change() {
  if (mode_ != FindMode::Hexadecimal) return;
  const QString filtered =
      QString::fromLatin1(FilterHexField(edit_->text().toLatin1().toStdString()));
  // Characters outside Latin-1 become '?' in toLatin1 and are dropped by the filter too.
  if (filtered != edit_->text()) edit_->setText(filtered);
}

void TForm8::Edit1Enter() {
  if (edit_->text().isEmpty() || document_ == nullptr) return;
  std::string field;
  if (mode_ == FindMode::Hexadecimal) {
    edit_->setText(QString::fromLatin1(PrepareHexField(edit_->text().toLatin1().toStdString())));
    // Read back from the field, since setText may have run the filter: the search uses exactly
    // what the user sees.
    field = edit_->text().toLatin1().toStdString();
  } else {
    field = FromQt(edit_->text());
  }
  std::string error;
  try {
    document_->Find(field, mode_);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Shown after the catch block has ended, so no exception is still being handled while the
  // message is up.
  if (!error.empty()) ShowError(*document_->App().UserPrompt, error);
  if (grid_ != nullptr) grid_->Refresh();
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Edit1Enter();
      // Consumed, so that Enter does not reach the dialog's default handling.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessera
