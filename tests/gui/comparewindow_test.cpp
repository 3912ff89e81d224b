// The compare window shown by the main window's command: its texts, picking the two files, when
// Comparar may be pressed, the report in the text box and in the file it is saved to, that the
// image open in the main window stays as it was, and a picture of the window.

#include "shell/windows/comparewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "fixtures/pack_reference.h"
#include "gui/dialogdriver.h"
#include "gui/shellwindowfixture.h"
#include "shell/windows/qttext.h"

using namespace tessera;
using tessera::testing::DialogDriver;

namespace {

std::vector<uint8_t> Packed(const std::string& text) {
  const std::vector<uint8_t> raw(text.begin(), text.end());
  return testing::ReferencePackData(raw, 7);
}

std::vector<fixtures::FixtureDirectory> Directories(const std::string& table) {
  return {{"MENUS", {{"MAIN.pa0", Packed("a panel")}, {"LOGO.im0", Packed("a picture")}}, false},
          {"DATA", {{"TABLE.da0", Packed(table)}}, false}};
}

// Runs the Compare firmwares command with the steps as one action on the shown window, which
// closes it at the end.
QString RunCompareWindow(TMainForm& form, const std::function<void(TForm21&)>& steps) {
  DialogDriver<TForm21> driver;
  driver.Step(
      QStringLiteral("the compare window"), [](TForm21& w) { return w.isVisible(); },
      [&steps](TForm21& w) {
        steps(w);
        w.reject();
      });
  form.Action(Command::CompareFirmwares)->trigger();
  return driver.Finished() ? QString() : driver.Failure();
}

QString ReportText(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& l : lines) out << ToQt(l);
  return out.join(QLatin1Char('\n'));
}

}  // namespace

class CompareWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void comparesTwoPickedFilesAndSavesTheReport() {
    testing::ShellWindowFixture f;
    const std::string one = f.WriteImage("ONE.RCU", 1, Directories("1 2 3"));
    const std::string two = f.WriteImage("TWO.RCU", 1, Directories("1 2 4"));
    // The image open in the main window, with unsaved edits.
    f.Open(one, 1);
    f.prompt.Messages.clear();
    f.app.FirmwareModified = true;
    const TFirmware* open = f.form->CurrentFirmware();
    const TTreeNode* root = f.form->Tree().GetFirstNode();
    const bool externalFonts = f.app.Usararchivosexternos1;
    QVERIFY(f.form->Action(Command::CompareFirmwares)->isEnabled());

    struct {
      QString title, label1, label2, compare, save;
      bool enabledAtFirst = true, enabledAfterOne = true, enabledAfterBoth = false;
      QString memo;
      bool pictureSaved = false;
    } seen;
    f.prompt.OpenAnswers.push_back({true, one, 1, {}});
    f.prompt.OpenAnswers.push_back({true, two, 1, {}});
    f.prompt.SaveAnswers.push_back({true, f.Dir() + "report.txt", 0, {}});
    const QString failure = RunCompareWindow(*f.form, [&](TForm21& w) {
      seen.title = w.windowTitle();
      seen.label1 = w.findChild<QLabel*>(QStringLiteral("Label1"))->text();
      seen.label2 = w.findChild<QLabel*>(QStringLiteral("Label2"))->text();
      seen.compare = w.Button1()->text();
      seen.save = w.Button2()->text();
      seen.enabledAtFirst = w.Button1()->isEnabled();
      QTest::mouseClick(w.BitBtn(1), Qt::LeftButton);
      seen.enabledAfterOne = w.Button1()->isEnabled();
      QTest::mouseClick(w.BitBtn(2), Qt::LeftButton);
      seen.enabledAfterBoth = w.Button1()->isEnabled();
      QTest::mouseClick(w.Button1(), Qt::LeftButton);
      seen.memo = w.Memo1()->toPlainText();
      QTest::mouseClick(w.Button2(), Qt::LeftButton);
      seen.pictureSaved = testing::SaveWindowPicture(w, QStringLiteral("comparewindow.png"));
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(seen.title, QStringLiteral("Comparar firmwares..."));
    QCOMPARE(seen.label1, QStringLiteral("Firmware 1 :"));
    QCOMPARE(seen.label2, QStringLiteral("Firmware 2 :"));
    QCOMPARE(seen.compare, QStringLiteral("Comparar"));
    QCOMPARE(seen.save, QStringLiteral("Guardar resumen"));
    QVERIFY(!seen.enabledAtFirst);
    QVERIFY(!seen.enabledAfterOne);
    QVERIFY(seen.enabledAfterBoth);
    const std::vector<std::string> expected = {"Cargando firmware 1 ...",
                                               "Cargando firmware 2 ...",
                                               "Comparando cada directorio...",
                                               "El fichero \"DATA:TABLE.da0\" es diferente",
                                               "N\xFAmero de archivos distintos : 1",
                                               "No falta ning\xFAn archivo"};
    QCOMPARE(seen.memo, ReportText(expected));
    QVERIFY(f.prompt.Messages.empty());
    QVERIFY(seen.pictureSaved);
    // Closing the window let both images go.
    QVERIFY(f.form->Form21()->Comparison().Tree(0).Empty());
    QVERIFY(f.form->Form21()->Comparison().Tree(1).Empty());

    // The report went to the chosen file, lines ended by CR LF.
    QCOMPARE(f.prompt.SaveDialogsShown.at(0).DefaultExt, std::string("txt"));
    QFile saved(QString::fromStdString(f.Dir() + "report.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    std::string text;
    for (const std::string& l : expected) text += l + "\r\n";
    QCOMPARE(saved.readAll().toStdString(), text);
    QCOMPARE(int(f.prompt.OpenDialogsShown.size()), 3);
    QCOMPARE(f.prompt.OpenDialogsShown[1].FilterIndex, 1);

    // The main window's image and options are as they were.
    QCOMPARE(f.form->CurrentFirmware(), open);
    QCOMPARE(f.form->Tree().GetFirstNode(), root);
    QVERIFY(f.app.FirmwareModified);
    QCOMPARE(f.app.Usararchivosexternos1, externalFonts);
  }

  void theBoxesStartEmptyAndTypedPathsCount() {
    testing::ShellWindowFixture f;
    const std::string one = f.WriteImage("ONE.RCU", 1, Directories("1"));
    const std::string two = f.WriteImage("TWO.RCU", 1, Directories("1"));
    f.prompt.OpenAnswers.push_back({true, one, 13, {}});
    QString memo;
    bool sameFile = true, missingFile = true, typed = false;
    QString failure = RunCompareWindow(*f.form, [&](TForm21& w) {
      QTest::mouseClick(w.BitBtn(1), Qt::LeftButton);
      // The same file in the second box: nothing to compare.
      w.Edit(2)->setFocus();
      w.Edit(2)->setText(QString::fromStdString(one));
      w.Edit(1)->setFocus();
      sameFile = w.Button1()->isEnabled();
      w.Edit(2)->setFocus();
      w.Edit(2)->setText(QString::fromStdString(f.Dir() + "MISSING.RCU"));
      w.Button2()->setFocus();
      missingFile = w.Button1()->isEnabled();
      w.Edit(2)->setFocus();
      w.Edit(2)->setText(QString::fromStdString(two));
      w.Button2()->setFocus();
      typed = w.Button1()->isEnabled();
      // The first file was picked as a Sony TS1A image; the typed one has no type yet.
      QTest::mouseClick(w.Button1(), Qt::LeftButton);
      memo = w.Memo1()->toPlainText();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!sameFile);
    QVERIFY(!missingFile);
    QVERIFY(typed);
    QCOMPARE(f.form->Form21()->Comparison().Types[0], 16);
    // No loader takes the first file as that type yet: its messages, then the report says so.
    QVERIFY(memo.startsWith(QStringLiteral("Cargando firmware 1 ...\n")));
    QVERIFY2(memo.endsWith(QStringLiteral("No se ha podido cargar el firmware 1 !")),
             qPrintable(memo));
    QVERIFY(!f.prompt.Messages.empty());

    // The next showing starts with empty boxes and report; the types chosen stay.
    QString boxes = QStringLiteral("not read");
    bool enabled = true;
    failure = RunCompareWindow(*f.form, [&](TForm21& w) {
      boxes = w.Edit(1)->text() + w.Edit(2)->text() + w.Memo1()->toPlainText();
      enabled = w.Button1()->isEnabled();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(boxes, QString());
    QVERIFY(!enabled);
    QCOMPARE(f.form->Form21()->Comparison().Types[0], 16);
    // Closing emptied the two trees.
    QVERIFY(f.form->Form21()->Comparison().Tree(0).Empty());
  }
};

QTEST_MAIN(CompareWindowTest)
#include "comparewindow_test.moc"
