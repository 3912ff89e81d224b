// The application editor in the main window, on the application file of an opened image: the
// choices from its directory, names shown whether or not they are listed, edits reaching the node
// on OK, classes added once and removed several at a time, names the file cannot keep refused, a
// text typed and not yet left kept by the closing question, and a picture of the window.

#include "editors/windows/applicationeditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/textimage.h"

using namespace tessera;
using testing::TextImage;

namespace {

// Reads the drop-down choices in their order. The current text is not part of the result, so a
// name shown in the box but missing from its list does not appear here.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QStringList Classes(const TForm18& w) {
  QStringList items;
  for (int i = 0; i < w.ListBox1()->count(); ++i) items << w.ListBox1()->item(i)->text();
  return items;
}

// The user types a text into a box (replacing what it held) and leaves it for the class list.
void TypeAndLeave(TForm18& w, QWidget* box, const QString& text) {
  // Focus has to be in the box first, because the editor takes a typed text over when the box
  // loses focus, not on each key.
  box->setFocus();
  if (auto* combo = qobject_cast<QComboBox*>(box)) {
    // Selecting everything makes the first key replace the old text; without it "menu" would be
    // added to "intro" instead of taking its place.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
  } else {
    auto* memo = qobject_cast<QPlainTextEdit*>(box);
    memo->selectAll();
    QTest::keyClicks(memo, text);
  }
  // Moving the focus away is the step that stores the text, or has it refused. Checks of
  // Modified() or of messages placed before it would see nothing.
  w.ListBox1()->setFocus();
}

}  // namespace

