/*
 * Takes a text, a scope and a case choice from the user and moves the main window to the next
 * matching tree node. The button and the Enter key both end in FindNextInTree, which reads the
 * widgets at that moment and hands the hit to the main window, or reports that there is none. The
 * captions are not set by the constructor but by FormShow, at each showing.
 */
#include "shell/windows/searchwindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/maincommands.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qttext.h"
#include "shell/windows/windowplacement.h"

namespace tessera {

namespace {

constexpr int kMsgNotFound = 273;
constexpr int kMsgLabel = 274;
constexpr int kMsgOk = 53;
constexpr int kMsgMatchCase = 339;
constexpr int kMsgOptions = 343;
constexpr int kMsgBoth = 344;
constexpr int kMsgNames = 345;
constexpr int kMsgContents = 346;
constexpr int kMaxText = 12;

}  // namespace

TForm20::TForm20(TMainForm& main)
    : QDialog(&main,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      main_(main) {
  setObjectName(QStringLiteral("Form20"));
  setModal(false);
  setFixedSize(271, 134);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label1"));
  label_->setTextFormat(Qt::PlainText);
  label_->setGeometry(8, 10, 52, 16);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit1"));
  edit_->setMaxLength(kMaxText);
  edit_->setGeometry(62, 7, 124, 22);
  // The keys of the text box reach this window's eventFilter before the box itself sees them.
  edit_->installEventFilter(this);
  button_ = new QPushButton(this);
  button_->setObjectName(QStringLiteral("Button1"));
  button_->setGeometry(194, 6, 70, 24);
  // Enter searches in the text box only, as its own key.
  button_->setAutoDefault(false);
  matchCase_ = new QCheckBox(this);
  matchCase_->setObjectName(QStringLiteral("CheckBox1"));
  matchCase_->setGeometry(8, 34, 256, 18);

  options_ = new QGroupBox(this);
  options_->setObjectName(QStringLiteral("RadioGroup1"));
  options_->setGeometry(4, 54, 263, 76);
  const auto radio = [&](const char* name, int y) {
    auto* r = new QRadioButton(options_);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(10, y, 245, 18);
    return r;
  };
  // The three buttons share options_ as their parent, which makes Qt keep just one of them
  // checked.
  both_ = radio("RadioButton1", 16);
  names_ = radio("RadioButton2", 35);
  contents_ = radio("RadioButton3", 54);
  both_->setChecked(true);

  connect(button_, &QPushButton::clicked, this, [this] { FindNextInTree(); });
}

QRadioButton* TForm20::RadioButton(int n) const {
  switch (n) {
    case 1:
      return both_;
    case 2:
      return names_;
    // A number other than 1 or 2 gives the third button.
    default:
      return contents_;
  }
}

SearchScope TForm20::Scope() const {
  if (names_->isChecked()) return SearchScope::NamesOnly;
  if (contents_->isChecked()) return SearchScope::ContentsOnly;
  // Neither narrow choice is checked, so this is both_, the choice set at the start.
  return SearchScope::NamesAndContents;
}

void TForm20::FindNextInTree() {
  if (edit_->text().isEmpty()) return;
  main_.Guarded([&] {
    AppState& app = main_.App();
    // The qualifier is needed: inside the class the plain name finds the member without
    // parameters, which hides the free function that does the search.
    TTreeNode* hit = tessera::FindNextInTree(main_.Tree(), FromQt(edit_->text()), Scope(),
                                             matchCase_->isChecked());
    // A miss returns before ShowFoundNode, so the main window is not sent to another node.
    if (hit == nullptr) {
      ShowError(*app.UserPrompt, app.Messages[kMsgNotFound]);
      return;
    }
    if (app.Abrirresultadosdebusqueda1) main_.AbreHijo(hit);
    main_.ShowFoundNode(hit);
  });
}

// Reads the message table anew each time, so texts that changed while the window was hidden appear
// at its next showing.
void TForm20::FormShow() {
  const AppState& app = main_.App();
  setWindowTitle(ToQt(TextOfCommand(Command::Search, app.MainWindowTexts).Hint));
  label_->setText(ToQt(app.Messages[kMsgLabel]));
  button_->setText(ToQt(app.Messages[kMsgOk]));
  matchCase_->setText(ToQt(app.Messages[kMsgMatchCase]));
  options_->setTitle(ToQt(" " + app.Messages[kMsgOptions] + " "));
  both_->setText(ToQt(app.Messages[kMsgBoth]));
  names_->setText(ToQt(app.Messages[kMsgNames]));
  contents_->setText(ToQt(app.Messages[kMsgContents]));
}

// Centres the window at each showing, so a place the user dragged it to is not kept after it was
// hidden.
void TForm20::showEvent(QShowEvent* event) {
  FormShow();
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FindNextInTree();
      // Returning true ends the key's journey here: neither the text box nor the dialog's own
      // handling of Enter and Escape gets to act on it too.
      return true;
    }
    if (key == Qt::Key_Escape) {
      hide();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessera
