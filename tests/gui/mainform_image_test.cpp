// The main window with a Pioneer image opened from disk through the scripted open dialog: its tree,
// the commands it enables, the status texts, and the save questions of opening and closing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "fixtures/fontfixture.h"
#include "fixtures/pioneerimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

using namespace tessera;

namespace {

constexpr int kType = 3;  // Pioneer BCT-16xx: an image with fonts

// Files put into the program's INIs folder before it starts: name and bytes.
using IniFiles = std::vector<std::pair<QString, QByteArray>>;

struct Opened {
  explicit Opened(const IniFiles& iniFiles = {}) : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    for (const auto& [name, bytes] : iniFiles) {
      QFile f(dir.path() + QStringLiteral("/INIs/") + name);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
    }
    StartConfiguration(app, dir.path().toStdString() + "/");
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);

    fixtures::PioneerImageOptions o;
    o.Type = kType;
    // The length the receiver takes over its parallel and serial ports: no warning when saved.
    o.FileSize = 0x120000;
    o.Directories = fixtures::SampleDirectories(kType, {3, 2});
    o.SpareSlots = 2;
    dirs = o.Directories;
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    // Two receiver fonts in the code above the address table, where the receiver keeps them.
    testing::FontImageSpec fonts;
    fonts.BaseAddress = image.BaseAddress;
    fonts.FileSize = image.FileSize;
    fonts.Start = (image.AddrTable + 4 * image.DirCount + 64) / 4 * 4;
    fonts.Fonts = {testing::MakeFont("fudemi", 18, 0, 3, 12, true),
                   testing::MakeFont("arial", 12, 10, 4, 10)};
    const testing::BuiltImage built = testing::LayFontsInto(image.Bytes, fonts);
    path = dir.path().toStdString() + "/BCT16.BIN";
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(built.Bytes.data()), image.FileSize);
    // The same image without its fonts.
    noFontsPath = dir.path().toStdString() + "/NOFONTS.BIN";
    QFile g(QString::fromStdString(noFontsPath));
    g.open(QIODevice::WriteOnly);
    g.write(reinterpret_cast<const char*>(image.Bytes.data()), image.FileSize);
  }
  ~Opened() { app.FirmwareModified = false; }

  // Runs Open with the file chosen in the dialog under the given filter index.
  void Open(const std::string& file, int filterIndex) {
    prompt.OpenAnswers.push_back({true, file, filterIndex, {}});
    form->Action(Command::Open)->trigger();
  }
  bool Enabled(Command c) const { return form->Action(c)->isEnabled(); }
  // Selects a node as a click in the tree does.
  void Click(const TTreeNode* node) {
    QTreeView* view = form->TreeView();
    const QModelIndex at = static_cast<TreeModel*>(view->model())->IndexOf(node);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
  std::vector<fixtures::FixtureDirectory> dirs;
  std::string path;
  std::string noFontsPath;
};

}  // namespace

class MainFormImageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The fonts are read after the commands are set for the new image, so that a font message
  // already finds Save enabled behind it.
  void fontMessageComesAfterTheCommandsAreSet() {
    Opened o;
    bool saveEnabledAtMessage = false;
    o.prompt.OnMessage = [&](const ScriptedPrompt::Shown&) {
      saveEnabledAtMessage = o.Enabled(Command::Save);
    };
    o.Open(o.noFontsPath, kType);
    QCOMPARE(int(o.prompt.Messages.size()), 1);
    QVERIFY(o.form->CurrentFirmware() != nullptr && o.form->CurrentFirmware()->Loaded);
    QVERIFY(saveEnabledAtMessage);
    QVERIFY(o.app.CurrentFonts != nullptr);
    QCOMPARE(o.app.CurrentFonts->Count, 0);
  }
  // The view picks a current node by itself when the tree gets the focus back (after the open
  // dialog, say); that chooses nothing, so the commands stay as the open set them.
  void focusReturningToTheTreeChoosesNothing() {
    Opened o;
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path, kType);
    const std::string status = o.form->StatusText();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!o.form->TreeView()->hasFocus());
    o.form->activateWindow();
    o.form->TreeView()->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(o.form.get()));
    QTRY_VERIFY(o.form->TreeView()->hasFocus());
    QCOMPARE(o.form->Tree().Selected, static_cast<TTreeNode*>(nullptr));
    QVERIFY(!o.Enabled(Command::InsertPlain));
    QVERIFY(!o.Enabled(Command::ExtractPlain));
    QCOMPARE(o.form->StatusText(), status);
    // A key in the tree does choose the node under its cursor.
    o.form->TreeView()->setCurrentIndex(o.form->TreeView()->model()->index(0, 0));
    QTest::keyClick(o.form->TreeView(), Qt::Key_Right);
    QVERIFY(o.form->Tree().Selected != nullptr);
  }

  void openShowsTheTree() {
    Opened o;
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path, kType);
    QVERIFY2(o.prompt.Messages.empty(),
             o.prompt.Messages.empty() ? "" : o.prompt.Messages[0].Text.c_str());
    TFirmware* fw = o.form->CurrentFirmware();
    QVERIFY(fw != nullptr && fw->Loaded);
    QCOMPARE(int(fw->FirmwareType), kType);
    // The image's fonts were read.
    QVERIFY(o.app.CurrentFonts != nullptr);
    QCOMPARE(o.app.CurrentFonts->Count, 2);
    QCOMPARE(o.app.CurrentFonts->Fonts[1].Name, std::string("arial"));

    // The tree as the model shows it.
    QAbstractItemModel* model = o.form->TreeView()->model();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex root = model->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("BCT16.BIN"));
    QCOMPARE(model->rowCount(root), int(o.dirs.size()));
    for (int d = 0; d < int(o.dirs.size()); ++d) {
      const QModelIndex dir = model->index(d, 0, root);
      QCOMPARE(dir.data().toString(), QString::fromStdString(o.dirs[size_t(d)].Name));
      QCOMPARE(model->rowCount(dir), int(o.dirs[size_t(d)].Files.size()));
      for (int f = 0; f < model->rowCount(dir); ++f) {
        QCOMPARE(model->index(f, 0, dir).data().toString(),
                 QString::fromStdString(o.dirs[size_t(d)].Files[size_t(f)].Name));
      }
    }
    QVERIFY(o.form->TreeView()->isExpanded(root));

    // The remembered type and directory, and the next dialog preselects the type.
    QCOMPARE(o.app.LastFirmwareTypeOpened, kType);
    QCOMPARE(o.app.LastOpenedDirectory, o.dir.path().toStdString() + "/");
    QVERIFY(!o.app.FirmwareModified);

    // The commands after an open.
    using C = Command;
    for (C c :
         {C::Open, C::Save, C::FontEditor, C::ImportFontList, C::ExportFontList, C::ImportFileOrder,
          C::ExportFileOrder, C::Information, C::Search, C::ExtractAllCode}) {
      QVERIFY2(o.Enabled(c), qPrintable(QString::number(int(c))));
    }
    for (C c : {C::InsertCompressed, C::ExtractDecompressed, C::InsertPlain, C::ExtractPlain,
                C::NewDirectory, C::DeleteNode}) {
      QVERIFY2(!o.Enabled(c), qPrintable(QString::number(int(c))));
    }

    // A click on a file: its size and the commands for files.
    TTreeNode* rootNode = o.form->Tree().GetFirstNode();
    TTreeNode* file = rootNode->Child(0)->Child(1);
    o.Click(file);
    QCOMPARE(o.form->Tree().Selected, file);
    const int32_t size = (file->Data().Size + 3) & ~3;
    QCOMPARE(o.form->StatusText(), "Tama\xF1o del nodo : " + std::to_string(size));
    QVERIFY(o.Enabled(C::HexPlain));
    QVERIFY(o.Enabled(C::DeleteNode));
    QVERIFY(o.Enabled(C::InsertPlain));
    QVERIFY(!o.Enabled(C::NewDirectory));
    // A directory: room in the root table for a new one, and its children counted.
    o.Click(rootNode->Child(1));
    QVERIFY(o.Enabled(C::NewDirectory));
    QVERIFY(!o.Enabled(C::HexPlain));
    QVERIFY(o.form->StatusText().find(" -- Descendientes directos : 2") != std::string::npos);
    // The root can be neither deleted nor given a directory.
    o.Click(rootNode);
    QVERIFY(!o.Enabled(C::DeleteNode));
    QVERIFY(!o.Enabled(C::NewDirectory));

    o.prompt.OpenAnswers.clear();
    o.form->Action(C::Open)->trigger();
    QCOMPARE(o.prompt.OpenDialogsShown.back().FilterIndex, kType);
    QCOMPARE(o.prompt.OpenDialogsShown.back().InitialDir, o.dir.path().toStdString() + "/");
    // That dialog was cancelled: the image stays.
    QCOMPARE(o.form->CurrentFirmware(), fw);
    QCOMPARE(o.form->Tree().GetFirstNode(), rootNode);
  }

  // The size shown for a node never outlives it, nor the language it was written in: an open,
  // a failed open and a language switch each leave the status bar with nothing stale.
  void statusTextAfterOpenAndSwitch_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("selectedAfter");
    QTest::newRow("another image opened") << "open" << false;
    QTest::newRow("an open that fails") << "failed open" << false;
    QTest::newRow("a language switch") << "switch" << true;
    QTest::newRow("a switch with nothing selected") << "switch" << false;
  }
  void statusTextAfterOpenAndSwitch() {
    QFETCH(QString, moment);
    QFETCH(bool, selectedAfter);
    Opened o({{"Tessera.ini",
               "[Tessera]\r\nLanguage1=Espanol\r\nLanguage2=English\r\nLanguageUsed=1\r\n"},
              {"Espanol.ini", "[Espanol]\r\n"},
              {"English.ini", "[English]\r\nTranslation30=Node size :\r\n"}});
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path, kType);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    TTreeNode* file = o.form->Tree().GetFirstNode()->Child(0)->Child(1);
    o.Click(file);
    const std::string size = std::to_string((file->Data().Size + 3) & ~3);
    QCOMPARE(ToQt(o.form->StatusText()), ToQt("Tama\xF1o del nodo : " + size));

    std::string expected;
    if (moment == "open") {
      const std::string other = o.dir.path().toStdString() + "/OTHER.BIN";
      QVERIFY(QFile::copy(QString::fromStdString(o.path), QString::fromStdString(other)));
      o.Open(other, kType);
      QVERIFY(o.form->CurrentFirmware()->Loaded);
      QCOMPARE(o.form->Tree().GetFirstNode()->Text(), std::string("OTHER.BIN"));
    } else if (moment == "failed open") {
      const std::string bad = o.dir.path().toStdString() + "/short.bin";
      QFile f(QString::fromStdString(bad));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("short");
      f.close();
      o.Open(bad, kType);
      QVERIFY(!o.form->CurrentFirmware()->Loaded);
    } else {
      if (!selectedAfter) {
        // The image opened again leaves nothing selected, and a command shows its progress in
        // the language of the moment.
        o.Open(o.path, kType);
        o.form->SetStatusText("Extrayendo 100%");
      }
      o.form->findChild<QAction*>(QStringLiteral("N21"))->trigger();
      if (selectedAfter) expected = "Node size : " + size;
    }
    QCOMPARE(o.form->Tree().Selected == nullptr, !selectedAfter);
    QCOMPARE(ToQt(o.form->StatusText()), ToQt(expected));
    if (selectedAfter) {
      // And back: the Spanish text, not the English one.
      o.form->findChild<QAction*>(QStringLiteral("N11"))->trigger();
      QCOMPARE(ToQt(o.form->StatusText()), ToQt("Tama\xF1o del nodo : " + size));
    }
  }

  void failedOpenLeavesOnlyOpen() {
    Opened o;
    o.Open(o.path, kType);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    // A file too short for any Pioneer type, opened as one.
    const std::string bad = o.dir.path().toStdString() + "/short.bin";
    QFile f(QString::fromStdString(bad));
    f.open(QIODevice::WriteOnly);
    f.write("short");
    f.close();
    o.Open(bad, kType);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QVERIFY(!o.form->CurrentFirmware()->Loaded);
    QVERIFY(o.form->Tree().Empty());
    QCOMPARE(o.form->TreeView()->model()->rowCount(), 0);
    for (const CommandComponents& c : CommandTable()) {
      const bool on = c.Id == Command::Open || c.Id == Command::Exit || c.Id == Command::About ||
                      c.Id == Command::CompareFirmwares;
      QVERIFY2(o.Enabled(c.Id) == on, c.MenuItem != nullptr ? c.MenuItem : c.ToolButton);
    }
  }

  void saveThatFailsKeepsTheEdits() {
    Opened o;
    o.Open(o.path, kType);
    o.app.FirmwareModified = true;
    // Cancelled, then a target that cannot be written.
    o.prompt.SaveAnswers = {{false, "", 0, {}},
                            {true, o.dir.path().toStdString() + "/missing/out.bin", 0, {}}};
    o.form->Action(Command::Save)->trigger();
    QVERIFY(o.app.FirmwareModified);
    o.form->Action(Command::Save)->trigger();
    QCOMPARE(o.prompt.SaveDialogsShown.size(), size_t{2});
    QVERIFY(o.app.FirmwareModified);
    QVERIFY(!QFile::exists(o.dir.path() + QStringLiteral("/missing/out.bin")));
  }

  void openAsksToSave_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialogShown");
    QTest::newRow("cancel") << int(MsgResult::Cancel) << false;
    QTest::newRow("yes, save cancelled") << int(MsgResult::Yes) << false;
    QTest::newRow("no") << int(MsgResult::No) << true;
  }
  void openAsksToSave() {
    QFETCH(int, answer);
    QFETCH(bool, dialogShown);
    Opened o;
    o.Open(o.path, kType);
    const TTreeNode* root = o.form->Tree().GetFirstNode();
    o.app.FirmwareModified = true;
    o.prompt.Messages.clear();
    o.prompt.OpenDialogsShown.clear();
    o.prompt.Answers = {static_cast<MsgResult>(answer)};
    o.form->Action(Command::Open)->trigger();  // the open dialog, if shown, is cancelled
    QCOMPARE(o.prompt.Messages.at(0).Text, std::string("\xBF Guardar los cambios ?"));
    QCOMPARE(o.prompt.SaveDialogsShown.size(), size_t(answer == int(MsgResult::Yes) ? 1 : 0));
    QCOMPARE(o.prompt.OpenDialogsShown.size(), size_t(dialogShown ? 1 : 0));
    // Whatever the answer, the image and its edits are still there.
    QVERIFY(o.app.FirmwareModified);
    QCOMPARE(o.form->Tree().GetFirstNode(), root);
  }

  void closeAsksToSave() {
    Opened o;
    o.form->show();
    o.Open(o.path, kType);
    o.app.FirmwareModified = true;
    o.prompt.Answers = {MsgResult::Yes, MsgResult::No};
    // Yes, and the save dialog is cancelled: the program stays with the image.
    QVERIFY(!o.form->close());
    QCOMPARE(o.prompt.SaveDialogsShown.size(), size_t{1});
    QVERIFY(o.form->Tree().GetFirstNode() != nullptr);
    // No: it closes, and the tree and the image are gone.
    QVERIFY(o.form->close());
    QVERIFY(o.form->Tree().Empty());
    QVERIFY(o.form->CurrentFirmware() == nullptr);
  }

  void saveWritesTheImage() {
    Opened o;
    o.form->show();
    o.Open(o.path, kType);
    o.app.FirmwareModified = true;
    const std::string target = o.dir.path().toStdString() + "/saved/OUT.BIN";
    QDir(o.dir.path()).mkdir(QStringLiteral("saved"));
    o.prompt.SaveAnswers = {{true, target, 0, {}}};
    o.form->Action(Command::Save)->trigger();
    QVERIFY2(o.prompt.Messages.empty(),
             o.prompt.Messages.empty() ? "" : o.prompt.Messages[0].Text.c_str());
    QVERIFY(!o.app.FirmwareModified);
    QCOMPARE(o.app.LastSavedDirectory, o.dir.path().toStdString() + "/saved/");
    QVERIFY(QFile::exists(QString::fromStdString(target)));

    // Yes at the question of Open, with a save that happens: the open dialog follows.
    o.app.FirmwareModified = true;
    o.prompt.Answers = {MsgResult::Yes};
    o.prompt.SaveAnswers = {{true, target, 0, {}}};
    o.prompt.OpenDialogsShown.clear();
    o.prompt.OpenAnswers = {{true, target, kType, {}}};
    o.form->Action(Command::Open)->trigger();
    QCOMPARE(o.prompt.OpenDialogsShown.size(), size_t{1});
    QVERIFY(!o.app.FirmwareModified);
    // What was saved opens again with every directory and file as they were.
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    const TTreeNode* root = o.form->Tree().GetFirstNode();
    QCOMPARE(root->Text(), std::string("OUT.BIN"));
    QCOMPARE(root->Count(), int(o.dirs.size()));
    for (int d = 0; d < root->Count(); ++d) {
      const auto& files = o.dirs[size_t(d)].Files;
      QCOMPARE(root->Child(d)->Text(), o.dirs[size_t(d)].Name);
      QCOMPARE(root->Child(d)->Count(), int(files.size()));
      for (int f = 0; f < root->Child(d)->Count(); ++f) {
        QCOMPARE(root->Child(d)->Child(f)->Text(), files[size_t(f)].Name);
        QVERIFY(root->Child(d)->Child(f)->Data().Data == files[size_t(f)].Data);
      }
    }
    QCOMPARE(o.app.CurrentFonts->Count, 2);

    // And at the question of closing: the program ends.
    o.app.FirmwareModified = true;
    o.prompt.Answers = {MsgResult::Yes};
    o.prompt.SaveAnswers = {{true, target, 0, {}}};
    QVERIFY(o.form->close());
    QVERIFY(!o.app.FirmwareModified);
  }
};

QTEST_MAIN(MainFormImageTest)
#include "mainform_image_test.moc"
