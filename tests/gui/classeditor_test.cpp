// The class editor in the main window, on the class file of an opened image: the grid of
// variables, edits of each field reaching the node on OK, the digit filter and the bounds of the
// number fields, refused names, the fields shown by type, rows inserted, deleted and dragged, a
// value typed and not yet left kept by the closing question, and a picture of the window.

#include "editors/windows/classeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "gui/textimage.h"

using namespace tessera;
using testing::Bytes;
using testing::ClassSpec;
using testing::TextImage;

namespace {

// Reads one grid column from top to bottom. A negative column reads the row headers instead, which
// lets the tests check the numbering apart from the cells.
QStringList Column(const TForm16& w, int column) {
  QStringList cells;
  for (int r = 0; r < w.StringGrid1()->rowCount(); ++r) {
    cells << (column < 0 ? w.StringGrid1()->verticalHeaderItem(r)->text()
                         : w.StringGrid1()->item(r, column)->text());
  }
  return cells;
}

// A click on the grid's row of variable i.
void ClickRow(TForm16& w, int i) {
  QTableWidget* grid = w.StringGrid1();
  // A table gets its mouse events through its viewport, and visualItemRect gives viewport
  // coordinates, so the click must be sent there and not to the grid itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(i, 0)).center());
}

// The user types into a field (replacing its text) and leaves it for the grid.
void TypeAndLeave(TForm16& w, QLineEdit* field, const QString& text) {
  field->setFocus();
  // With the old text selected, the first key replaces it.
  field->selectAll();
  QTest::keyClicks(field, text);
  // A field is stored or refused when it loses focus, so this step must come before any check of
  // the result.
  w.StringGrid1()->setFocus();
}

// Setting the index from code does not emit activated(), which Qt sends only for a choice made by
// the user. The signal is emitted by hand so that the editor reacts as it would to a real choice.
void ChooseType(TForm16& w, int type) {
  w.ComboBox1()->setCurrentIndex(type);
  Q_EMIT w.ComboBox1()->activated(type);
}

}  // namespace

