/*
 * Builds the application editor's window and carries its fields to and from the document. The
 * constructor creates the controls, connects them, fills them from the document and clears
 * Modified last. Names and comments reach the document when a field loses focus, and once more on
 * OK and on closing; class changes go through at once by their buttons. The exit handlers compare
 * or test for edits first, so running them repeatedly does no harm.
 */
#include "editors/windows/applicationeditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include "editors/windows/exitguard.h"
#include "editors/windows/memotext.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 253;  // "Editor de aplicaciones"
constexpr int kMsgOk = 53;
constexpr int kMsgCancel = 72;
constexpr int kMsgLabels[4] = {254, 255, 256, 257};  // the three names, "Comentarios :"
constexpr int kMsgClasses = 258;                     // "Clases"
constexpr int kMsgAdd = 259;                         // "Añadir"
constexpr int kMsgRemove = 260;                      // "Eliminar"

using Name = ApplicationDocument::Name;
// The order ties each name to its box: box n shows and sets kNames[n - 1].
constexpr Name kNames[3] = {Name::InitialScript, Name::FinalScript, Name::DefaultPalette};

QComboBox* NameBox(QWidget* parent, int n, int top) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("ComboBox%1").arg(n));
  box->setEditable(true);
  // Typed text may differ from every choice, and it is not added to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setGeometry(132, top, 120, 22);
  return box;
}

}  // namespace

// Null means there is no window to show, either for want of a node or because the document did not
// open.
TForm18* TForm18::Create(EditorContext& context, TTreeNode* node) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<ApplicationDocument> document = ApplicationDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm18(std::move(document));
}

TForm18::TForm18(std::unique_ptr<ApplicationDocument> document)
    : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form18"));
  SetFixedFrame(true);
  setFixedSize(437, 279);

  for (int n = 1; n <= 3; ++n) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label%1").arg(n));
    // The rows are 28 pixels apart, at 8, 36 and 64; the comments label at 92 continues the same
    // spacing.
    label->setGeometry(8, 8 + 28 * (n - 1), 120, 22);
    labels_[static_cast<size_t>(n - 1)] = label;
    combos_[static_cast<size_t>(n - 1)] = NameBox(this, n, 8 + 28 * (n - 1));
  }

  group1_ = new QGroupBox(this);
  group1_->setObjectName(QStringLiteral("GroupBox1"));
  group1_->setGeometry(262, 2, 170, 236);
  list1_ = new QListWidget(group1_);
  list1_->setObjectName(QStringLiteral("ListBox1"));
  list1_->setGeometry(8, 20, 154, 128);
  list1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  combos_[3] = new QComboBox(group1_);
  combos_[3]->setObjectName(QStringLiteral("ComboBox4"));
  combos_[3]->setEditable(true);
  combos_[3]->setInsertPolicy(QComboBox::NoInsert);
  combos_[3]->setGeometry(8, 154, 154, 22);
  for (int b = 3; b <= 4; ++b) {
    auto* button = new QPushButton(group1_);
    button->setObjectName(QStringLiteral("Button%1").arg(b));
    button->setGeometry(8 + 80 * (b - 3), 184, 74, 25);
    // Buttons are numbered from 1 but stored from 0. Buttons 3 and 4 are made before 1 and 2, so
    // the array is filled by number, not by order of creation.
    buttons_[static_cast<size_t>(b - 1)] = button;
  }

  labels_[3] = new QLabel(this);
  labels_[3]->setObjectName(QStringLiteral("Label4"));
  labels_[3]->setGeometry(8, 92, 120, 20);
  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setGeometry(8, 114, 246, 124);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  for (int b = 1; b <= 2; ++b) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(b));
    button->setGeometry(270 + 82 * (b - 1), 248, 75, 25);
    buttons_[static_cast<size_t>(b - 1)] = button;
  }

  for (int n = 1; n <= 3; ++n) {
    ComboBox(n)->installEventFilter(this);
    // An editable combo box has a line edit of its own, and either object may receive the focus
    // event, so both are watched.
    ComboBox(n)->lineEdit()->installEventFilter(this);
  }
  memo1_->installEventFilter(this);
  connect(Button(1), &QPushButton::clicked, this, [this] {
    // The fields are committed before OkClicked, so the document holds what the boxes show even if
    // no focus event came first.
    Guarded([&] { CommitFields(); });
    OkClicked();
  });
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(Button(3), &QPushButton::clicked, this, [this] { Guarded([&] { Button3Click(); }); });
  connect(Button(4), &QPushButton::clicked, this, [this] { Guarded([&] { Button4Click(); }); });
  connect(list1_, &QListWidget::itemSelectionChanged, this,
          [this] { Guarded([&] { ListBox1Click(); }); });

  const ApplicationDocument& d = Document();
  for (int n = 1; n <= 4; ++n) {
    const QSignalBlocker blocker(ComboBox(n));
    // Boxes 1 and 2 share the script names, box 3 offers the palettes and box 4 the classes.
    const auto& choices = n <= 2   ? d.ScriptChoices()
                          : n == 3 ? d.PaletteChoices()
                                   : d.ClassChoices();
    for (const std::string& name : choices) ComboBox(n)->addItem(ToQt(name));
  }
  {
    const QSignalBlocker blocker(ComboBox(4));
    ComboBox(4)->setCurrentIndex(ComboBox(4)->count() > 0 ? 0 : -1);
  }
  for (int n = 1; n <= 3; ++n) {
    const QSignalBlocker blocker(ComboBox(n));
    // Adding the first item to an empty combo box selects it and shows its text. The document's
    // name is therefore set after the choices are filled in, and it appears even when it is not
    // among them.
    ComboBox(n)->setEditText(ToQt(d.NameValue(kNames[n - 1])));
  }
  FillClasses();
  {
    const QSignalBlocker blocker(memo1_);
    SetMemoLines(*memo1_, d.Application().Comments);
    // From here on the flag stands for the user's edits alone; Memo1Exit depends on that.
    memo1_->document()->setModified(false);
  }
  Button(4)->setEnabled(false);
  CambiaIdioma();
  // Cleared after all the filling, so that opening the window does not count as an edit.
  Document().Modified = false;
}

