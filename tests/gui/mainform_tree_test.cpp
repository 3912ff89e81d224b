// The tree commands in the main window with an image opened from disk: inserting and extracting
// through the pickers, deleting with an editor open, a new directory, renaming in place and
// moving a file by drag and drop. Each command shows its result in the tree at once.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "editors/windows/editorwindow.h"
#include "firmware/pack.h"
#include "fixtures/patchfile.h"
#include "fixtures/pioneerimage.h"
#include "gui/dialogdriver.h"
#include "gui/shellwindowfixture.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/filecontrols.h"
#include "shell/windows/hetreeview.h"
#include "shell/windows/mainform.h"
#include "shell/windows/pickers.h"
#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

using namespace tessera;
using tessera::testing::DialogDriver;

namespace {

// Drives the main window through its own commands and compares what the tree, the view and the
// disk hold afterwards. A test builds an Opened, which writes a generated image or patch to a
// folder, opens it and shows the window; the test then clicks a node, triggers a command and
// checks node tree, model rows, status text or files. Replies to questions go into the scripted
// prompt, and the steps for a picker into a DialogDriver, before the command is triggered, because
// the trigger returns after the dialog has ended. The tests check loaded first, since a failed
// check in the constructor leaves that constructor alone.
constexpr int kType = 1;
constexpr int kPatchType = 4;

// The main window with an image, or a patch, opened from its folder.
struct Opened : tessera::testing::ShellWindowFixture {
  explicit Opened(bool patch = false) {
    // Hex editors open as plain TEditorWindow objects here, which is enough for
    // deleteWaitsForTheEditorToClose to hold a node open.
    form->SetEditorOpener(EditorKind::Hex, [](TTreeNode* node, bool) {
      return new TEditorWindow(EditorKind::Hex, node);
    });
    // Two directories, with three and two files. The counts in the tests start from here: two
    // files and two new names make the 4 of the insert test.
    dirs = fixtures::SampleDirectories(kType, {3, 2});
    const std::string path =
        patch ? WriteFile("PATCH.RSC", fixtures::BuildPatchFile(SamplePatch()).Bytes)
              : WriteImage("FW.BIN", kType, dirs);
    disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    form->show();
    // Clicks go to rectangles the view works out, so the window has to be laid out and on screen
    // before a test uses them.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Open(path, patch ? kPatchType : kType);
    QVERIFY(form->CurrentFirmware() != nullptr && form->CurrentFirmware()->Loaded);
    // Whatever the font reader said about an image without fonts.
    prompt.Messages.clear();
    // Set last: a QVERIFY that fails above returns from the constructor early and leaves this
    // false, which stops the test at its own check.
    loaded = true;
  }

  // Sections 0 (a directory), 1 (the code file) and 2 (empty).
  static fixtures::PatchFileOptions SamplePatch() {
    fixtures::PatchSection menus;
    menus.Number = 0;
    menus.Directories = {{"menus", {{"M.pa0", std::vector<uint8_t>(30, 0x91)}}, false}};
    fixtures::PatchSection code;
    code.Number = 1;
    code.What = fixtures::PatchSection::Kind::Code;
    code.Bytes = fixtures::SampleCodeFile(1000);
    fixtures::PatchSection empty;
    empty.Number = 2;
    empty.What = fixtures::PatchSection::Kind::Raw;
    // With nothing but 0xFF in it this section counts as empty, so patchSectionsKeepTheirShape can
    // drop the code file here.
    empty.Bytes.assign(32, 0xFF);
    fixtures::PatchFileOptions o;
    o.Type = kPatchType;
    o.Sections = {menus, code, empty};
    return o;
  }