// Each test opens VARS.cla in a fresh image. Edit(7) is the class name; the other fields show the
// selected variable: Edit(1) its name, Edit(3) and Edit(4) dimensions, Edit(5) the length and
// Edit(6) the precision. The expected bytes come from PlayerClass() with the test's changes
// applied, passed through ClassFile.
class ClassEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsEveryVariableAndOnlyStorableTypes() {
    TextImage o;
    QVERIFY(o.Loaded());
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY2(w != nullptr, "a class editor after the double-click");
    QCOMPARE(w->SubWindow()->windowTitle(), QStringLiteral("Editor de clases - APPS:VARS.cla"));
    QCOMPARE(Column(*w, -1), (QStringList{"0000", "0001", "0002"}));
    QCOMPARE(Column(*w, 0), (QStringList{"LIVES", "NAME", "SCORE"}));
    QCOMPARE(Column(*w, 1), (QStringList{"tipo2", "tipo0", "tipo3"}));
    QCOMPARE(w->StringGrid1()->horizontalHeaderItem(0)->text(), QStringLiteral("Nombre"));
    QCOMPARE(w->StringGrid1()->horizontalHeaderItem(1)->text(), QStringLiteral("Tipo"));
    QCOMPARE(w->Edit(7)->text(), QStringLiteral("PLAYER"));
    // The first variable is selected on opening, so its fields are filled before any click.
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("LIVES"));
    QCOMPARE(w->Edit(5)->text(), QStringLiteral("3"));
    // Types 0 to 10 are offered. The label starts with the number as a hexadecimal digit, so type
    // 10 reads "A - tipo10".
    QCOMPARE(w->ComboBox1()->count(), 11);
    QCOMPARE(w->ComboBox1()->itemText(10), QStringLiteral("A - tipo10"));
    QCOMPARE(w->ComboBox1()->currentIndex(), 2);
    QCOMPARE(w->GroupBox(1)->title(), QStringLiteral(" Declaraci\u00F3n de la variable "));
    QVERIFY(!w->Modified());
    // Selecting a row refills the fields from code, and that refill must not be taken for the
    // user's typing.
    ClickRow(*w, 1);
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("NAME"));
    QCOMPARE(w->Edit(5)->text(), QStringLiteral("300"));
    QVERIFY(w->CheckBox1()->isChecked());
    QVERIFY2(!w->Modified(), "selecting rows is no edit");
  }

  void editsReachTheNodeOnOk() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    TypeAndLeave(*w, w->Edit(1), QStringLiteral("HEARTS"));
    // The grid cell follows the name as soon as the field is left, before OK.
    QCOMPARE(w->StringGrid1()->item(0, 0)->text(), QStringLiteral("HEARTS"));
    TypeAndLeave(*w, w->Edit(5), QStringLiteral("9"));
    ClickRow(*w, 1);
    QVERIFY(w->CheckBox1()->isChecked());
    // The click is aimed at the tick square near the left edge. The default is the widget's
    // centre, which can lie beyond the text, where a check box ignores clicks.
    QTest::mouseClick(w->CheckBox1(), Qt::LeftButton, {}, QPoint(6, w->CheckBox1()->height() / 2));
    QVERIFY(!w->CheckBox1()->isChecked());
    TypeAndLeave(*w, w->Edit(3), QStringLiteral("4"));
    ClickRow(*w, 2);
    ChooseType(*w, 10);
    QCOMPARE(w->StringGrid1()->item(2, 1)->text(), QStringLiteral("tipo10"));
    TypeAndLeave(*w, w->Edit(7), QStringLiteral("HERO"));
    QVERIFY(w->Modified());
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("VARS.cla"));
    // Starting from the stored class and changing just the edited members makes the byte
    // comparison catch changes to other members too.
    ClassSpec expected = testing::PlayerClass();
    expected.ClassName = "HERO";
    expected.Vars[0].Name = "HEARTS";
    expected.Vars[0].Len1 = 9;
    // The tick is kept in the second length: clearing the box on NAME writes 0 there.
    expected.Vars[1].Len2 = 0;
    // Nothing but a first dimension of 4 was typed, and that alone turns the variable into an
    // array.
    expected.Vars[1].Array = true;
    expected.Vars[1].Dim1 = 4;
    expected.Vars[2].Type = 10;
    QCOMPARE(o.Unpacked("VARS.cla"), testing::ClassFile(expected));
    QVERIFY(o.app.FirmwareModified);
  }

  void numberFieldsTakeDigitsOnly() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    QLineEdit* len = w->Edit(5);
    len->setFocus();
    len->selectAll();
    // The letter is dropped as it is typed without disturbing the cursor: "12a3" leaves "123" with
    // the cursor after the 3.
    QTest::keyClicks(len, "12a3");
    QCOMPARE(len->text(), QStringLiteral("123"));
    QCOMPARE(len->cursorPosition(), 3);
    // After "123" there is room for two more digits, so 4 and 5 go in and 6 is dropped.
    QTest::keyClicks(len, "456");
    QCOMPARE(len->text(), QStringLiteral("12345"));  // five digits at most
    len->selectAll();
    // An emptied field does not wait to be left: the stored length 3 comes back at once, and
    // nothing counts as changed.
    QTest::keyClick(len, Qt::Key_Delete);
    QCOMPARE(len->text(), QStringLiteral("3"));  // the stored length, at once
    QVERIFY(!w->Modified());
  }

  // The fields take only what the file keeps for the type: a larger value is refused with the
  // limit named, and the stored value comes back.
  void numberFieldsAreBoundedByTheFile_data() {
    // Each row types the first value above its field's limit, for the variable in grid row "row"
    // and the field Edit("edit"). "stored" is the value that must come back.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("stored");
    // LIVES has type 2, whose length is kept in one byte: 255 is the largest value and 256 the
    // first refused.
    QTest::newRow("byte length of type 2") << 0 << 5 << "256"
                                           << "255"
                                           << "3";
    // SCORE has type 3, whose precision takes four bits, so values run from 0 to 15.
    QTest::newRow("nibble of type 3") << 2 << 6 << "16"
                                      << "15"
                                      << "2";
    // 65536 has five digits and passes the typing filter, so the bound itself must stop it.
    QTest::newRow("16-bit dimension") << 1 << 4 << "65536"
                                      << "65535"
                                      << "1";
  }
  void numberFieldsAreBoundedByTheFile() {
    QFETCH(int, row);
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(QString, limit);
    QFETCH(QString, stored);
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // The row is selected first because the bound depends on the variable's type.
    ClickRow(*w, row);
    TypeAndLeave(*w, w->Edit(edit), typed);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    // The message is in Latin-1 bytes and names the limit of this field, not a general one.
    QCOMPARE(o.prompt.Messages[0].Text,
             "\xA1 El valor m\xE1ximo de este campo es " + limit.toStdString() + " !");
    QCOMPARE(w->Edit(edit)->text(), stored);
    QVERIFY(!w->Modified());
  }

  void namesOutsideTheirCharactersAreRefused() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // A space is not allowed in a name: leaving the field restores LIVES there and in the grid,
    // and nothing is marked as changed.
    TypeAndLeave(*w, w->Edit(1), QStringLiteral("MY VAR"));
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("LIVES"));
    QCOMPARE(w->StringGrid1()->item(0, 0)->text(), QStringLiteral("LIVES"));
    QVERIFY(!w->Modified());
    TypeAndLeave(*w, w->Edit(7), QString());
    QCOMPARE(w->Edit(7)->text(), QStringLiteral("PLAYER"));
    QVERIFY(!w->Modified());
    // Underscore, dot and digit are accepted, so the rule is wider than letters alone.
    TypeAndLeave(*w, w->Edit(1), QStringLiteral("MY_VAR.2"));
    QCOMPARE(w->StringGrid1()->item(0, 0)->text(), QStringLiteral("MY_VAR.2"));
    QVERIFY(w->Modified());
    // Names are held to 16 characters by the field itself, so a longer one cannot be typed.
    QCOMPARE(w->Edit(1)->maxLength(), 16);
    // A refused name is put back silently, unlike a number over its limit, which brings a message.
    QVERIFY(o.prompt.Messages.empty());
  }

  void theFieldsShownFollowTheType() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // One type with the fields it must show: the precision with its label, and the lower-case box.
    struct Row {
      int Type;
      bool Precision;
      bool LowerCase;
    };
    // Type 3 shows the precision, types 8 and 0 the lower-case box, and type 5 neither. Going
    // through them in one window also checks that fields hidden for one type come back for
    // another.
    for (const Row& r :
         {Row{3, true, false}, Row{8, false, true}, Row{5, false, false}, Row{0, false, true}}) {
      ChooseType(*w, r.Type);
      // isVisibleTo asks whether the field would show if the editor were shown, so the result does
      // not depend on the state of the windows around it.
      QCOMPARE(w->Edit(6)->isVisibleTo(w), r.Precision);
      QCOMPARE(w->Label(6)->isVisibleTo(w), r.Precision);
      QCOMPARE(w->CheckBox1()->isVisibleTo(w), r.LowerCase);
    }
    QVERIFY(w->Modified());
  }

  void rowsAreInsertedDeletedAndDragged() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    ClickRow(*w, 2);
    // With the last row selected, the new variable lands below it and becomes the current one, its
    // name and default length of 10 already in the fields.
    QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);
    QCOMPARE(Column(*w, 0), (QStringList{"LIVES", "NAME", "SCORE", "NUEVA_VAR"}));
    QCOMPARE(w->StringGrid1()->currentRow(), 3);
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("NUEVA_VAR"));
    QCOMPARE(w->Edit(5)->text(), QStringLiteral("10"));

    ClickRow(*w, 0);
    QTest::mouseClick(w->BitBtn(2), Qt::LeftButton);
    QCOMPARE(Column(*w, 0), (QStringList{"NAME", "SCORE", "NUEVA_VAR"}));
    // Deleting row 0 leaves the current row at 0, which is now NAME, and the fields must be
    // refilled to match.
    QCOMPARE(w->StringGrid1()->currentRow(), 0);
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("NAME"));

    // The user drags the first row's header below the third.
    w->StringGrid1()->verticalHeader()->moveSection(0, 2);
    QCOMPARE(Column(*w, 0), (QStringList{"SCORE", "NUEVA_VAR", "NAME"}));
    QCOMPARE(Column(*w, -1), (QStringList{"0000", "0001", "0002"}));
    // The editor turns the drag into a new order of the variables and puts the header's own order
    // back. If the header stayed permuted, grid row r would no longer be the r-th row seen, and
    // the numbers would run out of order.
    for (int r = 0; r < 3; ++r) QCOMPARE(w->StringGrid1()->verticalHeader()->visualIndex(r), r);
    // The selection travels with the dragged variable: its fields still show NAME, now in the last
    // row.
    QCOMPARE(w->Edit(1)->text(), QStringLiteral("NAME"));

    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("VARS.cla"));
    ClassSpec expected = testing::PlayerClass();
    // The right side is built in full, copying the old elements, before it replaces the vector, so
    // reading Vars here is well defined. Vars[0], LIVES, is the one deleted above.
    expected.Vars = {
        expected.Vars[2], {.Name = "NUEVA_VAR", .Type = 2, .Len1 = 10}, expected.Vars[1]};
    QCOMPARE(o.Unpacked("VARS.cla"), testing::ClassFile(expected));
  }

  void theLastVariableStays() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // Three presses for three variables: the first two bring the grid down to one row, and the
    // third meets a disabled button and does nothing.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(w->BitBtn(2), Qt::LeftButton);
    QCOMPARE(w->StringGrid1()->rowCount(), 1);
    QVERIFY(!w->BitBtn(2)->isEnabled());
  }

  // A value typed and not yet stored by leaving its field is stored before the closing question,
  // whose Yes writes it.
  void aValueNotYetLeftIsKeptByTheClosingQuestion_data() {
    // "edit" is the number of the field typed into; "closeBox" chooses between the window's close
    // box and the Cancelar button, since both ways out must keep the pending value.
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("name, close box") << 1 << true;
    QTest::newRow("length, Cancelar") << 5 << false;
    QTest::newRow("class name, close box") << 7 << true;
  }
  void aValueNotYetLeftIsKeptByTheClosingQuestion() {
    QFETCH(int, edit);
    QFETCH(bool, closeBox);
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    QLineEdit* field = w->Edit(edit);
    field->setFocus();
    field->selectAll();
    // The length field takes digits alone, so it gets "7" while the two names get "ZZ".
    QTest::keyClicks(field, edit == 5 ? "7" : "ZZ");
    QVERIFY2(!w->Modified(), "nothing is stored while typing");
    o.prompt.Answers = {MsgResult::Yes};
    if (closeBox) {
      QVERIFY(TextImage::CloseBox(w));
    } else {
      QTest::mouseClick(w->Button(2), Qt::LeftButton);
    }
    // Modified() was still false before closing, so being asked at all shows that the pending
    // value was stored first. It must be asked once, not once per step of the closing.
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QVERIFY(o.Closed("VARS.cla"));
    // One member differs from the stored class in each data row; the rest of the file must come
    // back byte for byte.
    ClassSpec expected = testing::PlayerClass();
    if (edit == 1) expected.Vars[0].Name = "ZZ";
    if (edit == 5) expected.Vars[0].Len1 = 7;
    if (edit == 7) expected.ClassName = "ZZ";
    QCOMPARE(o.Unpacked("VARS.cla"), testing::ClassFile(expected));
  }

  void cancelWithoutEditsAsksNothing() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // Moving to another row before cancelling shows that selecting alone does not lead to the
    // closing question.
    ClickRow(*w, 2);
    QTest::mouseClick(w->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("VARS.cla"));
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(o.Unpacked("VARS.cla"), testing::ClassFile(testing::PlayerClass()));
  }

  void aLanguageSwitchRenamesEveryText() {
    TextImage o;
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // Texts are looked up by number in the message table. Changing entries does not touch the open
    // window until CambiaIdioma() reads them again.
    o.app.Messages.Set(239, "Class editor");
    o.app.Messages.Set(252, "Declaration");
    o.app.Messages.Set(245, "Lower case");
    o.app.Messages.Set(241, "New variable");
    o.app.Messages.Set(293, "Name");
    o.app.Messages.Set(294, "Type");
    w->CambiaIdioma();
    QCOMPARE(w->SubWindow()->windowTitle(), QStringLiteral("Class editor - APPS:VARS.cla"));
    // The spaces around the title are added by the editor and are not part of the message; the
    // window title likewise keeps the file's path after the new text.
    QCOMPARE(w->GroupBox(1)->title(), QStringLiteral(" Declaration "));
    QCOMPARE(w->CheckBox1()->text(), QStringLiteral("Lower case"));
    QCOMPARE(w->BitBtn(1)->toolTip(), QStringLiteral("New variable"));
    QCOMPARE(w->StringGrid1()->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    QCOMPARE(w->StringGrid1()->horizontalHeaderItem(1)->text(), QStringLiteral("Type"));
    // The headers are renamed in place: the variables stay in the grid, and the switch does not
    // count as an edit.
    QCOMPARE(Column(*w, 0), (QStringList{"LIVES", "NAME", "SCORE"}));
    QVERIFY(!w->Modified());
  }

  void pictureOfTheEditor() {
    TextImage o;
    o.form->resize(1000, 700);
    auto* w = o.DoubleClick<TForm16>("VARS.cla");
    QVERIFY(w != nullptr);
    // SCORE has type 3, so the picture includes the precision field, which the first row's type 2
    // need not show.
    ClickRow(*w, 2);
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    QVERIFY(TextImage::SavePicture(w->SubWindow(), QStringLiteral("class_editor.png")));
  }
};

// Supplies main() with a QApplication and runs each test slot, once per row where a _data slot of
// the same name exists.
QTEST_MAIN(ClassEditorTest)
#include "classeditor_test.moc"