ApplicationDocument& TForm18::Document() const {
  // The cast holds because the constructor accepts an ApplicationDocument only and passes it to
  // the base.
  return *static_cast<ApplicationDocument*>(TEditorWindow::Document());
}

// The captions are set here and not in the constructor's layout code, so another call changes the
// language without touching the field contents.
void TForm18::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " - ", *nodoAbierto));
  Button(1)->setText(ToQt(m[kMsgOk]));
  Button(2)->setText(ToQt(m[kMsgCancel]));
  for (int n = 1; n <= 4; ++n) Label(n)->setText(ToQt(m[kMsgLabels[n - 1]]));
  group1_->setTitle(ToQt(" " + m[kMsgClasses] + " "));
  Button(3)->setText(ToQt(m[kMsgAdd]));
  Button(4)->setText(ToQt(m[kMsgRemove]));
}

void TForm18::FillClasses() {
  // Without the blocker, clearing a list with selected rows could call ListBox1Click in the middle
  // of the rebuild. The rebuild also drops the selection.
  const QSignalBlocker blocker(list1_);
  list1_->clear();
  for (const std::string& name : Document().Application().ClassNames) {
    list1_->addItem(ToQt(name));
  }
}

void TForm18::ComboBoxExit(int n) {
  QComboBox* box = ComboBox(n);
  const std::string text = FromQt(box->currentText());
  // An unchanged name stops here, so merely passing through a box does not call SetName.
  if (text == Document().NameValue(kNames[n - 1])) return;
  // When the document refuses the name, the box goes back to the stored one, so the two never stay
  // different.
  if (!Document().SetName(kNames[n - 1], text)) {
    const QSignalBlocker blocker(box);
    box->setEditText(ToQt(Document().NameValue(kNames[n - 1])));
  }
}

void TForm18::Memo1Exit() {
  // Only the user's edits replace the comments; leaving the box untouched changes nothing.
  if (!memo1_->document()->isModified()) return;
  Document().SetComments(MemoLines(*memo1_));
  memo1_->document()->setModified(false);
}

void TForm18::Button3Click() {
  // The list is rebuilt only when the document took the class, so a refusal keeps the current
  // selection.
  if (Document().AddClass(FromQt(ComboBox(4)->currentText()))) FillClasses();
}

void TForm18::ListBox1Click() {
  // This only enables the button. Clearing the selection leaves it enabled, and Button4Click then
  // returns without doing anything.
  if (!list1_->selectedItems().isEmpty()) Button(4)->setEnabled(true);
}

void TForm18::Button4Click() {
  std::vector<int> selected;
  // The row numbers are gathered before anything is removed, since they refer to the list as it
  // stands and FillClasses deletes the items.
  for (const QListWidgetItem* item : list1_->selectedItems()) selected.push_back(list1_->row(item));
  if (selected.empty()) return;
  Document().RemoveClasses(selected);
  FillClasses();
  Button(4)->setEnabled(list1_->count() > 0);
}

void TForm18::CommitFields() {
  // eventFilter takes its guard on the same exiting_, and both skip their work when the guard is
  // not entered.
  const ExitGuard guard(exiting_);
  if (!guard.Entered()) return;
  for (int n = 1; n <= 3; ++n) ComboBoxExit(n);
  Memo1Exit();
}

int TForm18::NameBoxOf(QObject* watched) const {
  for (int n = 1; n <= 3; ++n) {
    if (watched == ComboBox(n) || watched == ComboBox(n)->lineEdit()) return n;
  }
  // Zero stands for any other object and reads as false in eventFilter's test.
  return 0;
}

bool TForm18::eventFilter(QObject* watched, QEvent* event) {
  // Opening a box's own list is no leaving it.
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    const ExitGuard guard(exiting_);
    if (guard.Entered()) {
      if (const int n = NameBoxOf(watched)) Guarded([&] { ComboBoxExit(n); });
      if (watched == memo1_) Guarded([&] { Memo1Exit(); });
    }
  }
  // The event goes on to the base whether or not a field was committed.
  return TEditorWindow::eventFilter(watched, event);
}

void TForm18::closeEvent(QCloseEvent* event) {
  // Committing first lets the base class's close handling find the last edits in the document.
  Guarded([&] { CommitFields(); });
  TEditorWindow::closeEvent(event);
}

}  // namespace tessera
