// The bulk exchanges of the main window with an image opened from disk: the file order exported
// and imported back through the shared dialogs while an editor is open, and the code listings
// written into the folder chosen in the directory picker.

#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "editors/windows/editorwindow.h"
#include "gui/dialogdriver.h"
#include "gui/shellwindowfixture.h"
#include "shell/windows/mainform.h"
#include "shell/windows/pickers.h"
#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

using namespace tessera;
using tessera::testing::DialogDriver;
using tessera::testing::ShellWindowFixture;

namespace {

constexpr int kType = 1;

std::string ReadFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  const QByteArray bytes = f.readAll();
  return std::string(bytes.begin(), bytes.end());
}

// The names below the root as "dir:file,file;...".
std::string Shape(const TTreeNode* root) {
  std::string text;
  for (const TTreeNode* d = root->GetFirstChild(); d != nullptr; d = d->GetNextSibling()) {
    text += d->Text() + ":";
    for (const TTreeNode* f = d->GetFirstChild(); f != nullptr; f = f->GetNextSibling()) {
      text += f->Text() + ",";
    }
    text += ";";
  }
  return text;
}

// Makes node the selected one, as a click on it does.
void Select(ShellWindowFixture& w, const TTreeNode* node) {
  w.form->TreeView()->setCurrentIndex(
      static_cast<TreeModel*>(w.form->TreeView()->model())->IndexOf(node));
  w.form->TreeNodeChosen();
}

}  // namespace

class MainFormListsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileOrderGoesOutAndComesBack() {
    ShellWindowFixture w;
    w.form->SetEditorOpener(EditorKind::Hex, [](TTreeNode* node, bool) {
      return new TEditorWindow(EditorKind::Hex, node);
    });
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    const auto dirs = fixtures::SampleDirectories(kType, {3, 2});
    w.Open(w.WriteImage("FW.BIN", kType, dirs), kType);
    QVERIFY(w.form->CurrentFirmware() != nullptr && w.form->CurrentFirmware()->Loaded);
    w.prompt.Messages.clear();
    TTreeNode* root = w.form->Tree().GetFirstNode();
    const std::string shape = Shape(root);

    // Export: the list of the tree, under the dialog's filter and extension.
    w.prompt.SaveAnswers.push_back({true, w.Dir() + "order.tsl", 1, {}});
    QVERIFY(w.form->Action(Command::ExportFileOrder)->isEnabled());
    w.form->Action(Command::ExportFileOrder)->trigger();
    QCOMPARE(w.prompt.SaveDialogsShown.back().Filter, w.app.Messages[27]);
    QCOMPARE(w.prompt.SaveDialogsShown.back().DefaultExt, std::string("tsl"));
    const std::string list = ReadFile(w.Dir() + "order.tsl");
    QVERIFY2(list.rfind("SECTION " + root->Child(0)->Text() + "\r\nFILE    ", 0) == 0,
             list.c_str());
    QCOMPARE(w.form->StatusText(), std::string());
    QVERIFY(!w.app.FirmwareModified);

    // The extraction of the root with decompression writes the files the list points to, and a
    // list of its own beside them.
    Select(w, root);
    w.app.LastExportDirectory = w.Dir();
    DialogDriver<TForm10> pick;
    pick.Step(
        QStringLiteral("the directory picker"), [](TForm10&) { return true; },
        [](TForm10& d) { d.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    w.form->Action(Command::ExtractDecompressed)->trigger();
    QVERIFY2(pick.Finished(), qPrintable(pick.Failure()));
    QCOMPARE(ReadFile(w.Dir() + "FW.BIN.tsl"), list);

    // Import with an editor open: the editor closes and the tree is built from the files.
    TTreeNode* file = root->Child(1)->Child(0);
    Select(w, file);
    w.form->Action(Command::HexPlain)->trigger();
    QCOMPARE(w.form->EditorWindows().size(), size_t{1});
    w.prompt.OpenAnswers.push_back({true, w.Dir() + "order.tsl", 1, {}});
    w.form->Action(Command::ImportFileOrder)->trigger();
    QCOMPARE(w.prompt.OpenDialogsShown.back().Filter, w.app.Messages[27]);
    QVERIFY2(w.prompt.Messages.empty(), w.prompt.Messages[0].Text.c_str());
    QTRY_VERIFY2(w.form->EditorWindows().empty(), "the editor window to close");
    root = w.form->Tree().GetFirstNode();
    QCOMPARE(Shape(root), shape);
    auto* model = static_cast<TreeModel*>(w.form->TreeView()->model());
    QCOMPARE(model->rowCount(model->IndexOf(root)), root->Count());
    QCOMPARE(model->rowCount(model->IndexOf(root->Child(0))), root->Child(0)->Count());
    QVERIFY(w.app.FirmwareModified);
    QCOMPARE(w.form->StatusText().find("Insertando"), std::string::npos);
  }

  void extractAllCodeWritesTheListings() {
    ShellWindowFixture w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    w.Open(w.WriteImage("FW.BIN", kType, fixtures::SampleDirectories(kType, {2})), kType);
    QVERIFY(w.form->CurrentFirmware() != nullptr);
    w.prompt.Messages.clear();
    QDir(QString::fromStdString(w.Dir())).mkdir(QStringLiteral("code"));
    w.app.LastExportDirectory = w.Dir() + "code";

    // Cancelled: nothing is written.
    DialogDriver<TForm10> cancel;
    cancel.Step(
        QStringLiteral("the directory picker"), [](TForm10&) { return true; },
        [](TForm10& d) { d.findChild<QPushButton*>(QStringLiteral("Button2"))->click(); });
    w.form->Action(Command::ExtractAllCode)->trigger();
    QVERIFY2(cancel.Finished(), qPrintable(cancel.Failure()));
    QCOMPARE(ReadFile(w.Dir() + "code/Scripts.txt"), std::string("<missing>"));

    DialogDriver<TForm10> pick;
    pick.Step(
        QStringLiteral("the directory picker in the code folder"),
        [&](TForm10& d) { return PathFromQt(d.Directory()) == w.Dir() + "code"; },
        [](TForm10& d) { d.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    w.form->Action(Command::ExtractAllCode)->trigger();
    QVERIFY2(pick.Finished(), qPrintable(pick.Failure()));
    QVERIFY2(w.prompt.Messages.empty(), w.prompt.Messages[0].Text.c_str());
    for (const char* name : {"Applications.txt", "Classes.txt", "Scripts.txt"}) {
      QVERIFY2(ReadFile(w.Dir() + "code/" + name) != "<missing>", name);
    }
    QCOMPARE(w.form->StatusText(), std::string());
    QVERIFY(!w.app.FirmwareModified);
  }
};

QTEST_MAIN(MainFormListsTest)
#include "mainform_lists_test.moc"
