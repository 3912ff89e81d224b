// The information window shown by the main window's command for the image open there: its
// captions, the three results with the system's decimal separator, the gauges drawn in their
// colours at their positions, and a picture of the window.

#include "shell/windows/informationwindow.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

#include "gui/dialogdriver.h"
#include "gui/shellwindowfixture.h"
#include "shell/windows/qttext.h"
#include "shell/windows/simplepiecontrol.h"

using namespace tessera;
using tessera::testing::DialogDriver;

namespace {

// What the window showed while it was open.
struct Shown {
  QString title;
  QStringList captions;
  QStringList results;
  std::vector<int> positions;
  // Colours of the first gauge's picture: at the back and the front of its top, and outside the
  // disk.
  QRgb back = 0;
  QRgb front = 0;
  QRgb corner = 0;
  QRgb face = 0;
  bool pictureSaved = false;
  QString failure;
};

// Runs the Information command and reads the window before closing it, after drawing it into a
// picture when a name is given.
Shown ShowInformation(TMainForm& form, const QString& picture = QString()) {
  Shown out;
  DialogDriver<TForm19> driver;
  driver.Step(
      QStringLiteral("the information window with its three gauges"),
      [](TForm19& w) { return w.Gauge(2) != nullptr && w.Gauge(2)->isVisible(); },
      [&out, picture](TForm19& w) {
        out.title = w.windowTitle();
        for (int i = 0; i < 3; ++i) {
          out.captions << w.Caption(i)->text();
          out.results << w.Result(i)->text();
          out.positions.push_back(w.Gauge(i)->Pie().Position());
        }
        const QImage gauge = w.Gauge(0)->grab().toImage();
        const int cy = (gauge.height() - 12) / 2 + 1;
        const int ry = (gauge.height() - 12) / 2;
        out.back = gauge.pixel(gauge.width() / 2, cy - ry / 2);
        out.front = gauge.pixel(gauge.width() / 2, cy + ry / 2);
        out.corner = gauge.pixel(0, 0);
        out.face = w.Gauge(0)->palette().color(QPalette::Button).rgb();
        out.pictureSaved = picture.isEmpty() || testing::SaveWindowPicture(w, picture);
        w.accept();
      });
  form.Action(Command::Information)->trigger();
  if (!driver.Finished()) out.failure = driver.Failure();
  return out;
}

QString Percent(const char* whole, const char* hundredths) {
  return QString::fromLatin1(whole) + QLocale().decimalPoint() + QString::fromLatin1(hundredths);
}

}  // namespace

class InformationWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsTheFiguresOfTheOpenImage() {
    testing::ShellWindowFixture f;
    QVERIFY(!f.form->Action(Command::Information)->isEnabled());
    // 32 directories in 64 slots, holding 5 files.
    std::vector<int> counts(32, 0);
    counts[0] = 3;
    counts[7] = 2;
    const std::string image =
        f.WriteImage("BCT14.RCU", 1, fixtures::SampleDirectories(1, counts), 32);
    f.Open(image, 1);
    QVERIFY(f.form->Action(Command::Information)->isEnabled());
    f.form->show();

    const Shown s = ShowInformation(*f.form, QStringLiteral("informationwindow.png"));
    QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
    QCOMPARE(s.title, QStringLiteral("Informaci\u00F3n"));
    QCOMPARE(s.captions, (QStringList{QStringLiteral("N\u00FAmero de directorios :"),
                                      QStringLiteral("N\u00FAmero de archivos :"),
                                      QStringLiteral("Espacio ocupado :")}));
    QCOMPARE(s.results[0], QStringLiteral("32 / 64  (") + Percent("50", "00") + "%)");
    QCOMPARE(s.results[1], QStringLiteral("5 / ???"));
    QVERIFY2(s.results[2].endsWith("%)"), qPrintable(s.results[2]));
    QCOMPARE(s.positions[0], 50);
    QCOMPARE(s.positions[1], 0);
    QVERIFY(s.pictureSaved);
    // Half used: from the left over the back, in white; the front is free, in navy; the button
    // face around.
    QCOMPARE(QColor(s.back), QColor(Qt::white));
    QCOMPARE(QColor(s.front), QColor(0, 0, 128));
    QCOMPARE(QColor(s.corner), QColor(s.face));
  }

  void eachShowingCountsAgain() {
    testing::ShellWindowFixture f;
    const std::string image =
        f.WriteImage("BCT14.RCU", 1, fixtures::SampleDirectories(1, {2, 1}), 2);
    f.Open(image, 1);
    QCOMPARE(ShowInformation(*f.form).results[0],
             QStringLiteral("2 / 4  (") + Percent("50", "00") + "%)");
    // A directory less in the tree: the next showing says so.
    DeleteSubtree(f.form->Tree().GetFirstNode()->Child(1));
    const Shown s = ShowInformation(*f.form);
    QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
    QCOMPARE(s.results[0], QStringLiteral("1 / 4  (") + Percent("25", "00") + "%)");
    QCOMPARE(s.positions[0], 25);
    QCOMPARE(s.results[1], QStringLiteral("2 / ???"));
  }
};

QTEST_MAIN(InformationWindowTest)
#include "informationwindow_test.moc"
