// The main window with a patch file opened from disk through the scripted open dialog: its
// sections in the tree, the commands a patch allows, the section texts of the status bar, the
// captions after a language switch, and saving.

#include <QFile>
#include <QtTest>

#include "firmware/patch.h"
#include "fixtures/patchfile.h"
#include "gui/shellwindowfixture.h"
#include "shell/windows/qttext.h"

using namespace tessera;
using fixtures::PatchSection;

namespace {

// A patch of three sections: one directory with files of 5 and 6 bytes, the code file of 1000
// bytes, and two directories.
fixtures::PatchFileOptions SamplePatch(int type) {
  const int first = type == 14 ? 1 : 0;
  PatchSection small;
  small.Number = first;
  small.Directories = {
      {"SMALL",
       {{"A.da0", std::vector<uint8_t>(5, 0x91)}, {"B.im0", std::vector<uint8_t>(6, 0x92)}},
       false}};
  PatchSection code;
  code.Number = first + 1;
  code.What = PatchSection::Kind::Code;
  code.Bytes = fixtures::SampleCodeFile(1000);
  PatchSection more;
  more.Number = first + 2;
  more.Directories = fixtures::SampleDirectories(type, {2, 3});
  return {.Type = type, .Sections = {small, code, more}};
}

// The window with a patch of a type written to its folder.
struct Opened : testing::ShellWindowFixture {
  explicit Opened(int patchType, const testing::IniFiles& iniFiles = {})
      : ShellWindowFixture(iniFiles), type(patchType) {
    patch = fixtures::BuildPatchFile(SamplePatch(type));
    path = WriteFile("PATCH.BIN", patch.Bytes);
  }

  void Open(const std::string& file) { ShellWindowFixture::Open(file, type); }
  TTreeNode* Node(const fixtures::NodePath& p) const { return fixtures::NodeAt(form->Tree(), p); }
  QString Caption(const fixtures::NodePath& p) const {
    return ShellWindowFixture::Caption(Node(p));
  }

  int type;
  fixtures::PatchFile patch;
  std::string path;
};

std::string SpaceText(int size, int free) {
  return "Tama\xF1o del nodo : " + std::to_string(size) +
         " --- Espacio libre en la secci\xF3n : " + std::to_string(free);
}

}  // namespace

class MainFormPatchTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensWithItsSections_data() {
    QTest::addColumn<int>("type");
    for (int type : {4, 14, 15, 17, 18}) QTest::newRow(qPrintable(QString::number(type))) << type;
  }
  void opensWithItsSections() {
    QFETCH(int, type);
    Opened o(type);
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path);
    QVERIFY2(o.prompt.Messages.empty(),
             o.prompt.Messages.empty() ? "" : o.prompt.Messages[0].Text.c_str());
    TFirmware* fw = o.form->CurrentFirmware();
    QVERIFY(fw != nullptr && fw->Loaded && fw->IsPatch);
    QCOMPARE(fixtures::TreeDifference(o.patch.Tree, fixtures::PlainFromTree(o.form->Tree())),
             std::string());
    // The tree as the view shows it: the sections with their captions, their contents below.
    QAbstractItemModel* model = o.form->TreeView()->model();
    const QModelIndex root = model->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("PATCH.BIN"));
    QCOMPARE(model->rowCount(root), int(o.patch.Tree.Children.size()));
    const int first = type == 14 ? 1 : 0;
    QCOMPARE(o.Caption({0}), ToQt(fixtures::SectionCaptionText(first)));
    QCOMPARE(o.Caption({1, 0}), QStringLiteral("CANAL_P.RCU"));
    QCOMPARE(o.Caption({2, 1}), QStringLiteral("DIR1"));
    QVERIFY(o.form->TreeView()->isExpanded(root));
    // A patch has no file order and no fonts of its own.
    using C = Command;
    for (C c : {C::Open, C::Save, C::Information, C::Search, C::ExtractAllCode}) {
      QVERIFY2(o.Enabled(c), qPrintable(QString::number(int(c))));
    }
    for (C c :
         {C::ImportFileOrder, C::ExportFileOrder, C::FontEditor, C::NewDirectory, C::DeleteNode}) {
      QVERIFY2(!o.Enabled(c), qPrintable(QString::number(int(c))));
    }
  }

  // The size of the selected node and the room left in its section, and the commands that fit.
  void statusTextsAndCommandsOfTheSections() {
    Opened o(4);
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    struct Row {
      fixtures::NodePath Node;
      std::string Text;
      bool Delete;
      bool NewDirectory;
    };
    // Directory "SMALL": 16 + 2 * 20 + 11 = 67 bytes, 68 rounded; with the section's 32 bytes of
    // offsets, 100 of its 65535 taken. The code section counts its code file alone.
    const Row rows[] = {
        {{0}, SpaceText(100, 65435), false, true},     {{0, 0}, SpaceText(51, 65435), true, false},
        {{0, 0, 1}, SpaceText(6, 65435), true, false}, {{1}, SpaceText(1000, 64535), false, false},
        {{1, 0}, SpaceText(1000, 64535), true, false},
    };
    for (const Row& row : rows) {
      o.Click(o.Node(row.Node));
      QCOMPARE(o.form->Tree().Selected, o.Node(row.Node));
      QCOMPARE(ToQt(o.form->StatusText()), ToQt(row.Text));
      QCOMPARE(o.Enabled(Command::DeleteNode), row.Delete);
      QCOMPARE(o.Enabled(Command::NewDirectory), row.NewDirectory);
      QVERIFY(!o.Enabled(Command::ImportFileOrder));
    }
    // The root shows no size.
    o.Click(o.form->Tree().GetFirstNode());
    QCOMPARE(o.form->StatusText(), std::string());
  }

  void saveWritesThePatchAndReportsARefusal() {
    Opened o(17);
    o.form->show();
    o.Open(o.path);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    const std::vector<uint8_t> data(300, 0xA7);
    AddNode(data.data(), int32_t(data.size()), "ADDED.da0", o.Node({2, 1}), o.form->Tree(),
            NodeKind::File);
    o.app.FirmwareModified = true;
    const std::string target = o.dir.path().toStdString() + "/OUT.BIN";
    o.prompt.SaveAnswers = {{true, target, 0, {}}};
    o.form->Action(Command::Save)->trigger();
    QVERIFY2(o.prompt.Messages.empty(),
             o.prompt.Messages.empty() ? "" : o.prompt.Messages[0].Text.c_str());
    QVERIFY(!o.app.FirmwareModified);
    o.Open(target);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    QCOMPARE(o.Node({2, 1})->Count(), 4);
    QCOMPARE(o.Node({2, 1, 3})->Text(), std::string("ADDED.da0"));
    QVERIFY(o.Node({2, 1, 3})->Data().Data == data);

    // A section that would no longer fit: the writer says so, nothing is written, and the edits
    // stay marked as unsaved.
    const std::vector<uint8_t> big(0x10000, 0xA8);
    AddNode(big.data(), int32_t(big.size()), "BIG.da0", o.Node({0, 0}), o.form->Tree(),
            NodeKind::File);
    o.app.FirmwareModified = true;
    const std::string refused = o.dir.path().toStdString() + "/REFUSED.BIN";
    o.prompt.SaveAnswers = {{true, refused, 0, {}}};
    o.form->Action(Command::Save)->trigger();
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QVERIFY(o.prompt.Messages[0].Text.find(o.app.Messages[7]) == 0);
    QVERIFY(o.app.FirmwareModified);
    QVERIFY(!QFile::exists(QString::fromStdString(refused)));
  }

  // Captions come from the texts of the language; the writer lays the sections by their numbers.
  void captionsFollowTheLanguage() {
    Opened o(18, {{"Tessera.ini",
                   "[Tessera]\r\nLanguage1=Espanol\r\nLanguage2=English\r\nLanguageUsed=1\r\n"},
                  {"Espanol.ini", "[Espanol]\r\n"},
                  {"English.ini", "[English]\r\nTranslation32=Sec-tion\r\n"}});
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.Open(o.path);
    QVERIFY(o.form->CurrentFirmware()->Loaded);
    QCOMPARE(o.Caption({2}), ToQt(fixtures::SectionCaptionText(2)));
    o.form->findChild<QAction*>(QStringLiteral("N21"))->trigger();
    QCOMPARE(o.Caption({2}), QStringLiteral("Sec-tion-02"));
    QCOMPARE(o.Node({2})->Data().Section, 2);
    o.Click(o.Node({0}));
    QVERIFY(!o.Enabled(Command::DeleteNode));
    // Saved unchanged in the other language: the same file.
    const std::string target = o.dir.path().toStdString() + "/SAME.BIN";
    o.prompt.SaveAnswers = {{true, target, 0, {}}};
    o.form->Action(Command::Save)->trigger();
    QFile saved(QString::fromStdString(target));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes == QByteArray(reinterpret_cast<const char*>(o.patch.Bytes.data()),
                                qsizetype(o.patch.Bytes.size())));
  }
};

QTEST_MAIN(MainFormPatchTest)
#include "mainform_patch_test.moc"
