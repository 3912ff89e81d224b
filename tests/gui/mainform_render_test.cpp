// Renders the main window with an image open into mainform.png beside the test program in the
// build tree, for people to look at. The picture is checked only for being a real drawing of the
// window.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <set>

#include "fixtures/pioneerimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"

using namespace tessera;

class MainFormRenderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void renderWithAnImageOpen() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    ScriptedPrompt prompt;
    AppState app(prompt);
    StartConfiguration(app, dir.path().toStdString() + "/");
    TMainForm form(app);

    // A Pioneer BCT-16xx image with a file of every kind in each directory.
    fixtures::PioneerImageOptions o;
    o.Type = 3;
    uint8_t fill = 1;
    for (const char* d : {"MENUS", "LOGOS", "DATA"}) {
      fixtures::FixtureDirectory dir{d, {}, false};
      for (const char* f : {"MAIN.pa0", "LOGO.im0", "PAL.lu0", "ICONS.ic0", "TEXT.mp0", "APP.ap0",
                            "CLASS.cl0", "CODE.cp0", "TABLE.da0", "README"}) {
        dir.Files.push_back({f, std::vector<uint8_t>(size_t{37} * fill, fill)});
        ++fill;
      }
      o.Directories.push_back(dir);
    }
    const std::vector<uint8_t> bytes = fixtures::BuildPioneerImage(o).Bytes;
    const QString file = dir.path() + QStringLiteral("/BCT1600.BIN");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();
    prompt.OpenAnswers.push_back({true, file.toStdString(), 3, {}});
    form.Action(Command::Open)->trigger();
    QVERIFY(form.CurrentFirmware() != nullptr && form.CurrentFirmware()->Loaded);

    form.showNormal();
    form.resize(1100, 640);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TreeView()->expandAll();
    const QModelIndex logo = form.TreeView()->model()->index(
        1, 0, form.TreeView()->model()->index(0, 0, form.TreeView()->model()->index(0, 0)));
    QTest::mouseClick(form.TreeView()->viewport(), Qt::LeftButton, {},
                      form.TreeView()->visualRect(logo).center());
    // LOGO.im0 of the first directory: 74 bytes, shown rounded up to 76.
    QTRY_COMPARE(form.StatusText(), std::string("Tama\xF1o del nodo : 76"));

    const QImage shot = form.grab().toImage();
    // Beside the test program in the build tree. Written whole or not at all, since several runs
    // of the test may draw at the same time.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("mainform.png"));
    QSaveFile picture(path);
    QVERIFY2(picture.open(QIODevice::WriteOnly), qPrintable(picture.errorString()));
    QVERIFY(shot.save(&picture, "PNG"));
    QVERIFY2(picture.commit(), qPrintable(picture.errorString()));
    qInfo("main window drawn into %s", qPrintable(path));

    // A drawing with the tool bar's pictures and the tree's texts holds many colours.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2) {
      for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    }
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
  }
};

QTEST_MAIN(MainFormRenderTest)
#include "mainform_render_test.moc"
