// The platform layer of the prompts: the buttons a message box offers and what each answers, the
// file dialog driven by the kept dialog state, and Qt's own texts in the interface's language.

#include "shell/windows/qtprompt.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/dialogdriver.h"
#include "shell/windows/toolkittranslation.h"

using namespace tessera;
using tessera::testing::ChooseListedFile;
using tessera::testing::DialogButton;
using tessera::testing::DialogDriver;
using tessera::testing::ListedFiles;

// Runs the prompt layer against live Qt dialogs. A modal call returns once its dialog is answered,
// so a test first gives a DialogDriver its steps, each a text, a condition to wait for and an
// action, and then makes the call. The actions copy out what the dialog shows before they close
// it, and Finished() is checked before those copies are compared. The file dialog is also set up
// and read back without a modal run. The two enums are declared as meta-types so that they can be
// columns of the data tables.
Q_DECLARE_METATYPE(tessera::MsgButtons)
Q_DECLARE_METATYPE(tessera::MsgResult)

namespace {

// The texts of a box's buttons, sorted: the order on screen is the platform's.
QStringList ButtonTexts(const QMessageBox& box) {
  // Without a button box the list stays empty, so the comparison in the test fails instead of the
  // helper crashing.
  QStringList texts;
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    for (QAbstractButton* b : buttons->buttons()) texts << b->text();
  }
  // The order is by character code and the mnemonic sign counts: "&No", "&Sí", "Cancelar".
  // Expected lists must be in this same order.
  texts.sort();
  return texts;
}

// Shows a box through the prompt, reads its button texts and presses the button of press.
struct Answered {
  MsgResult answer = MsgResult::Ok;
  QStringList texts;
  QString failure;  // what the driver waited for in vain, if anything
};
// press must be among the buttons that buttons offers, or the step never applies and failure says
// what was awaited. The answer means something only when failure is empty.
Answered AnswerBox(MsgButtons buttons, QMessageBox::StandardButton press) {
  Answered out;
  DialogDriver<QMessageBox> driver;
  driver.Step(
      QStringLiteral("the box with the button to press"),
      [press](QMessageBox& box) { return box.button(press) != nullptr; },
      [&out, press](QMessageBox& box) {
        // Read before the click, because the click ends the box.
        out.texts = ButtonTexts(box);
        box.button(press)->click();
      });
  QtPrompt prompt;
  out.answer = prompt.Message(MsgIcon::Confirmation, buttons, "\xBF Guardar los cambios ?");
  if (!driver.Finished()) out.failure = driver.Failure();
  return out;
}

// Finds a label by the object name that Qt's own dialog gives it. A missing one yields a marker
// such as "<no label lookInLabel>", so the failed comparison names what was looked for.
QString LabelText(const QFileDialog& dialog, const char* name) {
  auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

}  // namespace

