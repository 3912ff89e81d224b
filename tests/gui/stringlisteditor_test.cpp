// The string list editor in the main window, on the string lists of an opened image: the strings
// by number, edits of every kind reaching the node and marking the list, viewing that changes
// nothing, the length caps of both forms, new and deleted strings, the virtual keyboard's text at
// the caret, the closing questions and the lists OK refuses. One test saves pictures of the
// editor and of the keyboard.

#include "editors/windows/stringlisteditor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolButton>
#include <functional>

#include "editors/windows/pictureeditor.h"
#include "editors/windows/virtualkeyboard.h"
#include "gui/dialogdriver.h"
#include "gui/textimage.h"
#include "shell/windows/qttext.h"

using namespace tessera;
using testing::Bytes;
using testing::Strings;
using testing::TextImage;

namespace {

// toPlainText joins the memo's blocks with line feeds, so two blocks "a" and "b" are read as
// "a\nb"; a carriage return sign on show is part of the text.
QString MemoText(const TForm6& w) { return w.Memo1()->toPlainText(); }

// Setting the index from code does not emit activated, which Qt keeps for a choice made by the
// user, so the signal is sent by hand; without it a slot on activated would not run.
void Choose(TForm6& w, int index) {
  w.ComboBox1()->setCurrentIndex(index);
  Q_EMIT w.ComboBox1()->activated(index);
}

// Lists the numbers in box order, so one comparison checks both how many strings there are and
// that their numbers run without a gap.
QStringList Indices(const TForm6& w) {
  QStringList items;
  for (int i = 0; i < w.ComboBox1()->count(); ++i) items << w.ComboBox1()->itemText(i);
  return items;
}

// Puts the caret at the end of the memo's text, as a click there does.
void CaretToEnd(TForm6& w) {
  w.Memo1()->setFocus();
  // textCursor returns a copy: moving it leaves the memo's caret where it is until setTextCursor
  // hands it back.
  QTextCursor c = w.Memo1()->textCursor();
  c.movePosition(QTextCursor::End);
  w.Memo1()->setTextCursor(c);
}

// The centre of the keyboard cell of a code.
QPoint CellCentre(const TForm12& k, int code) {
  // The grid has 16 codes to a row, the low four bits giving the column and the high four the row:
  // 0xF1 is column 1, row 15, so with cells 14 high y is 15 * 14 + 7 = 217. The half cell keeps
  // the point off the borders.
  return {(code % 16) * k.Grid().CellWidth() + k.Grid().CellWidth() / 2,
          (code / 16) * k.Grid().CellHeight() + k.Grid().CellHeight() / 2};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own TextImage, so edits and queued answers do not
// carry over.
class StringListEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensOnTheFirstStringWithEveryNumber() {
    TextImage o;
    // Loaded is also false when the main window never became active, so that trouble shows up here
    // by itself; the other tests go straight to the double-click.
    QVERIFY(o.Loaded());
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY2(w != nullptr, "a string list editor after the double-click");
    QCOMPARE(w->SubWindow()->windowTitle(), QStringLiteral("Editor de texto - APPS:MENU.mpg"));
    QCOMPARE(Indices(*w), (QStringList{"0", "1", "2"}));
    QCOMPARE(w->ComboBox1()->currentIndex(), 0);
    QCOMPARE(MemoText(*w), QStringLiteral("Hola"));
    QCOMPARE(w->Label1()->text(), QStringLiteral("Texto :"));
    QCOMPARE(w->BitBtn(2)->toolTip(), QStringLiteral("Nueva cadena"));
    QCOMPARE(w->BitBtn(3)->toolTip(), QStringLiteral("Borra cadena"));
    // Opening fills the memo from code, and that must not count as an edit.
    QVERIFY(!w->Modified());
    // A second double-click brings the same window forward.
    QCOMPARE(o.DoubleClick<TForm6>("MENU.mpg"), w);
    QCOMPARE(o.form->EditorWindows().size(), size_t{1});
  }

  // A stored carriage return and a final line feed survive being shown, and editing another
  // string writes them back as they were.
  void viewingAStringChangesNothing() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    Choose(*w, 1);
    // "uno\r\ndos\n" has two line feeds and so makes three blocks, the last one empty.
    QCOMPARE(w->Memo1()->document()->blockCount(), 3);
    // The carriage return is shown as the sign U+240D. Qt would take a raw "\r\n" as one line
    // break, and the stored byte could not be recovered from the memo.
    QCOMPARE(w->Memo1()->document()->findBlockByNumber(0).text(), QString::fromUtf8("uno\u240D"));
    QVERIFY(!w->Modified());
    Choose(*w, 2);
    QVERIFY(!w->Modified());
    CaretToEnd(*w);
    QTest::keyClicks(w->Memo1(), "X");
    QVERIFY(w->Modified());
    // Button(1) is OK: it stores the list and closes the window without a question. Button(2),
    // used further down, asks first if the list is marked.
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.mpg"));
    QCOMPARE(o.Unpacked("MENU.mpg"),
             testing::StringListFile({"Hola", "uno\r\ndos\n", "tresX"}, false));
    QVERIFY(o.app.FirmwareModified);
    QVERIFY(o.prompt.Messages.empty());
  }

