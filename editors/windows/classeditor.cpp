/*
 * Edits the variables of a class in a grid and a set of fields, with ClassDocument holding the
 * data and the widgets mirroring it. Choosing a row goes through Select to MostrarDatos, which
 * reloads the fields; inserting, deleting or dragging a row changes the document first and then
 * refills grid, selection and fields, in that order. Typed text reaches the document when a field
 * loses focus or CommitFields runs, and both paths share exiting_ so that one exit handler cannot
 * start another. Refills run under signal blockers, which keeps them from being taken for user
 * input.
 */
#include "editors/windows/classeditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "editors/windows/exitguard.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 239;       // "Editor de clases"
constexpr int kMsgOk = 53;           // "OK"
constexpr int kMsgCancel = 72;       // "Cancelar"
constexpr int kMsgNewHint = 241;     // "Nueva variable"
constexpr int kMsgDeleteHint = 242;  // "Borrar variable"
constexpr int kMsgLowerCase = 245;   // "Minúsculas"
constexpr int kMsgPrecision = 246;   // "Precisión"
constexpr int kMsgType = 247;        // "Tipo :"
constexpr int kMsgDim1 = 248;        // "Dimensión 1 :"
constexpr int kMsgDim2 = 249;        // "Dimensión 2 :"
constexpr int kMsgLen1 = 250;        // "Longitud 1 :"
constexpr int kMsgClassGroup = 251;  // "Clase"
constexpr int kMsgVarGroup = 252;    // "Declaración de la variable"
constexpr int kMsgName = 228;        // "Nombre :"
constexpr int kMsgNameColumn = 293;  // "Nombre"
constexpr int kMsgTypeColumn = 294;  // "Tipo"

using Number = ClassDocument::Number;

// The variable field of each number box, Edit3 to Edit6.
Number NumberOf(int edit) {
  switch (edit) {
    case 3:
      return Number::Dim1;
    case 4:
      return Number::Dim2;
    case 5:
      return Number::Len1;
    // Edit6, but also any number not listed above, so callers must pass 3 to 6.
    default:
      return Number::Len2;
  }
}

constexpr int kNumberEdits[] = {3, 4, 5, 6};

QLabel* MakeLabel(QWidget* parent, int n, int left, int top, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("Label%1").arg(n));
  label->setGeometry(left, top, width, 21);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, int n, int left, int top, int width, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("Edit%1").arg(n));
  edit->setGeometry(left, top, width, 21);
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

TForm16* TForm16::Create(EditorContext& context, TTreeNode* node) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<ClassDocument> document = ClassDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm16(std::move(document));
}