  TTreeNode* Root() { return form->Tree().GetFirstNode(); }
  // Looked up by position at the time of the call. After a directory is deleted or inserted, the
  // same index can give another node, so tests keep a pointer when they mean one particular node.
  TTreeNode* Dir(int i) { return Root()->Child(i); }
  TreeModel* Model() { return static_cast<TreeModel*>(form->TreeView()->model()); }
  // Asks the model, not the node. Comparing this with Count() shows whether the view was told of a
  // change in the tree.
  int RowsShown(const TTreeNode* node) { return Model()->rowCount(Model()->IndexOf(node)); }
  void Click(const TTreeNode* node) {
    QTreeView* view = form->TreeView();
    const QModelIndex at = Model()->IndexOf(node);
    // Scrolling opens collapsed parents and brings the row into the viewport; without it the
    // rectangle below could be empty or lie outside, and the click would miss the node.
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  }
  void WriteDisk(const QString& name, const QByteArray& bytes) {
    QFile f(disk + QLatin1Char('/') + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  bool Enabled(Command c) const { return form->Action(c)->isEnabled(); }
  // Sends the drag of a node onto another to the tree, as the platform does while the user
  // drags; with drop, it is dropped there. Returns whether the last move was accepted.
  bool Drag(TTreeNode* dragged, TTreeNode* target, bool drop) {
    THETreeView* view = form->HETreeView1();
    // Held until the function ends, because the drag events below keep a bare pointer to this
    // data.
    const std::unique_ptr<QMimeData> data = view->BeginNodeDrag(dragged);
    view->scrollTo(Model()->IndexOf(target));
    const QPoint at = view->visualRect(Model()->IndexOf(target)).center();
    // Enter comes before move, the order in which Qt delivers a drag to a widget.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    // A refused move gets no drop, as with a real drag, so a refusal can be tested with drop set
    // to true.
    if (drop && move.isAccepted()) {
      QDropEvent dropped(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
      QCoreApplication::sendEvent(view->viewport(), &dropped);
    }
    // Closes what BeginNodeDrag opened, whether or not anything was dropped, so that the next Drag
    // starts afresh.
    view->EndNodeDrag();
    return move.isAccepted();
  }

  std::vector<fixtures::FixtureDirectory> dirs;
  QString disk;
  QString out;
  bool loaded = false;
};

// Copies by length, so zero bytes inside a file's data take part in the comparison.
QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// Picks names in the file picker and presses OK.
void PickFiles(TMainForm& form, const QStringList& names) {
  TForm1* picker = form.Form1();
  for (const QString& name : names) {
    QList<QListWidgetItem*> items = picker->FileListBox1()->findItems(name, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(name));
    items[0]->setSelected(true);
  }
  picker->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
}

}  // namespace

class MainFormTreeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void insertThroughTheFilePicker() {
    Opened o;
    QVERIFY(o.loaded);
    const QByteArray bytes(300, 'q');
    o.WriteDisk(QStringLiteral("new.da0"), bytes);
    // Longer than the tree allows: eight characters of the name and three of the extension are
    // kept, giving MyLongFi.dat below.
    o.WriteDisk(QStringLiteral("MyLongFileName.data"), "long");
    // Takes the name of the directory's first file, so that inserting it raises the question about
    // replacing.
    o.WriteDisk(QString::fromStdString(o.dirs[1].Files[0].Name), "replacement");
    o.app.LastInsertDirectory = PathFromQt(o.disk);
    TTreeNode* dir1 = o.Dir(1);
    o.Click(dir1);
    QVERIFY(o.Enabled(Command::InsertCompressed));

    // A cancelled picker inserts nothing.
    DialogDriver<TForm1> cancel;
    cancel.Step(
        QStringLiteral("the file picker"), [](TForm1&) { return true; },
        [](TForm1& w) { w.findChild<QPushButton*>(QStringLiteral("Button2"))->click(); });
    o.form->Action(Command::InsertCompressed)->trigger();
    QVERIFY2(cancel.Finished(), qPrintable(cancel.Failure()));
    QCOMPARE(dir1->Count(), 2);
    QVERIFY(!o.app.FirmwareModified);

    // One answer is enough, since one of the three names is already in the directory; the message
    // count below confirms that a single question came.
    o.prompt.Answers = {MsgResult::Yes};
    DialogDriver<TForm1> pick;
    pick.Step(
        QStringLiteral("the file picker listing the disk folder"),
        [](TForm1& w) { return w.FileListBox1()->count() == 3; },
        [&](TForm1&) {
          PickFiles(*o.form, {"new.da0", "MyLongFileName.data",
                              QString::fromStdString(o.dirs[1].Files[0].Name)});
        });
    o.form->Action(Command::InsertCompressed)->trigger();
    QVERIFY2(pick.Finished(), qPrintable(pick.Failure()));
    // In the picker's order, by name regardless of case; the replaced file keeps its place.
    QCOMPARE(dir1->Count(), 4);
    QCOMPARE(o.RowsShown(dir1), 4);
    QCOMPARE(dir1->Child(0)->Text(), o.dirs[1].Files[0].Name);
    const QByteArray replacement("replacement");
    QCOMPARE(dir1->Child(0)->Data().Data,
             PackData(std::vector<uint8_t>(replacement.begin(), replacement.end())));
    // Places 0 and 1 belong to the two files that were there, so the new names follow at 2 and 3.
    QCOMPARE(dir1->Child(2)->Text(), std::string("MyLongFi.dat"));
    QCOMPARE(dir1->Child(3)->Text(), std::string("new.da0"));
    const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    // The command inserts compressed, so the node must hold the packed form of the bytes on disk.
    QCOMPARE(dir1->Child(3)->Data().Data, PackData(raw));
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Buttons, MsgButtons::YesNoNoToAllYesToAll);
    QVERIFY(o.app.FirmwareModified);
    // The directory's size and children count follow at once.
    QVERIFY(o.form->StatusText().find("Descendientes directos : 4") != std::string::npos);
  }