// Qt Test runs the private slots as separate tests in the order declared. A slot ending in _data
// fills the table for the test it is named after, which then runs once for each row.
class QtPromptTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void messageButtons_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("offered");
    // The button travels as an int, since StandardButton is not declared as a meta-type here. The
    // test casts it back.
    QTest::addColumn<int>("press");
    QTest::addColumn<MsgResult>("answer");
    // Listed in the order of kNames in the test below, not in screen order, because that is how
    // the test collects what it sees.
    const QStringList four = {"Yes", "No", "NoToAll", "YesToAll"};
    QTest::newRow("ok") << MsgButtons::Ok << QStringList{"Ok"} << int(QMessageBox::Ok)
                        << MsgResult::Ok;
    QTest::newRow("yes-no, no") << MsgButtons::YesNo << QStringList{"Yes", "No"}
                                << int(QMessageBox::No) << MsgResult::No;
    QTest::newRow("yes-no-cancel, cancel")
        << MsgButtons::YesNoCancel << QStringList{"Yes", "No", "Cancel"} << int(QMessageBox::Cancel)
        << MsgResult::Cancel;
    QTest::newRow("yes-no-cancel, yes")
        << MsgButtons::YesNoCancel << QStringList{"Yes", "No", "Cancel"} << int(QMessageBox::Yes)
        << MsgResult::Yes;
    QTest::newRow("to all, no to all") << MsgButtons::YesNoNoToAllYesToAll << four
                                       << int(QMessageBox::NoToAll) << MsgResult::NoToAll;
    QTest::newRow("to all, yes to all") << MsgButtons::YesNoNoToAllYesToAll << four
                                        << int(QMessageBox::YesToAll) << MsgResult::YesToAll;
  }

  void messageButtons() {
    QFETCH(MsgButtons, buttons);
    QFETCH(QStringList, offered);
    QFETCH(int, press);
    QFETCH(MsgResult, answer);
    QStringList seen;
    QString text;
    // Starts at a value other than the expected PlainText, so the last check cannot pass unless
    // the action really read the box.
    Qt::TextFormat format = Qt::AutoText;
    DialogDriver<QMessageBox> driver;
    driver.Step(
        QStringLiteral("the box with the button to press"),
        [&](QMessageBox& box) {
          // button() gives null for a standard button the box lacks. Waiting for non-null lets the
          // action below click without a check of its own.
          return box.button(static_cast<QMessageBox::StandardButton>(press)) != nullptr;
        },
        [&](QMessageBox& box) {
          // The six buttons are probed whatever the row expects, so one too many shows up as well
          // as one missing: a Cancel in a yes-no box would give Yes, No, Cancel against Yes, No.
          static const std::pair<QMessageBox::StandardButton, const char*> kNames[] = {
              {QMessageBox::Ok, "Ok"},           {QMessageBox::Yes, "Yes"},
              {QMessageBox::No, "No"},           {QMessageBox::Cancel, "Cancel"},
              {QMessageBox::NoToAll, "NoToAll"}, {QMessageBox::YesToAll, "YesToAll"}};
          seen.clear();
          for (const auto& [b, name] : kNames) {
            if (box.button(b) != nullptr) seen << QString::fromLatin1(name);
          }
          // Text and format are copied while the box still exists; after Message returns there is
          // nothing left to ask.
          text = box.text();
          format = box.textFormat();
          box.button(static_cast<QMessageBox::StandardButton>(press))->click();
        });
    QtPrompt prompt;
    // Markup in a text is shown as it stands; 0xBF is the opening question mark.
    const MsgResult r = prompt.Message(MsgIcon::Confirmation, buttons, "\xBF <b>Guardar</b> ?");
    // Checked first: if the box never came as expected, the report names the awaited step rather
    // than an odd difference in the values below.
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QCOMPARE(r, answer);
    QCOMPARE(seen, offered);
    QCOMPARE(text, QString::fromUtf8("¿ <b>Guardar</b> ?"));
    // text() returns the string with its tags under either format, so this check is the one that
    // tells plain display from bold. Under AutoText Qt would take the tags as rich text.
    QCOMPARE(format, Qt::PlainText);
  }

  void nameFilters() {
    // Parts are taken in pairs of description and mask, and the mask is added in brackets.
    // Brackets already in the description stay, hence two pairs of them in the result.
    QCOMPARE(NameFiltersOf("Firmware (RCU)|*.rcu|Parche (RSC)|*.rsc"),
             (QStringList{"Firmware (RCU) (*.rcu)", "Parche (RSC) (*.rsc)"}));
    // Several masks are parted by semicolons in the filter and by spaces in Qt's form.
    QCOMPARE(NameFiltersOf("Paleta o Bitmap|*.pal;*.bmp"),
             QStringList{"Paleta o Bitmap (*.pal *.bmp)"});
    // Three parts make one pair and a description without a mask, which is dropped.
    QCOMPARE(NameFiltersOf("Todo|*.*|sin patr\xF3n"), QStringList{"Todo (*.*)"});
    // An empty filter gives no entry at all, not one empty entry.
    QCOMPARE(NameFiltersOf(""), QStringList{});
  }

  void dialogKeepsAndReportsTheState() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"UPPER.RCU", "lower.rcu", "Mixed.Rcu", "other.bin", "patch.rsc"}) {
      // The file is closed as f leaves scope on each pass, which leaves an empty file; the name is
      // what matters to the listing.
      QFile f(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FileDialogState state;
    state.Filter = "Firmware (BIN)|*.bin|Firmware (RCU)|*.rcu|Parche (RSC)|*.rsc";
    // FilterIndex counts from 1: of the three entries, 2 is the RCU one, as the check of the
    // selected filter shows.
    state.FilterIndex = 2;
    state.InitialDir = dir.path().toStdString();
    state.Title = "Abrir";

    QFileDialog dialog;
    // The last argument picks the kind of dialog: false here to open, true further down to save.
    ConfigureFileDialog(dialog, state, false);
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Firmware (RCU) (*.rcu)"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Abrir"));
    // Qt reads the directory in the background, so the list fills some time after the dialog is
    // shown. That is why the listings are compared with QTRY_COMPARE, which keeps events running
    // until they match or time runs out.
    dialog.show();
    // Every case of the extension is listed.
    QTRY_COMPARE(ListedFiles(dialog), (QStringList{"Mixed.Rcu", "UPPER.RCU", "lower.rcu"}));

    dialog.selectNameFilter(QStringLiteral("Parche (RSC) (*.rsc)"));
    QTRY_COMPARE(ListedFiles(dialog), QStringList{"patch.rsc"});
    // The user's change of filter comes back into the state: the RSC entry is third, so the index
    // goes from 2 to 3.
    ReadFileDialog(dialog, state);
    QCOMPARE(state.FilterIndex, 3);

    // An index the filter does not have falls back to the first entry.
    FileDialogState wrong = state;
    // With three entries 9 is out of range. A copy is used, so state itself keeps its index.
    wrong.FilterIndex = 9;
    QFileDialog second;
    ConfigureFileDialog(second, wrong, true);
    QCOMPARE(second.selectedNameFilter(), QStringLiteral("Firmware (BIN) (*.bin)"));
    QCOMPARE(second.acceptMode(), QFileDialog::AcceptSave);
  }

  void cancelledDialogChangesNothing() {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("kept.b")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FileDialogState state;
    state.Filter = "A|*.a|B|*.b";
    // The index must name filter B, as kept.b is not listed under A and the step would wait in
    // vain.
    state.FilterIndex = 2;
    state.InitialDir = dir.path().toStdString();
    state.FileName = "kept.b";
    DialogDriver<QFileDialog> driver;
    driver.Step(
        QStringLiteral("kept.b listed, with a Cancel button"),
        [](QFileDialog& d) {
          // Waiting for the file to be listed shows that the dialog took up the directory and the
          // filter before it is cancelled.
          return ListedFiles(d).contains(QStringLiteral("kept.b")) &&
                 DialogButton(d, QDialogButtonBox::Cancel) != nullptr;
        },
        [](QFileDialog& d) { DialogButton(d, QDialogButtonBox::Cancel)->click(); });
    QtPrompt prompt;
    const bool chosen = prompt.RunOpenDialog(state);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY(!chosen);
    QCOMPARE(state.FilterIndex, 2);
    // Still the bare name that was put in; an accepted dialog stores the full path, as the next
    // test shows.
    QCOMPARE(state.FileName, std::string("kept.b"));
  }

  void acceptedDialogReturnsTheChoice() {
    QTemporaryDir dir;
    // The name is in capitals and the mask *.bin is not, so the listing has to ignore case here
    // too.
    const QString image = dir.filePath(QStringLiteral("IMAGE.BIN"));
    QFile f(image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FileDialogState state;
    state.Filter = "A|*.rcu|B|*.bin";
    state.InitialDir = dir.path().toStdString();
    // The file shows only once the user picked the filter that lists it.
    DialogDriver<QFileDialog> driver;
    // The three steps depend on their order: change the filter, choose the file once it is listed,
    // press Open once the choice has arrived. Each condition waits for the effect of the action
    // before it.
    driver.Step(
        QStringLiteral("the dialog with its file list and buttons"),
        [](QFileDialog& d) {
          return d.findChild<QListView*>(QStringLiteral("listView")) != nullptr &&
                 DialogButton(d, QDialogButtonBox::Open) != nullptr;
        },
        [](QFileDialog& d) { d.selectNameFilter(QStringLiteral("B (*.bin)")); });
    driver.Step(
        QStringLiteral("IMAGE.BIN listed under the filter B"),
        [](QFileDialog& d) { return ListedFiles(d).contains(QStringLiteral("IMAGE.BIN")); },
        [](QFileDialog& d) { ChooseListedFile(d, QStringLiteral("IMAGE.BIN")); });
    driver.Step(
        QStringLiteral("IMAGE.BIN chosen with Open enabled"),
        [&](QFileDialog& d) {
          // The button is used without a null check because the first step did not pass until it
          // was there.
          return d.selectedFiles() == QStringList{image} &&
                 DialogButton(d, QDialogButtonBox::Open)->isEnabled();
        },
        [](QFileDialog& d) { DialogButton(d, QDialogButtonBox::Open)->click(); });
    QtPrompt prompt;
    const bool chosen = prompt.RunOpenDialog(state);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY(chosen);
    // B is the second entry of the filter, so the pick made inside the dialog comes back as 2.
    QCOMPARE(state.FilterIndex, 2);
    QCOMPARE(QString::fromStdString(state.FileName), image);
  }

  // With Qt's Spanish catalogue in place the boxes of the prompt offer Spanish buttons, and each
  // still gives its own answer.
  void messageButtonsInSpanish_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("press");
    QTest::addColumn<MsgResult>("answer");
    const auto sorted = [](QStringList l) {
      l.sort();
      return l;
    };
    QTest::newRow("ok") << MsgButtons::Ok << QStringList{"Aceptar"} << int(QMessageBox::Ok)
                        << MsgResult::Ok;
    QTest::newRow("yes-no-cancel")
        << MsgButtons::YesNoCancel
        << sorted({QString::fromUtf8("&Sí"), QStringLiteral("&No"), QStringLiteral("Cancelar")})
        << int(QMessageBox::No) << MsgResult::No;
    QTest::newRow("to all") << MsgButtons::YesNoNoToAllYesToAll
                            << sorted({QString::fromUtf8("&Sí"), QStringLiteral("&No"),
                                       QStringLiteral("N&o a todo"),
                                       QString::fromUtf8("Sí a &todo")})
                            << int(QMessageBox::YesToAll) << MsgResult::YesToAll;
  }
  void messageButtonsInSpanish() {
    QFETCH(MsgButtons, buttons);
    QFETCH(QStringList, texts);
    QFETCH(int, press);
    QFETCH(MsgResult, answer);
    // Local to the test, and it has to outlive the box. missingCatalogueKeepsQtsTexts expects
    // English buttons later on, so the Spanish texts must go when this object does.
    ToolkitTranslation toolkit;
    QVERIFY2(toolkit.Use("es"), "Qt's Spanish catalogue (qtbase_es.qm) could not be read");
    const Answered a = AnswerBox(buttons, static_cast<QMessageBox::StandardButton>(press));
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QCOMPARE(a.answer, answer);
    QCOMPARE(a.texts, texts);
  }

  // The file dialogs in Spanish: their labels, their buttons and the question before a file is
  // replaced.
  void fileDialogsInSpanish() {
    // Put in place before the dialogs are built, so that their labels and buttons are made with
    // the Spanish texts.
    ToolkitTranslation toolkit;
    QVERIFY2(toolkit.Use("es"), "Qt's Spanish catalogue (qtbase_es.qm) could not be read");
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("OLD.BIN"));
    // The unnamed QFile closes at the end of the statement and leaves an empty file, enough for
    // the save dialog to find the name taken.
    QVERIFY(QFile(existing).open(QIODevice::WriteOnly));
    FileDialogState state;
    state.Filter = "Firmware (BIN)|*.bin";
    state.InitialDir = dir.path().toStdString();

    // Never shown: the labels and buttons exist with their texts as soon as the dialog is set up.
    QFileDialog open;
    ConfigureFileDialog(open, state, false);
    QCOMPARE(LabelText(open, "lookInLabel"), QStringLiteral("Ver en:"));
    QCOMPARE(LabelText(open, "fileTypeLabel"), QStringLiteral("Ficheros de tipo:"));
    auto* openButtons = open.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(openButtons != nullptr);
    QCOMPARE(openButtons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Abrir"));
    QCOMPARE(openButtons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QFileDialog save;
    ConfigureFileDialog(save, state, true);
    save.show();
    // The file is chosen in the list once the list has it, as a user would.
    QTRY_VERIFY(ChooseListedFile(save, QStringLiteral("OLD.BIN")));
    // The selection may reach selectedFiles() after the click in the list, so it is awaited before
    // Save is pressed.
    QTRY_COMPARE(save.selectedFiles(), QStringList{existing});
    QString question;
    QStringList texts;
    DialogDriver<QMessageBox> driver;
    // Must come before the click on Save, because click() does not return until the question has
    // been answered.
    driver.Step(
        QStringLiteral("the question before OLD.BIN is replaced, with a No button"),
        [](QMessageBox& box) { return box.button(QMessageBox::No) != nullptr; },
        [&](QMessageBox& box) {
          question = box.text();
          texts = ButtonTexts(box);
          box.button(QMessageBox::No)->click();
        });
    // The file exists: the dialog asks before it takes the choice, and No keeps it open.
    QPushButton* saveButton = DialogButton(save, QDialogButtonBox::Save);
    QVERIFY(saveButton != nullptr);
    saveButton->click();
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    // Tests a fragment, as the full question also carries the file name.
    QVERIFY2(question.contains(QStringLiteral("ya existe")), qPrintable(question));
    QCOMPARE(texts, (QStringList{QStringLiteral("&No"), QString::fromUtf8("&Sí")}));
    QVERIFY(save.isVisible());
  }

  // A catalogue that cannot be read changes nothing: Qt's texts stay those in place before.
  void missingCatalogueKeepsQtsTexts() {
    QTemporaryDir dir;
    // The directory is empty, so no catalogue can be found there, whatever Qt has installed
    // elsewhere.
    ToolkitTranslation none(dir.path());
    QVERIFY(!none.Use("es"));
    QCOMPARE(none.Locale(), std::string("en"));
    Answered a = AnswerBox(MsgButtons::YesNo, QMessageBox::Yes);
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QCOMPARE(a.answer, MsgResult::Yes);
    QCOMPARE(a.texts, (QStringList{"&No", "&Yes"}));

    // Only the Spanish catalogue is there: a switch to German keeps the Spanish texts.
    QVERIFY(QFile::copy(ToolkitTranslation::DefaultDirectory() + QStringLiteral("/qtbase_es.qm"),
                        dir.filePath(QStringLiteral("qtbase_es.qm"))));
    // Reads from the same directory, which now holds one catalogue. none installed nothing, so it
    // does not matter that it is still alive.
    ToolkitTranslation some(dir.path());
    QVERIFY(some.Use("es"));
    QVERIFY(!some.Use("de"));
    // The locale names the language really in use: the refused "de" leaves "es" behind.
    QCOMPARE(some.Locale(), std::string("es"));
    a = AnswerBox(MsgButtons::YesNo, QMessageBox::No);
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QCOMPARE(a.answer, MsgResult::No);
    QCOMPARE(a.texts, (QStringList{"&No", QString::fromUtf8("&Sí")}));
    // English is Qt's own language: no catalogue needed, and the Spanish one goes.
    QVERIFY(some.Use("en"));
    a = AnswerBox(MsgButtons::YesNo, QMessageBox::No);
    QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
    QCOMPARE(a.answer, MsgResult::No);
    QCOMPARE(a.texts, (QStringList{"&No", "&Yes"}));
  }

  // The input box: its caption, a prompt shown as plain text, the text it starts with, and what
  // OK and Cancel give back.
  void inputQuery() {
    QtPrompt prompt;
    std::string value = "nuevo";
    QString caption, label;
    Qt::TextFormat format = Qt::AutoText;
    DialogDriver<QInputDialog> ok;
    ok.Step(
        QStringLiteral("the box with its initial text"),
        [](QInputDialog& box) { return box.textValue() == QStringLiteral("nuevo"); },
        [&](QInputDialog& box) {
          caption = box.windowTitle();
          // Without a label, label stays empty and format AutoText, and the comparisons below
          // report it.
          if (auto* l = box.findChild<QLabel*>()) {
            label = l->text();
            format = l->textFormat();
          }
          box.setTextValue(QString::fromUtf8("cami\u00f3n"));
          box.accept();
        });
    QVERIFY(prompt.InputQuery("Nuevo directorio", "<b>Nombre</b> :", value));
    QVERIFY2(ok.Finished(), qPrintable(ok.Failure()));
    QCOMPARE(caption, QStringLiteral("Nuevo directorio"));
    QCOMPARE(label, QStringLiteral("<b>Nombre</b> :"));
    QCOMPARE(format, Qt::PlainText);
    // The text leaves the box as one byte per character: ó, U+00F3, comes back as the byte F3 and
    // not as the two bytes of UTF-8.
    QCOMPARE(value, std::string("cami\xF3n"));

    DialogDriver<QInputDialog> cancel;
    cancel.Step(
        QStringLiteral("the box"), [](QInputDialog&) { return true; },
        [](QInputDialog& box) { box.reject(); });
    QVERIFY(!prompt.InputQuery("Nuevo directorio", "Nombre :", value));
    QVERIFY2(cancel.Finished(), qPrintable(cancel.Failure()));
    // After a cancel the value from the first box must still be there, untouched by the second
    // call.
    QCOMPARE(value, std::string("cami\xF3n"));
  }

  void localeOfLanguageNames_data() {
    // Names are raw bytes with one byte per accented letter, as the program passes them, so they
    // are not held as a QString.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QByteArray("English") << "en";
    QTest::newRow("upper case") << QByteArray("ENGLISH") << "en";
    QTest::newRow("in Spanish") << QByteArray("Ingl\xE9s") << "en";
    QTest::newRow("Spanish") << QByteArray("Espa\xF1ol") << "es";
    // Ñ is D1 and ñ is F1, so ignoring case has to cover accented letters and not just ASCII.
    QTest::newRow("Spanish, upper case") << QByteArray("ESPA\xD1OL") << "es";
    // The literal is split because a hex escape takes every hex digit that follows: in one piece
    // the a of "ais" would be read as part of the escape.
    QTest::newRow("French") << QByteArray(
                                   "Fran\xE7"
                                   "ais")
                            << "fr";
    QTest::newRow("German") << QByteArray("Deutsch") << "de";
    QTest::newRow("a name Qt has no catalogue for") << QByteArray("Klingon") << "es";
    // The whole name has to match. One that merely begins with a known name falls back to "es",
    // like an unknown or empty one.
    QTest::newRow("a longer name") << QByteArray("English (UK)") << "es";
    QTest::newRow("no name") << QByteArray() << "es";
  }
  void localeOfLanguageNames() {
    QFETCH(QByteArray, name);
    QFETCH(QString, locale);
    QCOMPARE(QString::fromStdString(ToolkitTranslation::ToolkitLocaleOf(name.toStdString())),
             locale);
  }
};

QTEST_MAIN(QtPromptTest)
#include "qtprompt_test.moc"