TForm16::TForm16(std::unique_ptr<ClassDocument> document) : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form16"));
  SetFixedFrame(true);
  setFixedSize(499, 347);

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  grid_->setGeometry(0, 0, 289, 346);
  grid_->setColumnCount(2);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The fixed first column: the variable's number, by which rows are dragged.
  grid_->verticalHeader()->setSectionsMovable(true);
  // At least the 30 pixels of the fixed column, and room for four digits.
  grid_->verticalHeader()->setFixedWidth(std::max(
      30, grid_->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10));
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row) { Guarded([&] { StringGrid1Click(row); }); });
  connect(grid_->verticalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int from, int to) { Guarded([&] { StringGrid1RowMoved(from, to); }); });

  auto* group2 = new QGroupBox(this);
  group2->setObjectName(QStringLiteral("GroupBox2"));
  group2->setGeometry(296, 2, 199, 52);
  // Control n lives in slot n - 1 of its array: Label8 is labels_[7] and Edit7 is edits_[6].
  labels_[7] = MakeLabel(group2, 8, 8, 22, 70);
  edits_[6] = MakeEdit(group2, 7, 80, 22, 110, ClassDocument::kNameLength);

  auto* group1 = new QGroupBox(this);
  group1->setObjectName(QStringLiteral("GroupBox1"));
  group1->setGeometry(296, 58, 199, 228);
  groups_ = {group1, group2};
  labels_[0] = MakeLabel(group1, 1, 8, 22, 88);
  edits_[0] = MakeEdit(group1, 1, 98, 22, 92, ClassDocument::kNameLength);
  labels_[1] = MakeLabel(group1, 2, 8, 50, 88);
  combo1_ = new QComboBox(group1);
  combo1_->setObjectName(QStringLiteral("ComboBox1"));
  combo1_->setEditable(false);
  combo1_->setGeometry(98, 50, 92, 22);
  labels_[2] = MakeLabel(group1, 3, 8, 78, 88);
  edits_[2] = MakeEdit(group1, 3, 98, 78, 60, ClassDocument::kNumberDigits);
  // From here on label and edit numbers part: Label5 stands beside Edit4, Label7 beside Edit5 and
  // Label6 beside Edit6.
  labels_[4] = MakeLabel(group1, 5, 8, 106, 88);
  edits_[3] = MakeEdit(group1, 4, 98, 106, 60, ClassDocument::kNumberDigits);
  labels_[6] = MakeLabel(group1, 7, 8, 134, 88);
  edits_[4] = MakeEdit(group1, 5, 98, 134, 60, ClassDocument::kNumberDigits);
  labels_[5] = MakeLabel(group1, 6, 8, 162, 88);
  edits_[5] = MakeEdit(group1, 6, 98, 162, 60, ClassDocument::kNumberDigits);
  check1_ = new QCheckBox(group1);
  check1_->setObjectName(QStringLiteral("CheckBox1"));
  check1_->setGeometry(8, 192, 180, 21);

  for (int b = 0; b < 2; ++b) {
    auto* bit = new QToolButton(this);
    bit->setObjectName(QStringLiteral("BitBtn%1").arg(b + 1));
    bit->setGeometry(296 + 28 * b, 292, 25, 23);
    bit->setText(b == 0 ? QStringLiteral("+") : QStringLiteral("-"));
    bitBtns_[static_cast<size_t>(b)] = bit;
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(b + 1));
    button->setGeometry(336 + 82 * b, 318, 75, 25);
    buttons_[static_cast<size_t>(b)] = button;
  }

  // Edit2 must stay out of this list, because its slot is null.
  for (int n : {1, 3, 4, 5, 6, 7}) Edit(n)->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText, so filling a field from the
  // document does not come back here.
  connect(Edit(1), &QLineEdit::textEdited, this, [this] { Guarded([&] { Edit1Change(); }); });
  for (int n : kNumberEdits) {
    connect(Edit(n), &QLineEdit::textEdited, this,
            [this, n] { Guarded([&] { NumberChange(n); }); });
  }
  connect(combo1_, &QComboBox::activated, this,
          [this](int index) { Guarded([&] { ComboBox1Change(index); }); });
  connect(check1_, &QCheckBox::clicked, this,
          [this](bool ticked) { Guarded([&] { CheckBox1Click(ticked); }); });
  connect(BitBtn(1), &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn1Click(); }); });
  connect(BitBtn(2), &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn2Click(); }); });
  // The fields are stored before OkClicked saves, or the save would miss text still being typed.
  // OkClicked stays outside Guarded because it guards its own work.
  connect(Button(1), &QPushButton::clicked, this, [this] {
    Guarded([&] { CommitFields(); });
    OkClicked();
  });
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });

  {
    const QSignalBlocker blocker(combo1_);
    // An item's position serves as its type code: MostrarDatos selects by v.Type and
    // ComboBox1Change hands the index to SetType. The order of TypeItems therefore has to match
    // the codes.
    for (const std::string& item : Document().TypeItems()) combo1_->addItem(ToQt(item));
  }
  // The rows must exist before SelectRow can make one of them current.
  MostrarVariables();
  SelectRow(Document().Selected());
  MostrarDatos(Document().Selected());
  CambiaIdioma();
  // Cleared last, so that filling the controls does not count as an unsaved edit.
  Document().Modified = false;
}

ClassDocument& TForm16::Document() const {
  // The cast holds because the only constructor takes a ClassDocument and hands it to the base.
  return *static_cast<ClassDocument*>(TEditorWindow::Document());
}

// Runs at the end of the constructor and again from the base's showEvent, so every control it
// names must exist by then. Label4 has no widget and must not be set here.
void TForm16::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " - ", *nodoAbierto));
  Button(1)->setText(ToQt(m[kMsgOk]));
  Button(2)->setText(ToQt(m[kMsgCancel]));
  BitBtn(1)->setToolTip(ToQt(m[kMsgNewHint]));
  BitBtn(2)->setToolTip(ToQt(m[kMsgDeleteHint]));
  check1_->setText(ToQt(m[kMsgLowerCase]));
  Label(6)->setText(ToQt(m[kMsgPrecision]));
  Label(8)->setText(ToQt(m[kMsgName]));
  Label(1)->setText(ToQt(m[kMsgName]));
  Label(2)->setText(ToQt(m[kMsgType]));
  Label(3)->setText(ToQt(m[kMsgDim1]));
  Label(5)->setText(ToQt(m[kMsgDim2]));
  Label(7)->setText(ToQt(m[kMsgLen1]));
  GroupBox(1)->setTitle(ToQt(" " + m[kMsgVarGroup] + " "));
  GroupBox(2)->setTitle(ToQt(" " + m[kMsgClassGroup] + " "));
  grid_->setHorizontalHeaderLabels({ToQt(m[kMsgNameColumn]), ToQt(m[kMsgTypeColumn])});
}