  void extractThroughTheDirectoryPicker() {
    Opened o;
    QVERIFY(o.loaded);
    o.app.LastExportDirectory = PathFromQt(o.out);
    // With the root selected the whole image is extracted, into a folder named after it with a
    // tilde in front and one folder inside for each directory.
    o.Click(o.Root());
    DialogDriver<TForm10> pick;
    pick.Step(
        QStringLiteral("the directory picker in the remembered folder"),
        [&](TForm10& w) { return w.Directory() == o.out; },
        [](TForm10& w) { w.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    o.form->Action(Command::ExtractPlain)->trigger();
    QVERIFY2(pick.Finished(), qPrintable(pick.Failure()));
    QVERIFY2(o.prompt.Messages.empty(), o.prompt.Messages[0].Text.c_str());
    for (const auto& d : o.dirs) {
      for (const auto& f : d.Files) {
        QFile file(o.out + QStringLiteral("/~FW.BIN/") + QString::fromStdString(d.Name) +
                   QLatin1Char('/') + QString::fromStdString(f.Name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(file.readAll(), Bytes(f.Data));
      }
    }
    QCOMPARE(o.form->StatusText(), std::string());
    QVERIFY(!o.app.FirmwareModified);

    // Cancelled: nothing more is written, and the shown directory is kept.
    DialogDriver<TForm10> cancel;
    cancel.Step(
        QStringLiteral("the directory picker"), [](TForm10&) { return true; },
        [&](TForm10& w) {
          // The picker is moved to another folder before it is cancelled, to show that the folder
          // is remembered although nothing is extracted.
          w.DirectoryListBox1()->SetDirectory(o.disk);
          w.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
    o.Click(o.Dir(0));
    o.form->Action(Command::ExtractDecompressed)->trigger();
    QVERIFY2(cancel.Finished(), qPrintable(cancel.Failure()));
    QVERIFY(!QDir(o.disk + QStringLiteral("/DIR0")).exists());
    QCOMPARE(o.app.LastExportDirectory, PathFromQt(o.disk));
  }

  void deleteWaitsForTheEditorToClose() {
    Opened o;
    QVERIFY(o.loaded);
    TTreeNode* dir0 = o.Dir(0);
    TTreeNode* file = dir0->Child(1);
    o.Click(file);
    o.form->Action(Command::HexPlain)->trigger();
    QCOMPARE(o.form->EditorWindows().size(), size_t{1});
    // The editor is open on a file inside this directory, and that is enough to refuse the
    // deletion of the directory itself.
    o.Click(dir0);
    QVERIFY(o.Enabled(Command::DeleteNode));
    o.form->Action(Command::DeleteNode)->trigger();
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, o.app.Messages[11]);
    QCOMPARE(o.Root()->Count(), 2);
    QVERIFY(!o.app.FirmwareModified);

    // The form lists the editor's inner widget; its parent is the MDI window that can be closed.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(o.form->EditorWindows()[0]->parentWidget());
    QVERIFY(sub != nullptr && sub->close());
    // Runs the event loop until the editor is off the list, as the deletion below depends on that.
    QTRY_VERIFY2(o.form->EditorWindows().empty(), "the editor window to close");
    o.form->Action(Command::DeleteNode)->trigger();
    QCOMPARE(o.Root()->Count(), 1);
    QCOMPARE(o.Model()->rowCount(o.Model()->IndexOf(o.Root())), 1);
    // The next directory is selected, and the commands follow it.
    QCOMPARE(o.form->Tree().Selected, o.Dir(0));
    QCOMPARE(o.form->TreeView()->currentIndex(), o.Model()->IndexOf(o.Dir(0)));
    QVERIFY(o.app.FirmwareModified);
    // The directory that was second has two files, so the 2 shows that the status bar already
    // describes the new selection.
    QVERIFY(o.form->StatusText().find("Descendientes directos : 2") != std::string::npos);
  }

  void newDirectoryBeforeTheSelectedOne() {
    Opened o;
    QVERIFY(o.loaded);
    o.Click(o.Dir(1));
    QVERIFY(o.Enabled(Command::NewDirectory));
    o.prompt.InputAnswers.push_back(std::string("nuevo"));
    o.form->Action(Command::NewDirectory)->trigger();
    QCOMPARE(o.prompt.InputsShown.size(), size_t{1});
    QCOMPARE(o.Root()->Count(), 3);
    // The new directory takes index 1 and pushes the selected one to index 2.
    QCOMPARE(o.Dir(1)->Text(), std::string("nuevo"));
    QCOMPARE(o.Model()->index(1, 0, o.Model()->IndexOf(o.Root())).data().toString(),
             QStringLiteral("nuevo"));
    QVERIFY(o.app.FirmwareModified);
    // Two spare slots in the root table: one is left.
    QVERIFY(o.Enabled(Command::NewDirectory));
    // Differs from the existing name in case alone and is refused, so directory names are compared
    // without regard to case.
    o.prompt.InputAnswers.push_back(std::string("NUEVO"));
    o.form->Action(Command::NewDirectory)->trigger();
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, o.app.Messages[231]);
    QCOMPARE(o.Root()->Count(), 3);
  }

  void renameInPlace() {
    Opened o;
    QVERIFY(o.loaded);
    TTreeNode* file = o.Dir(0)->Child(0);
    QTreeView* view = o.form->TreeView();
    const QModelIndex at = o.Model()->IndexOf(file);
    o.Click(file);
    // Types a new label as a user would. A failed check inside returns from the lambda alone, so
    // the results are checked again after each call.
    const auto typeLabel = [&](const QString& text) {
      view->edit(at);
      QLineEdit* line = nullptr;
      QTRY_VERIFY2((line = view->findChild<QLineEdit*>()) != nullptr && line->isVisible(),
                   "the label editor");
      line->setText(text);
      QTest::keyClick(line, Qt::Key_Return);
    };
    typeLabel(QStringLiteral("longfilename.image"));
    QTRY_COMPARE(file->Text(), std::string("longfile.ima"));
    QCOMPARE(at.data().toString(), QStringLiteral("longfile.ima"));
    // The icon follows the new extension: a name ending in .ima must get the same picture as one
    // ending in .im0.
    QCOMPARE(int(file->ImageIndex), int(ImageIndexOfName("x.im0")));
    QVERIFY(o.app.FirmwareModified);
    QVERIFY(o.prompt.Messages.empty());

    typeLabel(QStringLiteral("data file"));
    QTRY_COMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, o.app.Messages[232]);
    // A refused name must leave both the node and the label in the view as they were.
    QCOMPARE(file->Text(), std::string("longfile.ima"));
    QCOMPARE(at.data().toString(), QStringLiteral("longfile.ima"));

    // The root keeps its name: no editor opens on it.
    view->edit(o.Model()->IndexOf(o.Root()));
    // Lets an editor that was about to open appear, so that the check below would see it.
    QCoreApplication::processEvents();
    // An editor left from the earlier renames may still exist, so a hidden one counts as none.
    QVERIFY(view->findChild<QLineEdit*>() == nullptr ||
            !view->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(o.Root()->Text(), std::string("FW.BIN"));
  }

  void dragAFileOntoAnotherDirectory() {
    Opened o;
    QVERIFY(o.loaded);
    TTreeNode* dir0 = o.Dir(0);
    TTreeNode* dir1 = o.Dir(1);
    // The rows of files need a place on screen before they can be dragged or serve as a target.
    o.form->TreeView()->expandAll();
    TTreeNode* file = dir0->Child(0);
    // A directory onto a file is refused, and nothing moves.
    QVERIFY(!o.Drag(dir1, dir0->Child(1), true));
    QCOMPARE(o.Root()->Count(), 2);
    QVERIFY(!o.app.FirmwareModified);

    QVERIFY(o.Drag(file, dir1, true));
    QCOMPARE(file->Parent(), dir1);
    QCOMPARE(dir1->GetLastChild(), file);
    // The directories began with three and two files; one file moved, so they now show two and
    // three.
    QCOMPARE(o.RowsShown(dir0), 2);
    QCOMPARE(o.RowsShown(dir1), 3);
    QVERIFY(o.form->TreeView()->isExpanded(o.Model()->IndexOf(dir1)));
    QVERIFY(o.app.FirmwareModified);

    // Pressing on a node and moving the mouse starts its drag: it becomes the selected node.
    TTreeNode* other = dir1->Child(0);
    QTreeView* view = o.form->TreeView();
    const QPoint from = view->visualRect(o.Model()->IndexOf(other)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that the move carries the held left button; 30 pixels is meant to exceed
    // the distance at which Qt begins a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 30)),
                     view->viewport()->mapToGlobal(QPointF(from + QPoint(0, 30))), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(0, 30));
    QCOMPARE(o.form->Tree().Selected, other);
    QVERIFY(o.Enabled(Command::DeleteNode));
  }

  // In a patch the commands keep each section's shape: a new directory goes into a section and
  // the status bar shows the section's room, the code file moves only into an empty section, and
  // no other file goes directly into a section.
  void patchSectionsKeepTheirShape() {
    Opened o(true);
    QVERIFY(o.loaded);
    TTreeNode* menus = o.Root()->Child(0);
    TTreeNode* code = o.Root()->Child(1);
    TTreeNode* empty = o.Root()->Child(2);
    o.Click(menus);
    QVERIFY(o.Enabled(Command::NewDirectory));
    o.prompt.InputAnswers.push_back(std::string("nuevo"));
    o.form->Action(Command::NewDirectory)->trigger();
    QCOMPARE(menus->Count(), 2);
    QCOMPARE(menus->Child(1)->Text(), std::string("nuevo"));
    QCOMPARE(o.RowsShown(menus), 2);
    // The text stops before the accented letter, so the check does not depend on how that letter
    // is encoded.
    QVERIFY(o.form->StatusText().find("Espacio libre en la secci") != std::string::npos);
    QVERIFY2(
        o.form->StatusText().find(std::to_string(65535 - SectionSize(menus))) != std::string::npos,
        o.form->StatusText().c_str());

    o.form->TreeView()->expandAll();
    TTreeNode* file = menus->Child(0)->Child(0);
    // The section is empty, yet an ordinary file is refused: it belongs in a directory, not
    // directly in a section.
    QVERIFY(!o.Drag(file, empty, true));
    QCOMPARE(file->Parent(), menus->Child(0));
    // The code file is refused here because this section already holds directories; the empty
    // section accepts it next.
    QVERIFY(!o.Drag(code->Child(0), menus, true));
    TTreeNode* codeFile = code->Child(0);
    QVERIFY(o.Drag(codeFile, empty, true));
    QCOMPARE(codeFile->Parent(), empty);
    QCOMPARE(o.RowsShown(empty), 1);
    QCOMPARE(o.RowsShown(code), 0);
    QVERIFY(o.app.FirmwareModified);
  }
};

QTEST_MAIN(MainFormTreeTest)
#include "mainform_tree_test.moc"
