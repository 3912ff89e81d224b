/*
 * Edits one string of a list at a time, with the document holding the list and the selection while
 * the controls only mirror them. A change in the box goes through Memo1Change into the document,
 * and what was really stored is compared with the box and shown again if it differs. Choosing,
 * adding and deleting change the document first and then refresh the controls from it. Refreshes
 * by the program block the controls' signals, so that showing a string is not taken for an edit.
 */
#include "editors/windows/stringlisteditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "editors/windows/memotext.h"
#include "editors/windows/virtualkeyboard.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 213;  // "Editor de texto -"
constexpr int kMsgOk = 53;
constexpr int kMsgCancel = 72;
constexpr int kMsgNewHint = 214;     // "Nueva cadena"
constexpr int kMsgDeleteHint = 215;  // "Borra cadena"
constexpr int kMsgLabel = 216;       // "Texto :"

// The keyboard always shows the first font of the image.
constexpr uint8_t kKeyboardFont = 0;

// A small picture of a keyboard: a frame with three rows of keys.
QIcon KeyboardIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(0, 3, 15, 10);
  for (int row = 0; row < 3; ++row) {
    for (int key = 0; key < 5; ++key) {
      // The third row keeps only its outer keys, at x = 2 and x = 14; the space bar goes into the
      // gap at the same height, 5 + 3 * 2 = 11.
      if (row == 2 && key > 0 && key < 4) continue;
      p.fillRect(2 + 3 * key, 5 + 3 * row, 2, 2, Qt::black);
    }
  }
  p.fillRect(5, 11, 6, 1, Qt::black);  // the space bar
  return QIcon(pixmap);
}

}  // namespace

TForm6* TForm6::Create(EditorContext& context, TTreeNode* node) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<StringListDocument> document = StringListDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm6(std::move(document));
}

TForm6::TForm6(std::unique_ptr<StringListDocument> document) : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form6"));
  SetFixedFrame(true);
  setFixedSize(441, 161);

  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setGeometry(0, 0, 441, 133);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // textChanged also fires when the program sets the text, so code that fills the box must block
  // its signals or it ends up in Memo1Change.
  connect(memo1_, &QPlainTextEdit::textChanged, this, [this] { Guarded([&] { Memo1Change(); }); });

  const int top = 136;
  for (int b = 0; b < 2; ++b) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(b + 1));
    button->setGeometry(4 + 80 * b, top, 75, 23);
    buttons_[static_cast<size_t>(b)] = button;
  }
  const int bitBtnLeft[3] = {168, 372, 400};
  for (int b = 0; b < 3; ++b) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(b + 1));
    button->setGeometry(bitBtnLeft[b], top, 25, 23);
    bitBtns_[static_cast<size_t>(b)] = button;
  }
  BitBtn(1)->setIcon(KeyboardIcon());
  BitBtn(2)->setText(QStringLiteral("+"));
  BitBtn(3)->setText(QStringLiteral("-"));

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setGeometry(200, top, 50, 23);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("ComboBox1"));
  combo1_->setEditable(false);
  combo1_->setGeometry(252, top, 114, 23);

  connect(Button(1), &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(BitBtn(1), &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn1Click(); }); });
  connect(BitBtn(2), &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn2Click(); }); });
  connect(BitBtn(3), &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn3Click(); }); });
  // activated comes only from a choice by the user, not from setCurrentIndex.
  connect(combo1_, &QComboBox::activated, this,
          [this](int index) { Guarded([&] { ComboBox1Change(index); }); });

  FillIndices();
  CambiaIdioma();
  ShowSelected();
  // Comes last, so that the window opens unmodified whatever the filling above did.
  Document().Modified = false;
}

StringListDocument& TForm6::Document() const {
  return *static_cast<StringListDocument*>(TEditorWindow::Document());
}