// Rebuilds every row from the document but neither picks a row nor touches the variable's fields,
// so callers go on with SelectRow and MostrarDatos.
void TForm16::MostrarVariables() {
  const ClassDocument& d = Document();
  {
    const QSignalBlocker blocker(Edit(7));
    Edit(7)->setText(ToQt(d.Class().ClassName));
  }
  // Changing the row count can move the current cell; unblocked, that would run StringGrid1Click
  // and change the document's selection halfway through the refill.
  const QSignalBlocker blocker(grid_);
  grid_->setColumnWidth(0, 117);
  grid_->setColumnWidth(1, 117);
  grid_->setRowCount(d.VarCount());
  for (int i = 0; i < d.VarCount(); ++i) {
    const TClassVariable& v = d.Variable(i);
    // The grid owns the items it is given and deletes those they replace.
    grid_->setVerticalHeaderItem(i, new QTableWidgetItem(ToQt(d.NumberText(i))));
    grid_->setItem(i, 0, new QTableWidgetItem(ToQt(v.Name)));
    grid_->setItem(i, 1, new QTableWidgetItem(ToQt(d.TypeName(v.Type))));
  }
}

// Brings the grid in line with the document's selection without running StringGrid1Click. A
// negative row means that nothing is selected.
void TForm16::SelectRow(int row) {
  const QSignalBlocker blocker(grid_);
  if (row < 0) {
    grid_->clearSelection();
    return;
  }
  grid_->setCurrentCell(row, 0);
  grid_->selectRow(row);
}

void TForm16::SetTypeCell(int row) {
  if (QTableWidgetItem* item = grid_->item(row, 1)) {
    item->setText(ToQt(Document().TypeName(Document().Variable(row).Type)));
  }
}

void TForm16::MostrarDatos(int i) {
  const ClassDocument& d = Document();
  // False for -1 and for an index past the end: with 3 variables only 0 to 2 pass.
  const bool any = i >= 0 && i < d.VarCount();
  GroupBox(1)->setEnabled(any);
  // The last remaining variable cannot be deleted from here: the button works from two variables
  // up.
  BitBtn(2)->setEnabled(d.VarCount() > 1);
  const QSignalBlocker b1(Edit(1)), b3(Edit(3)), b4(Edit(4)), b5(Edit(5)), b6(Edit(6)), bc(combo1_),
      bk(check1_);
  if (!any) {
    for (int n : {1, 3, 4, 5, 6}) Edit(n)->clear();
    combo1_->setCurrentIndex(-1);
    check1_->setChecked(false);
    return;
  }
  const TClassVariable& v = d.Variable(i);
  Edit(1)->setText(ToQt(v.Name));
  // A type that the file cannot store selects nothing; the grid still names it.
  combo1_->setCurrentIndex(v.Type <= kLastStoredVariableType ? v.Type : -1);
  Edit(3)->setText(QString::number(v.Dim1));
  Edit(4)->setText(QString::number(v.Dim2));
  Edit(5)->setText(QString::number(v.Len1));
  Edit(6)->setText(QString::number(v.Len2));
  // Len2 doubles as the lower-case flag, so the tick and Edit6 show the same stored number; the
  // type decides which of the two is visible.
  check1_->setChecked(v.Len2 == 1);
  check1_->setVisible(ClassDocument::ShowsLowerCase(v.Type));
  Label(6)->setVisible(ClassDocument::ShowsPrecision(v.Type));
  Edit(6)->setVisible(ClassDocument::ShowsPrecision(v.Type));
}

void TForm16::StringGrid1Click(int row) {
  Document().Select(row);
  // The fields follow Selected() rather than row, so they show whatever selection the document
  // settled on.
  MostrarDatos(Document().Selected());
}

// Mirrors the name into the grid while it is typed. The document keeps the old name until
// Edit1Exit, which is why a refused name must be undone in both places.
void TForm16::Edit1Change() {
  const int row = Document().Selected();
  if (QTableWidgetItem* item = row >= 0 ? grid_->item(row, 0) : nullptr) {
    item->setText(Edit(1)->text());
  }
}

void TForm16::Edit1Exit() {
  const int row = Document().Selected();
  // An unchanged name is not sent to SetName, so merely passing through the field stores nothing.
  if (row < 0 || FromQt(Edit(1)->text()) == Document().Variable(row).Name) return;
  if (!Document().SetName(FromQt(Edit(1)->text()))) {
    const QSignalBlocker blocker(Edit(1));
    Edit(1)->setText(ToQt(Document().Variable(row).Name));
  }
  // Copies the field into the grid once more. If "x" was overtyped with "ab" and refused, the cell
  // still shows "ab" and returns to "x" here.
  Edit1Change();
}

