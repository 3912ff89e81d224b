// The platform layer of the prompts: the buttons a message box offers and what each answers, and
// the file dialog driven by the kept dialog state.

#include "shell/windows/qtprompt.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/dialogdriver.h"

using namespace tessera;
using tessera::testing::ChooseListedFile;
using tessera::testing::DialogButton;
using tessera::testing::DialogDriver;
using tessera::testing::ListedFiles;

Q_DECLARE_METATYPE(tessera::MsgButtons)
Q_DECLARE_METATYPE(tessera::MsgResult)

class QtPromptTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void messageButtons_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("press");
    QTest::addColumn<MsgResult>("answer");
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
    Qt::TextFormat format = Qt::AutoText;
    DialogDriver<QMessageBox> driver;
    driver.Step(
        QStringLiteral("the box with the button to press"),
        [&](QMessageBox& box) {
          return box.button(static_cast<QMessageBox::StandardButton>(press)) != nullptr;
        },
        [&](QMessageBox& box) {
          static const std::pair<QMessageBox::StandardButton, const char*> kNames[] = {
              {QMessageBox::Ok, "Ok"},           {QMessageBox::Yes, "Yes"},
              {QMessageBox::No, "No"},           {QMessageBox::Cancel, "Cancel"},
              {QMessageBox::NoToAll, "NoToAll"}, {QMessageBox::YesToAll, "YesToAll"}};
          seen.clear();
          for (const auto& [b, name] : kNames) {
            if (box.button(b) != nullptr) seen << QString::fromLatin1(name);
          }
          text = box.text();
          format = box.textFormat();
          box.button(static_cast<QMessageBox::StandardButton>(press))->click();
        });
    QtPrompt prompt;
    // Markup in a text is shown as it stands; 0xBF is the opening question mark.
    const MsgResult r = prompt.Message(MsgIcon::Confirmation, buttons, "\xBF <b>Guardar</b> ?");
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QCOMPARE(r, answer);
    QCOMPARE(seen, offered);
    QCOMPARE(text, QString::fromUtf8("¿ <b>Guardar</b> ?"));
    QCOMPARE(format, Qt::PlainText);
  }

  void nameFilters() {
    QCOMPARE(NameFiltersOf("Firmware (RCU)|*.rcu|Parche (RSC)|*.rsc"),
             (QStringList{"Firmware (RCU) (*.rcu)", "Parche (RSC) (*.rsc)"}));
    QCOMPARE(NameFiltersOf("Paleta o Bitmap|*.pal;*.bmp"),
             QStringList{"Paleta o Bitmap (*.pal *.bmp)"});
    QCOMPARE(NameFiltersOf("Todo|*.*|sin patr\xF3n"), QStringList{"Todo (*.*)"});
    QCOMPARE(NameFiltersOf(""), QStringList{});
  }

  void dialogKeepsAndReportsTheState() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"UPPER.RCU", "lower.rcu", "Mixed.Rcu", "other.bin", "patch.rsc"}) {
      QFile f(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FileDialogState state;
    state.Filter = "Firmware (BIN)|*.bin|Firmware (RCU)|*.rcu|Parche (RSC)|*.rsc";
    state.FilterIndex = 2;
    state.InitialDir = dir.path().toStdString();
    state.Title = "Abrir";

    QFileDialog dialog;
    ConfigureFileDialog(dialog, state, false);
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Firmware (RCU) (*.rcu)"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Abrir"));
    dialog.show();
    // Every case of the extension is listed.
    QTRY_COMPARE(ListedFiles(dialog), (QStringList{"Mixed.Rcu", "UPPER.RCU", "lower.rcu"}));

    dialog.selectNameFilter(QStringLiteral("Parche (RSC) (*.rsc)"));
    QTRY_COMPARE(ListedFiles(dialog), QStringList{"patch.rsc"});
    ReadFileDialog(dialog, state);
    QCOMPARE(state.FilterIndex, 3);

    // An index the filter does not have falls back to the first entry.
    FileDialogState wrong = state;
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
    state.FilterIndex = 2;
    state.InitialDir = dir.path().toStdString();
    state.FileName = "kept.b";
    DialogDriver<QFileDialog> driver;
    driver.Step(
        QStringLiteral("kept.b listed, with a Cancel button"),
        [](QFileDialog& d) {
          return ListedFiles(d).contains(QStringLiteral("kept.b")) &&
                 DialogButton(d, QDialogButtonBox::Cancel) != nullptr;
        },
        [](QFileDialog& d) { DialogButton(d, QDialogButtonBox::Cancel)->click(); });
    QtPrompt prompt;
    const bool chosen = prompt.RunOpenDialog(state);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY(!chosen);
    QCOMPARE(state.FilterIndex, 2);
    QCOMPARE(state.FileName, std::string("kept.b"));
  }

  void acceptedDialogReturnsTheChoice() {
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("IMAGE.BIN"));
    QFile f(image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FileDialogState state;
    state.Filter = "A|*.rcu|B|*.bin";
    state.InitialDir = dir.path().toStdString();
    // The file shows only once the user picked the filter that lists it.
    DialogDriver<QFileDialog> driver;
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
          return d.selectedFiles() == QStringList{image} &&
                 DialogButton(d, QDialogButtonBox::Open)->isEnabled();
        },
        [](QFileDialog& d) { DialogButton(d, QDialogButtonBox::Open)->click(); });
    QtPrompt prompt;
    const bool chosen = prompt.RunOpenDialog(state);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY(chosen);
    QCOMPARE(state.FilterIndex, 2);
    QCOMPARE(QString::fromStdString(state.FileName), image);
  }
};

QTEST_MAIN(QtPromptTest)
#include "qtprompt_test.moc"
