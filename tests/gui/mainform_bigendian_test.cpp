// The main window with Strong, Nokia and Asscom images opened from disk through the scripted open
// dialog, the dialog's filter index naming the type: the tree it shows, the fonts read from the
// image, and the save through the save dialog.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "fixtures/bigendianimage.h"
#include "fixtures/fontfixture.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"

using namespace tessera;

namespace {

// Each data row gets a fresh one of these, so no folder, settings or queued dialog answer passes
// from one type to the next.
struct Opened {
  Opened() : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    // Drops what the start reported, so the later checks for an empty list cover only the form's
    // construction, the open and the save.
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);
  }
  // Runs before the members are destroyed, so the form goes with the flag down even when a failed
  // check has left the test early.
  ~Opened() { app.FirmwareModified = false; }

  // The file is closed when f goes out of scope, so the bytes are on disk before the path is used.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = dir.path().toStdString() + "/" + name;
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  // A file that cannot be opened gives an empty vector, which then fails the comparison with the
  // expected bytes.
  std::vector<uint8_t> Read(const std::string& path) const {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
  }

  // The order matters: app is constructed from prompt, and form, declared last, is destroyed
  // first, while app and prompt still exist.
  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
};

}  // namespace

class MainFormBigEndianTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensAndSavesFromTheDialogs_data() {
    QTest::addColumn<int>("type");
    for (int type : {5, 6, 21, 9, 13, 23}) {
      QTest::newRow(("type " + std::to_string(type)).c_str()) << type;
    }
  }
  void opensAndSavesFromTheDialogs() {
    QFETCH(int, type);
    fixtures::BigEndianImageOptions o;
    o.Type = type;
    // Two directories with 2 and 3 files: the tree check below expects 2 rows under the root and 3
    // under its second directory.
    o.Directories = fixtures::BootDirectories({2, 3}, static_cast<uint32_t>(type));
    const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(o);
    // Two fonts in the image's code, in the layout the type's receivers keep.
    testing::FontImageSpec fonts;
    fonts.BigEndian = true;
    const bool nokia = type == 13 || type == 23;
    fonts.Style =
        nokia ? testing::TableStyle::PointersBeforeTable : testing::TableStyle::CountBeforeName;
    fonts.PadGlyphs = type != 23;
    fonts.BaseAddress = img.BaseAddress;
    fonts.FileSize = static_cast<uint32_t>(img.Bytes.size());
    fonts.Start = type == 6 ? 0x200000 : type == 9 ? 0x150000 : 0x110000;
    fonts.Fonts = {
        testing::MakeFont(type == 23 ? "eurost" : "fudemi", 20, 0, 2, 12, true, type == 23),
        testing::MakeFont("other", 12, 10, 3)};
    std::vector<uint8_t> image = testing::LayFontsInto(img.Bytes, fonts).Bytes;
    // Keeps the image at the length given as FileSize, whatever length the fonts' laying returned.
    image.resize(img.Bytes.size());
    // Types 5, 6 and 21 go to disk wrapped in records; 9, 13 and 23 as the bare image.
    const bool records = type == 5 || type == 6 || type == 21;
    const std::vector<uint8_t> file =
        records ? fixtures::BuildStrongRecordFile(type, image) : image;

    Opened w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    const std::string path = w.Write("RECEIVER.BIN", file);
    w.prompt.OpenAnswers.push_back({true, path, type, {}});
    w.form->Action(Command::Open)->trigger();
    // The conditional keeps Messages[0] from being read when the list is empty.
    QVERIFY2(w.prompt.Messages.empty(),
             w.prompt.Messages.empty() ? "" : w.prompt.Messages[0].Text.c_str());
    TFirmware* fw = w.form->CurrentFirmware();
    QVERIFY(fw != nullptr && fw->Loaded);
    QCOMPARE(int(fw->FirmwareType), type);
    QVERIFY(w.app.CurrentFonts != nullptr);
    QCOMPARE(w.app.CurrentFonts->Count, 2);
    QAbstractItemModel* model = w.form->TreeView()->model();
    const QModelIndex root = model->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("RECEIVER.BIN"));
    QCOMPARE(model->rowCount(root), 2);
    QCOMPARE(model->rowCount(model->index(1, 0, root)), 3);

    // Raised by hand with nothing edited: finding it down afterwards shows that the save
    // completed, and the output can be compared with the input.
    w.app.FirmwareModified = true;
    const std::string target = w.dir.path().toStdString() + "/SAVED.BIN";
    w.prompt.SaveAnswers = {{true, target, 0, {}}};
    w.form->Action(Command::Save)->trigger();
    QVERIFY2(w.prompt.Messages.empty(),
             w.prompt.Messages.empty() ? "" : w.prompt.Messages[0].Text.c_str());
    QVERIFY(!w.app.FirmwareModified);
    // Byte for byte against the file as opened, so for types 5, 6 and 21 the save must also
    // rebuild the same records.
    QVERIFY(w.Read(target) == file);
  }
};

QTEST_MAIN(MainFormBigEndianTest)
#include "mainform_bigendian_test.moc"