// Each test opens its own TextImage, so edits and recorded messages never carry over to the next.
// ComboBox 1 and 2 hold the first and final script, 3 the palette, 4 the class to add, and Memo1
// the comments. ApplicationFile takes its arguments in that order and gives the bytes the node
// must hold.
class ApplicationEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void offersTheFilesOfItsDirectory() {
    TextImage o;
    // A failed QVERIFY returns from the test at once, so the later uses of the image and of w are
    // not reached.
    QVERIFY(o.Loaded());
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY2(w != nullptr, "an application editor after the double-click");
    QCOMPARE(w->SubWindow()->windowTitle(),
             QStringLiteral("Editor de aplicaciones - APPS:MAIN.app"));
    const QStringList scripts{"intro", "menu", "LOST"};
    QCOMPARE(Items(w->ComboBox(1)), scripts);
    QCOMPARE(Items(w->ComboBox(2)), scripts);
    QCOMPARE(Items(w->ComboBox(3)), QStringList{"pal"});
    QCOMPARE(Items(w->ComboBox(4)), QStringList{"VARS"});
    QCOMPARE(w->ComboBox(4)->currentText(), QStringLiteral("VARS"));
    // The final script is in no list of the directory, and shows all the same.
    QCOMPARE(w->ComboBox(1)->currentText(), QStringLiteral("intro"));
    QCOMPARE(w->ComboBox(2)->currentText(), QStringLiteral("OUTRO"));
    QCOMPARE(w->ComboBox(3)->currentText(), QStringLiteral("pal"));
    QCOMPARE(Classes(*w), QStringList{"VARS"});
    QCOMPARE(w->Memo1()->toPlainText(), QStringLiteral("uno\ndos"));
    QCOMPARE(w->Label(4)->text(), QStringLiteral("Comentarios :"));
    QCOMPARE(w->GroupBox1()->title(), QStringLiteral(" Clases "));
    // Removal needs a selected class: the button starts disabled although the list already holds
    // VARS.
    QVERIFY(!w->Button(4)->isEnabled());
    QVERIFY(!w->Modified());
  }

  void editsReachTheNodeOnOk() {
    TextImage o;
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    TypeAndLeave(*w, w->ComboBox(1), QStringLiteral("menu"));
    TypeAndLeave(*w, w->ComboBox(3), QStringLiteral("COLORS"));
    TypeAndLeave(*w, w->Memo1(), QStringLiteral("una"));
    // The class box is set directly, without the typing helper, because its text goes into the
    // list through Button(3) and not by leaving the box.
    w->ComboBox(4)->lineEdit()->setText(QStringLiteral("EXTRA"));
    QTest::mouseClick(w->Button(3), Qt::LeftButton);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(Classes(*w), (QStringList{"VARS", "EXTRA"}));
    QVERIFY(w->Modified());
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MAIN.app"));
    // The whole unpacked file is compared, so the untouched final script OUTRO must come through
    // along with the edits. The two comment lines "uno" and "dos" have become the single line
    // "una".
    QCOMPARE(o.Unpacked("MAIN.app"),
             testing::ApplicationFile("menu", "OUTRO", "COLORS", {"VARS", "EXTRA"}, {"una"}));
    QVERIFY(o.app.FirmwareModified);
  }

  void classesAreAddedOnceAndRemovedTogether() {
    TextImage o;
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    // Names that differ in case alone count as the same class: "vars" is not added beside VARS,
    // and the refused addition is no edit.
    w->ComboBox(4)->lineEdit()->setText(QStringLiteral("vars"));
    QTest::mouseClick(w->Button(3), Qt::LeftButton);
    QCOMPARE(Classes(*w), QStringList{"VARS"});
    QVERIFY(!w->Modified());
    for (const char* name : {"B", "C"}) {
      w->ComboBox(4)->lineEdit()->setText(QString::fromLatin1(name));
      QTest::mouseClick(w->Button(3), Qt::LeftButton);
    }
    QCOMPARE(Classes(*w), (QStringList{"VARS", "B", "C"}));
    // Rows 0 and 2 of VARS, B, C are selected, with a gap between them, so one press must remove
    // VARS and C and leave B.
    w->ListBox1()->item(0)->setSelected(true);
    w->ListBox1()->item(2)->setSelected(true);
    QVERIFY(w->Button(4)->isEnabled());
    QTest::mouseClick(w->Button(4), Qt::LeftButton);
    QCOMPARE(Classes(*w), QStringList{"B"});
    // The button stays enabled after a removal while a class remains, and goes disabled once the
    // list is empty.
    QVERIFY(w->Button(4)->isEnabled());
    w->ListBox1()->item(0)->setSelected(true);
    QTest::mouseClick(w->Button(4), Qt::LeftButton);
    QVERIFY(!w->Button(4)->isEnabled());
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    // An empty class list is a valid file; scripts, palette and comments stay as they were.
    QCOMPARE(o.Unpacked("MAIN.app"),
             testing::ApplicationFile("intro", "OUTRO", "pal", {}, {"uno", "dos"}));
  }

  // The file keeps 8 characters of a name: a longer one is refused with a message, not cut.
  void namesLongerThanTheFileKeepsAreRefused() {
    TextImage o;
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    // Message texts are Latin-1 bytes, one per character: \xA1 is the inverted exclamation mark
    // and \xE1 the accented a.
    const std::string message = "\xA1 Un nombre no puede tener m\xE1s de 8 caracteres !";
    // FINALIZAR has 9 letters, one over the limit. Leaving the box gives one message and brings
    // OUTRO back.
    TypeAndLeave(*w, w->ComboBox(2), QStringLiteral("FINALIZAR"));
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, message);
    QCOMPARE(w->ComboBox(2)->currentText(), QStringLiteral("OUTRO"));
    w->ComboBox(4)->lineEdit()->setText(QStringLiteral("MUYLARGOS"));
    QTest::mouseClick(w->Button(3), Qt::LeftButton);
    // Messages accumulate in the fixture, so a count of 2 means that the class name brought
    // exactly one more.
    QCOMPARE(o.prompt.Messages.size(), size_t{2});
    QCOMPARE(o.prompt.Messages[1].Text, message);
    QCOMPARE(Classes(*w), QStringList{"VARS"});
    QVERIFY(!w->Modified());
    // FINALIZA has exactly 8 letters and is accepted, which fixes the limit as inclusive.
    TypeAndLeave(*w, w->ComboBox(2), QStringLiteral("FINALIZA"));
    QVERIFY(w->Modified());
  }

  // In the box column 1 is the first script's box and 0 the comments. The answer travels as an int
  // and is cast back to MsgResult in the test.
  void aTextNotYetLeftIsKeptByTheClosingQuestion_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("answer");
    QTest::newRow("script box, yes") << 1 << int(MsgResult::Yes);
    QTest::newRow("comments, yes") << 0 << int(MsgResult::Yes);
    QTest::newRow("comments, no") << 0 << int(MsgResult::No);
  }
  void aTextNotYetLeftIsKeptByTheClosingQuestion() {
    QFETCH(int, box);
    QFETCH(int, answer);
    TextImage o;
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    if (box == 1) {
      w->ComboBox(1)->setFocus();
      w->ComboBox(1)->lineEdit()->selectAll();
      QTest::keyClicks(w->ComboBox(1)->lineEdit(), "NEW");
    } else {
      w->Memo1()->setFocus();
      // Nothing is selected here, unlike in the script box, so the key goes in at the cursor's
      // starting place before the first line: "uno" becomes "Xuno".
      QTest::keyClicks(w->Memo1(), "X");
    }
    // The typed text is still pending. The question asked below therefore shows that closing
    // stores the focused box before it looks for changes.
    QVERIFY(!w->Modified());
    o.prompt.Answers = {static_cast<MsgResult>(answer)};
    QVERIFY(TextImage::CloseBox(w));
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QVERIFY(o.Closed("MAIN.app"));
    const bool saved = static_cast<MsgResult>(answer) == MsgResult::Yes;
    const testing::Bytes edited =
        box == 1 ? testing::ApplicationFile("NEW", "OUTRO", "pal", {"VARS"}, {"uno", "dos"})
                 : testing::ApplicationFile("intro", "OUTRO", "pal", {"VARS"}, {"Xuno", "dos"});
    // Equality itself is compared with the expected outcome: after Yes the node must hold the
    // edited bytes, after No it must not.
    QCOMPARE(o.Unpacked("MAIN.app") == edited, saved);
  }

  void leavingTheBoxesUntouchedAsksNothing() {
    TextImage o;
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    // The list's type is spelled out because combo boxes and the memo are different pointer types,
    // from which a plain braced list could not be deduced.
    for (QWidget* box : std::initializer_list<QWidget*>{w->ComboBox(1), w->ComboBox(2),
                                                        w->ComboBox(3), w->Memo1()}) {
      // Entering and leaving a box without typing must not count as an edit, even for the final
      // script, whose name is not among its choices.
      box->setFocus();
      w->ListBox1()->setFocus();
    }
    QTest::mouseClick(w->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("MAIN.app"));
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(o.Unpacked("MAIN.app"), testing::MainApplication());
  }

  void pictureOfTheEditor() {
    TextImage o;
    o.form->resize(1000, 700);
    auto* w = o.DoubleClick<TForm18>("MAIN.app");
    QVERIFY(w != nullptr);
    // The window has to be on screen before it is captured.
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    QVERIFY(TextImage::SavePicture(w->SubWindow(), QStringLiteral("application_editor.png")));
  }
};

// Supplies main() with a QApplication and runs the private slots as tests; a slot ending in _data
// supplies the rows for the test of the same name. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(ApplicationEditorTest)
#include "applicationeditor_test.moc"