// Works as Edit1Exit does, but the class name has no grid cell to bring back.
void TForm16::Edit7Exit() {
  if (FromQt(Edit(7)->text()) == Document().Class().ClassName) return;
  if (!Document().SetClassName(FromQt(Edit(7)->text()))) {
    const QSignalBlocker blocker(Edit(7));
    Edit(7)->setText(ToQt(Document().Class().ClassName));
  }
}

// Filters each keystroke down to digits. The caret goes through DigitsOnly along with the text,
// since setText would otherwise leave it at the end.
void TForm16::NumberChange(int edit) {
  QLineEdit* field = Edit(edit);
  int caret = field->cursorPosition();
  const std::string digits = ClassDocument::DigitsOnly(FromQt(field->text()), caret);
  const QSignalBlocker blocker(field);
  // A number field is never left empty: with 12 stored, deleting both digits brings 12 back at
  // once.
  if (digits.empty()) {
    field->setText(QString::number(Document().NumberValue(NumberOf(edit))));
    return;
  }
  // Text that was already clean is left alone, because setText would move the caret and clear the
  // undo history.
  if (ToQt(digits) == field->text()) return;
  field->setText(ToQt(digits));
  field->setCursorPosition(caret);
}

void TForm16::NumberExit(int edit) {
  if (Document().Selected() < 0) return;
  QLineEdit* field = Edit(edit);
  const Number which = NumberOf(edit);
  // Only what was typed is checked: a stored value that the type cannot keep is reported on OK.
  if (field->text() == QString::number(Document().NumberValue(which))) return;
  // Any result other than Stored puts the document's number back in the field.
  if (Document().SetNumber(which, FromQt(field->text())) != ClassDocument::NumberResult::Stored) {
    const QSignalBlocker blocker(field);
    field->setText(QString::number(Document().NumberValue(which)));
  }
}

void TForm16::ComboBox1Change(int index) {
  const int row = Document().Selected();
  if (row < 0) return;
  Document().SetType(index);
  SetTypeCell(row);
  // The new type decides whether precision or lower case is shown, so the fields are reloaded and
  // not just the grid's type cell.
  MostrarDatos(row);
}

void TForm16::CheckBox1Click(bool ticked) {
  Document().SetLowerCase(ticked);
  // Reloading shows the effect on Len2 in Edit6 and sets the tick from the stored value.
  MostrarDatos(Document().Selected());
}

void TForm16::BitBtn1Click() {
  Document().NewVariable();
  // An insertion shifts the numbers of the rows after it, so the whole grid is refilled. The
  // selection is read back from the document.
  MostrarVariables();
  SelectRow(Document().Selected());
  MostrarDatos(Document().Selected());
}

void TForm16::BitBtn2Click() {
  // When nothing was deleted the grid still matches the document and needs no refill.
  if (!Document().DeleteVariable()) return;
  MostrarVariables();
  SelectRow(Document().Selected());
  MostrarDatos(Document().Selected());
}

void TForm16::StringGrid1RowMoved(int from, int to) {
  // The header only showed the drag: the rows go back in place, and the grid is filled again in
  // the class's new order.
  {
    QHeaderView* header = grid_->verticalHeader();
    const QSignalBlocker blocker(header);
    // Moving the section back makes the visual order equal the row order again, so from and to can
    // serve as variable positions in every drag. After a drag from 4 to 1, the section at 1
    // returns to 4. The blocker keeps this move from calling the handler again.
    header->moveSection(to, from);
  }
  Document().MoveVariable(from, to);
  MostrarVariables();
  SelectRow(Document().Selected());
  MostrarDatos(Document().Selected());
}

void TForm16::CommitFields() {
  const ExitGuard guard(exiting_);
  // Does nothing while an exit handler is running, for instance when the window is told to close
  // in the middle of one.
  if (!guard.Entered()) return;
  // Each handler compares its field with the stored value first, so running them all changes only
  // what was really edited.
  Edit7Exit();
  Edit1Exit();
  for (int n : kNumberEdits) NumberExit(n);
}

bool TForm16::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Storing a value may itself move the focus, as a message box does; the guard ignores the
    // FocusOut events that arise meanwhile.
    const ExitGuard guard(exiting_);
    if (guard.Entered()) {
      if (watched == Edit(1)) Guarded([&] { Edit1Exit(); });
      if (watched == Edit(7)) Guarded([&] { Edit7Exit(); });
      for (int n : kNumberEdits) {
        if (watched == Edit(n)) Guarded([&] { NumberExit(n); });
      }
    }
  }
  // The event is passed on and not consumed, as the line edit needs its own FocusOut to finish
  // losing the focus.
  return TEditorWindow::eventFilter(watched, event);
}

void TForm16::closeEvent(QCloseEvent* event) {
  // Stores the fields before the base calls QueryClose, so that text typed in the field that still
  // has the focus counts as an unsaved edit.
  Guarded([&] { CommitFields(); });
  TEditorWindow::closeEvent(event);
}

}  // namespace tessera