  void switchingStringsAloneAsksNothing() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    Choose(*w, 2);
    Choose(*w, 1);
    QTest::mouseClick(w->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.mpg"));
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(o.Unpacked("MENU.mpg"), testing::StringListFile(testing::MenuStrings(), false));
    // Equal bytes alone would not tell an untouched node from one rewritten with the same content;
    // the flag shows that nothing was stored.
    QVERIFY(!o.app.FirmwareModified);
  }

  // Every way the user changes the text is stored at once and asks before the window closes.
  void everyKindOfEditMarksTheList_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    // The Return key adds a bare line feed, not "\r\n", so "tres" becomes "tres\nuno" in the file
    // too.
    QTest::newRow("two typed lines") << 0 << QStringLiteral("tres\nuno");
    QTest::newRow("paste") << 1 << QStringLiteral("trespegado");
    QTest::newRow("delete key") << 2 << QStringLiteral("tre");
    QTest::newRow("drop") << 3 << QStringLiteral("tressoltado");
    // Kind 4 has no case of its own and runs through the default branch of the switch.
    QTest::newRow("backspace") << 4 << QStringLiteral("tre");
  }
  void everyKindOfEditMarksTheList() {
    QFETCH(int, kind);
    QFETCH(QString, stored);
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    // String 2 is "tres", a single line without a carriage return, so each expected text is just
    // that word with the edit applied.
    Choose(*w, 2);
    CaretToEnd(*w);
    QPlainTextEdit* memo = w->Memo1();
    switch (kind) {
      case 0:
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "uno");
        break;
      case 1:
        QApplication::clipboard()->setText(QStringLiteral("pegado"));
        memo->paste();
        break;
      case 2: {
        QTextCursor c = memo->textCursor();
        // Delete removes the character after the caret, and at the end of the text there is none.
        // One step left puts the caret before the "s", which leaves "tre".
        c.movePosition(QTextCursor::Left);
        memo->setTextCursor(c);
        QTest::keyClick(memo, Qt::Key_Delete);
        break;
      }
      case 3: {
        // The three events hold only a pointer to this object, so it must live until the drop has
        // been handled.
        QMimeData data;
        data.setText(QStringLiteral("soltado"));
        // The caret stands at the end of the text, so dropping at its rectangle appends: "tres"
        // becomes "tressoltado". The rectangle is in viewport coordinates, which is why the events
        // go to the viewport.
        const QPoint at = memo->cursorRect().center();
        // Enter, move and drop follow each other as in a real drag, so that the memo has accepted
        // the data before it is dropped.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(memo->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(memo->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(memo->viewport(), &drop);
        break;
      }
      default:
        QTest::keyClick(memo, Qt::Key_Backspace);
        break;
    }
    QVERIFY(w->Modified());
    // The answer has to be queued before the close, because the question is asked while CloseBox
    // runs.
    o.prompt.Answers = {MsgResult::Yes};
    QVERIFY(TextImage::CloseBox(w));
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QVERIFY(o.Closed("MENU.mpg"));
    QCOMPARE(o.Unpacked("MENU.mpg"),
             testing::StringListFile({"Hola", "uno\r\ndos\n", FromQt(stored)}, false));
  }

  void closingAfterAnEditAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(MsgResult::Yes) << true << true;
    QTest::newRow("no") << int(MsgResult::No) << true << false;
    // Cancel must leave everything as it was: the window open, the edit in the memo and the node
    // unwritten.
    QTest::newRow("cancel") << int(MsgResult::Cancel) << false << false;
  }
  void closingAfterAnEditAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    CaretToEnd(*w);
    QTest::keyClicks(w->Memo1(), "!");
    o.prompt.Answers = {static_cast<MsgResult>(answer)};
    QTest::mouseClick(w->Button(2), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.Closed("MENU.mpg"), closes);
    const Bytes edited = testing::StringListFile({"Hola!", "uno\r\ndos\n", "tres"}, false);
    // Comparing the equality with saved checks both directions: after Yes the node holds "Hola!",
    // and after No or Cancel it must not.
    QCOMPARE(o.Unpacked("MENU.mpg") == edited, saved);
    QCOMPARE(o.app.FirmwareModified, saved);
    // Only a refused close leaves the editor open, so w is read again in that case alone.
    if (!closes) {
      QVERIFY(w->Modified());
      QCOMPARE(MemoText(*w), QStringLiteral("Hola!"));
    }
  }

  // A string of a short list keeps 255 characters, one of a long list all of them; the same for
  // text that the keyboard inserts.
  void stringsAreCutToTheirLengthField_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("longLengths");
    QTest::addColumn<bool>("fromKeyboard");
    QTest::newRow("short, typed") << QStringLiteral("MENU.mpg") << false << false;
    QTest::newRow("long, typed") << QStringLiteral("LONG.mpz") << true << false;
    QTest::newRow("short, keyboard") << QStringLiteral("MENU.mpg") << false << true;
    QTest::newRow("long, keyboard") << QStringLiteral("LONG.mpz") << true << true;
  }
  void stringsAreCutToTheirLengthField() {
    QFETCH(QString, file);
    QFETCH(bool, longLengths);
    QFETCH(bool, fromKeyboard);
    TextImage o;
    auto* w = o.DoubleClick<TForm6>(file.toStdString());
    QVERIFY(w != nullptr);
    // Emptying string 0 first makes the result depend on the inserted text alone.
    w->Memo1()->selectAll();
    QTest::keyClick(w->Memo1(), Qt::Key_Delete);
    // 300 lies past the 255 of a short list, so the two forms part here: the short one drops the
    // last 45 characters and the long one keeps them.
    const QString typed(300, QLatin1Char('k'));
    if (fromKeyboard) {
      // The step is laid down before the click on BitBtn(1) that opens the keyboard, and Finished
      // is asked only once that click has returned.
      testing::DialogDriver<TForm12> driver;
      driver.Step(
          "the keyboard with its edit line", [](TForm12& k) { return k.Edit1()->isVisible(); },
          [&](TForm12& k) {
            QTest::keyClicks(k.Edit1(), typed);
            QTest::mouseClick(k.Button1(), Qt::LeftButton);
          });
      QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);
      QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    } else {
      QTest::keyClicks(w->Memo1(), typed);
    }
    const int kept = longLengths ? 300 : 255;
    QCOMPARE(MemoText(*w), QString(kept, QLatin1Char('k')));
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed(file.toStdString()));
    Strings expected = longLengths ? testing::LongStrings() : testing::MenuStrings();
    expected[0] = std::string(static_cast<size_t>(kept), 'k');
    QCOMPARE(o.Unpacked(file.toStdString()), testing::StringListFile(expected, longLengths));
  }

  void newAndDeletedStringsKeepTheNumbersInStep() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    Choose(*w, 1);
    // A new string goes right after the chosen one, not to the end of the list: with 1 chosen it
    // becomes 2, and "tres" moves from 2 to 3.
    QTest::mouseClick(w->BitBtn(2), Qt::LeftButton);
    QCOMPARE(Indices(*w), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(w->ComboBox1()->currentIndex(), 2);
    QCOMPARE(MemoText(*w), QString());
    QVERIFY(w->Modified());
    // The typed text must be kept before another string is chosen, since Choose fills the memo
    // with string 3; it is read back after the deletion below.
    QTest::keyClicks(w->Memo1(), "nueva");
    // Deleting the last string selects the one before it; deleting the first, the next one.
    Choose(*w, 3);
    QTest::mouseClick(w->BitBtn(3), Qt::LeftButton);
    QCOMPARE(Indices(*w), (QStringList{"0", "1", "2"}));
    QCOMPARE(w->ComboBox1()->currentIndex(), 2);
    QCOMPARE(MemoText(*w), QStringLiteral("nueva"));
    Choose(*w, 0);
    QTest::mouseClick(w->BitBtn(3), Qt::LeftButton);
    // The index is 0 as before but now stands for another string, so the memo's text has to be
    // checked as well.
    QCOMPARE(w->ComboBox1()->currentIndex(), 0);
    QCOMPARE(w->Memo1()->document()->findBlockByNumber(0).text(), QString::fromUtf8("uno\u240D"));
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.mpg"));
    QCOMPARE(o.Unpacked("MENU.mpg"), testing::StringListFile({"uno\r\ndos\n", "nueva"}, false));
  }

  // Deleting every string leaves an empty, read-only box; OK then refuses with a message, as the
  // file cannot hold a list without strings, and a new string makes the list whole again.
  void theLastStringCanBeDeleted() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("LONG.mpz");
    QVERIFY(w != nullptr);
    // The list has two strings, so the third click meets an empty list and must do no harm.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(w->BitBtn(3), Qt::LeftButton);
    QCOMPARE(w->ComboBox1()->count(), 0);
    QCOMPARE(w->ComboBox1()->currentIndex(), -1);
    QCOMPARE(MemoText(*w), QString());
    QVERIFY(w->Memo1()->isReadOnly());
    // The key events are sent straight to the memo, so it is the read-only state that has to turn
    // them away.
    QTest::keyClicks(w->Memo1(), "perdido");
    QCOMPARE(MemoText(*w), QString());
    QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);  // the keyboard has nowhere to write
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    const Bytes before = o.Unpacked("LONG.mpz");
    // Cleared here so that the check after OK speaks of that click alone, whatever the deletions
    // did to the flag.
    o.app.FirmwareModified = false;
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(o.prompt.Messages[0].Text, std::string(kEmptyStringListMessage));
    QVERIFY(!o.Closed("LONG.mpz"));
    QCOMPARE(o.Unpacked("LONG.mpz"), before);
    QVERIFY(!o.app.FirmwareModified);

    // With no string chosen there is nothing to insert after; the new one gets number 0 and the
    // memo takes text again.
    QTest::mouseClick(w->BitBtn(2), Qt::LeftButton);
    QCOMPARE(Indices(*w), (QStringList{"0"}));
    QVERIFY(!w->Memo1()->isReadOnly());
    QTest::keyClicks(w->Memo1(), "otra");
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("LONG.mpz"));
    // The list keeps its long form even though "otra" would fit a short one.
    QCOMPARE(o.Unpacked("LONG.mpz"), testing::StringListFile({"otra"}, true));
  }

  // A list whose strings would start past offset 65535 is refused on OK, not written cut.
  void aListTooLargeForItsOffsetsIsRefused() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("LONG.mpz");
    QVERIFY(w != nullptr);
    w->Memo1()->setFocus();
    QApplication::clipboard()->setText(QString(65535, QLatin1Char('z')));
    w->Memo1()->paste();
    // Taken after the paste, so the comparison at the end covers only what OK does.
    const Bytes before = o.Unpacked("LONG.mpz");
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QVERIFY(o.prompt.Messages[0].Text.find("demasiado grande") != std::string::npos);
    QVERIFY(!o.Closed("LONG.mpz"));
    QCOMPARE(o.Unpacked("LONG.mpz"), before);
  }

  // A glyph clicked on the keyboard goes into the memo at the caret.
  void theKeyboardInsertsAReceiverCharacterAtTheCaret() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    w->Memo1()->setFocus();
    QTextCursor c = w->Memo1()->textCursor();
    // Position 2 splits "Hola" into "Ho" and "la", so text inserted at either end would be
    // noticed.
    c.setPosition(2);
    w->Memo1()->setTextCursor(c);

    // The keyboard is one shared object, so this pointer still gives the accepted text once the
    // dialog has closed.
    TForm12* keyboard = TForm12::Shared(o.form.get(), o.app);
    int widest = 0;
    for (const auto& g : o.Font.Glyphs) widest = std::max<int>(widest, g.Width);
    QString status;
    testing::DialogDriver<TForm12> driver;
    driver.Step(
        "the keyboard showing the image's first font", [](TForm12& k) { return !k.Grid().Empty(); },
        [&](TForm12& k) {
          // A failed QCOMPARE in here returns from the lambda only: the remaining clicks of the
          // step are skipped, while the test function goes on.
          QCOMPARE(k.windowTitle(), QStringLiteral("Teclado virtual"));
          QCOMPARE(k.Button1()->text(), QStringLiteral("Aceptar"));
          QCOMPARE(k.Grid().CellWidth(), widest);
          QCOMPARE(k.Grid().CellHeight(), 14);
          // The picture holds 16 by 16 cells, one for each of the 256 byte values.
          QCOMPARE(k.Image1()->size(), QSize(16 * widest, 16 * 14));
          QTest::mouseMove(k.Image1(), CellCentre(k, 0xF1));
          QTest::mouseClick(k.Image1(), Qt::LeftButton, {}, CellCentre(k, 0xF1));
          // Read while the pointer is still on the cell of 0xF1, before the next click goes to
          // 0x0D.
          status = k.StatusText();
          QTest::mouseClick(k.Image1(), Qt::LeftButton, {}, CellCentre(k, 0x0D));
          QTest::mouseClick(k.Button1(), Qt::LeftButton);
        });
    QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    // The literal is split because a hex escape takes in every hex digit that follows: the "c" of
    // "cter" would become part of \xE1.
    QCOMPARE(status, ToQt("Car\xE1"
                          "cter : 241 (0xF1)"));
    // The keyboard hands over the raw bytes. The memo then shows the second as U+240D, and saving
    // turns it back into a lone "\r".
    QCOMPARE(keyboard->AcceptedText(), std::string("\xF1\r"));
    QVERIFY(w->Modified());
    QCOMPARE(MemoText(*w), QString::fromUtf8("Ho\u00F1\u240Dla"));
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.mpg"));
    QCOMPARE(o.Unpacked("MENU.mpg"),
             testing::StringListFile({"Ho\xF1\rla", "uno\r\ndos\n", "tres"}, false));
  }

  // Closed by its title bar after glyphs were clicked, the keyboard hands over nothing.
  void theKeyboardClosedWithoutAceptarGivesNothing() {
    TextImage o;
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    testing::DialogDriver<TForm12> driver;
    driver.Step(
        "the keyboard with its grid", [](TForm12& k) { return !k.Grid().Empty(); },
        [&](TForm12& k) {
          QTest::mouseClick(k.Image1(), Qt::LeftButton, {}, CellCentre(k, 0x41));
          // Proves that the glyph did arrive, so the empty edit line after closing means that it
          // was cleared.
          QCOMPARE(k.Edit1()->text(), QStringLiteral("A"));
          k.close();
        });
    QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    TForm12* keyboard = TForm12::Shared(o.form.get(), o.app);
    // The same object serves the next opening, so text or a hovered cell left behind would turn up
    // again there.
    QCOMPARE(keyboard->Edit1()->text(), QString());
    QCOMPARE(keyboard->Grid().HoveredCode(), -1);
    QVERIFY(!w->Modified());
    QCOMPARE(MemoText(*w), QStringLiteral("Hola"));
  }

  void picturesOfTheEditorAndTheKeyboard() {
    TextImage o;
    o.form->resize(1000, 700);
    auto* w = o.DoubleClick<TForm6>("MENU.mpg");
    QVERIFY(w != nullptr);
    Choose(*w, 1);
    // A window that is not yet on the screen may not have its final layout, so the picture waits
    // for it.
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    QVERIFY(TextImage::SavePicture(w->SubWindow(), QStringLiteral("string_list_editor.png")));
    bool saved = false;
    testing::DialogDriver<TForm12> driver;
    driver.Step(
        "the keyboard on the screen", [](TForm12& k) { return !k.Grid().Empty(); },
        [&](TForm12& k) {
          QTest::mouseMove(k.Image1(), CellCentre(k, 0x41));
          saved = TextImage::SavePicture(&k, QStringLiteral("virtual_keyboard.png"));
          k.close();
        });
    QTest::mouseClick(w->BitBtn(1), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    // Checked outside the step, so the test also fails if the step never ran.
    QVERIFY(saved);
  }
};

QTEST_MAIN(StringListEditorTest)
#include "stringlisteditor_test.moc"
