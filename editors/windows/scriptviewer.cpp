#include "editors/windows/scriptviewer.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "editors/scriptviewdocument.h"
#include "editors/windows/scripttextview.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 243;  // "Editor de scripts"
constexpr int kMsgOk = 53;
constexpr int kMsgCancel = 72;

constexpr int kStripHeight = 41;  // the strip of buttons under the text
constexpr int kStripTop = 3;      // from the text's bottom to the strip

}  // namespace

TForm17* TForm17::Create(EditorContext& context, TTreeNode* node) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<ScriptViewDocument> document = ScriptViewDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm17(std::move(document));
}

TForm17::TForm17(std::unique_ptr<ScriptViewDocument> document)
    : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form17"));
  // The window's frame takes a few pixels of the smallest size.
  setMinimumSize(kMinimumWidth - 8, kMinimumHeight - 30);
  resize(641 - 8, 442 - 30);

  text_ = new ScriptTextView(this);
  text_->setObjectName(QStringLiteral("SynEdit1"));
  panel1_ = new QFrame(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setFixedSize(170, kStripHeight);
  for (int b = 0; b < 2; ++b) {
    auto* button = new QPushButton(panel1_);
    button->setObjectName(QStringLiteral("Button%1").arg(b + 1));
    button->setGeometry(4 + 84 * b, 8, 78, 25);
    buttons_[static_cast<size_t>(b)] = button;
  }
  // The viewer cannot save: the text it shows is made from the bytecode, not kept.
  Button(1)->setEnabled(false);
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });

  QStringList lines;
  for (const std::string& line : Document().Lines()) lines << ToQt(line);
  text_->setPlainText(lines.join(QLatin1Char('\n')));
  Tamano();
  CambiaIdioma();
  Document().Modified = false;
}

ScriptViewDocument& TForm17::Document() const {
  return *static_cast<ScriptViewDocument*>(TEditorWindow::Document());
}

void TForm17::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " - ", *nodoAbierto));
  Button(1)->setText(ToQt(m[kMsgOk]));
  Button(2)->setText(ToQt(m[kMsgCancel]));
}

void TForm17::Tamano() {
  const int textHeight = std::max(0, height() - kStripHeight - kStripTop);
  text_->setGeometry(0, 0, width(), textHeight);
  panel1_->move(width() / 2 - panel1_->width() / 2, textHeight + kStripTop);
}

void TForm17::showEvent(QShowEvent* event) {
  TEditorWindow::showEvent(event);
  // The smallest size is the whole window's, its frame included.
  if (QMdiSubWindow* sub = SubWindow()) sub->setMinimumSize(kMinimumWidth, kMinimumHeight);
}

void TForm17::resizeEvent(QResizeEvent* event) {
  TEditorWindow::resizeEvent(event);
  Tamano();
}

}  // namespace tessera