void TForm6::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " ", *nodoAbierto));
  Button(1)->setText(ToQt(m[kMsgOk]));
  Button(2)->setText(ToQt(m[kMsgCancel]));
  BitBtn(2)->setToolTip(ToQt(m[kMsgNewHint]));
  BitBtn(3)->setToolTip(ToQt(m[kMsgDeleteHint]));
  label1_->setText(ToQt(m[kMsgLabel]));
}

void TForm6::FillIndices() {
  // Clearing the list and adding the first entry both move the current index by themselves; the
  // blocker keeps those passing values from any listener.
  const QSignalBlocker blocker(combo1_);
  combo1_->clear();
  for (int i = 0; i < Document().Count(); ++i) combo1_->addItem(QString::number(i));
  // With no string selected the index is negative, which leaves the box without a choice.
  combo1_->setCurrentIndex(Document().Selected());
}

void TForm6::ShowSelected() {
  // Blocks the box's own signals only. Its text document still reports the change to the layout,
  // so the new text is displayed as usual.
  const QSignalBlocker blocker(memo1_);
  memo1_->setPlainText(MemoText(Document().SelectedText()));
  memo1_->setReadOnly(Document().Selected() < 0);
}

void TForm6::ComboBox1Change(int index) {
  // The string being left needs no saving here, because Memo1Change has already stored each edit
  // as it was made.
  Document().Select(index);
  ShowSelected();
}

void TForm6::Memo1Change() {
  if (Document().Selected() < 0) return;
  const QString raw = MemoRawText(*memo1_);
  const std::string& stored = Document().EditText(StoredMemoText(raw));
  // Text past the most a string holds, or characters that the receiver's code page lacks, are
  // not stored: the box shows what was, the caret where it was as far as the text reaches.
  const QString shown = MemoText(stored);
  // When everything was kept the box is left alone. Setting the text again would throw away its
  // undo history and move the caret on every key.
  if (shown == raw) return;
  // Read before the text is replaced, since setPlainText sends the caret to the start. If a string
  // could hold 5 characters and a sixth were typed at the end, the caret at 6 would come back to
  // 5.
  const int caret = std::min(memo1_->textCursor().position(), static_cast<int>(shown.size()));
  const QSignalBlocker blocker(memo1_);
  memo1_->setPlainText(shown);
  QTextCursor cursor = memo1_->textCursor();
  // characterCount includes the closing paragraph mark, so the last valid position is one less:
  // "abcde" counts 6 and ends at 5.
  cursor.setPosition(std::min(caret, memo1_->document()->characterCount() - 1));
  memo1_->setTextCursor(cursor);
}

void TForm6::BitBtn1Click() {
  if (Document().Selected() < 0) return;
  TForm12* keyboard = TForm12::Shared(this, Document().App());
  // Runs the dialog until it closes, so the text read next is final. It is empty when the keyboard
  // was closed without its button, and nothing is inserted then.
  keyboard->Mostrar(kKeyboardFont);
  const std::string text = keyboard->AcceptedText();
  if (text.empty()) return;
  QTextCursor cursor = memo1_->textCursor();
  // The text goes in at the caret; without this it would replace whatever is selected.
  cursor.clearSelection();
  {
    // Keeps the insertion from reaching Memo1Change before the caret is set behind the new text.
    // The call after this block then stores the result once and can restore the right caret if the
    // text is cut.
    const QSignalBlocker blocker(memo1_);
    cursor.insertText(MemoText(text));
    memo1_->setTextCursor(cursor);
  }
  Memo1Change();
}

void TForm6::BitBtn2Click() {
  // Needs no selected string, unlike deletion, so it also works on an empty list. The numbers are
  // filled in afresh because the count and the selection may both have changed.
  Document().NewString();
  FillIndices();
  ShowSelected();
}

void TForm6::BitBtn3Click() {
  if (Document().Selected() < 0) return;
  Document().DeleteString();
  FillIndices();
  // After the last string is gone the selection is negative, and this leaves the box read-only.
  ShowSelected();
}

}  // namespace tessera
