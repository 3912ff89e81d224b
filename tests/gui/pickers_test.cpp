// The shell's small windows: the directory and file pickers with their remembered directories,
// the about box with its scrolling credits, and the tree control that scrolls while a drag is
// held near its edges.

#include "shell/windows/pickers.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "firmware/nodes.h"
#include "gui/dialogdriver.h"
#include "platform/prompt.h"
#include "shell/appstate.h"
#include "shell/windows/aboutbox.h"
#include "shell/windows/filecontrols.h"
#include "shell/windows/hetreeview.h"
#include "shell/windows/qttext.h"
#include "shell/windows/scrollingcredits.h"
#include "shell/windows/treemodel.h"

using namespace tessera;
using tessera::testing::DialogDriver;

namespace {

// The prompt is declared before app because members are constructed in declaration order and app's
// constructor takes the prompt; swapping them would hand over an object not yet built. The
// built-in messages are loaded here, before a test constructs its window.
struct State {
  State() : app(prompt) { app.Messages.LoadBuiltins(); }
  ScriptedPrompt prompt;
  AppState app;
};

// Creates the directory with any missing parents below the temporary one. The path comes back
// cleaned so that it can be compared as a plain string with what a picker's Directory() reports.
QString Make(const QTemporaryDir& dir, const QString& relative) {
  const QString path = dir.filePath(relative);
  QDir().mkpath(path);
  return QDir::cleanPath(path);
}

// Writes a one-byte file, which is closed when f goes out of scope. QVERIFY returns on failure, so
// the helper has to be void.
void Touch(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// Row texts are trimmed, so padding around a name does not affect the comparisons.
QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text().trimmed();
  return texts;
}

// Returns the first row whose trimmed text matches exactly, case included, or null when there is
// none.
QListWidgetItem* Item(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().trimmed() == text) return list->item(i);
  }
  return nullptr;
}

// Searches by object name through all levels of children and gives null when nothing matches.
// Callers use the result unchecked, so the name must exist in the window.
QPushButton* Button(QWidget* w, const char* name) {
  return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class has no data members, so nothing
// passes from one slot to the next.
class PickersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void directoryPickerRemembersWhatItShowed() {
    QTemporaryDir dir;
    const QString first = Make(dir, QStringLiteral("first"));
    const QString second = Make(dir, QStringLiteral("first/second"));
    State s;
    s.app.LastExportDirectory = PathFromQt(first);
    TForm10 picker(s.app);

    // Cancelar still keeps the directory shown, and the flag says Cancel.
    picker.ResultFlag = 7;
    DialogDriver<TForm10> cancel;
    // exec() blocks until the dialog closes, so the step has to be registered first; its condition
    // and action then run while the picker is open.
    cancel.Step(
        QStringLiteral("the picker in the remembered directory"),
        [&](TForm10& p) { return p.Directory() == first; },
        [&](TForm10& w) {
          QCOMPARE(w.windowTitle(), ToQt("Selecci\xF3n de directorio..."));
          DirectoryList* list = picker.DirectoryListBox1();
          QListWidgetItem* sub = Item(list, QStringLiteral("second"));
          QVERIFY(sub != nullptr);
          list->setCurrentItem(sub);
          // Return on the current row enters that folder, taking the picker from "first" to
          // "first/second".
          QTest::keyClick(list, Qt::Key_Return);
          QCOMPARE(picker.Directory(), second);
          QCOMPARE(Button(&w, "Button2")->text(), QStringLiteral("Cancelar"));
          Button(&w, "Button2")->click();
        });
    picker.exec();
    QVERIFY2(cancel.Finished(), qPrintable(cancel.Failure()));
    QCOMPARE(int(picker.ResultFlag), 0);
    QCOMPARE(s.app.LastExportDirectory, PathFromQt(second));

    // The close box leaves the flag alone; OK sets it.
    picker.ResultFlag = 7;
    DialogDriver<TForm10> box;
    box.Step(
        QStringLiteral("the picker"), [](TForm10&) { return true; }, [](TForm10& w) { w.close(); });
    picker.exec();
    QVERIFY2(box.Finished(), qPrintable(box.Failure()));
    QCOMPARE(int(picker.ResultFlag), 7);
    DialogDriver<TForm10> ok;
    ok.Step(
        QStringLiteral("the picker"), [](TForm10&) { return true; },
        [](TForm10& w) { Button(&w, "Button1")->click(); });
    picker.exec();
    QVERIFY2(ok.Finished(), qPrintable(ok.Failure()));
    QCOMPARE(int(picker.ResultFlag), 1);
    // The same picker object has now been run three times, and the directory reached in the first
    // run is still shown after being closed by each of the three ways.
    QCOMPARE(picker.Directory(), second);
  }

  void directoryListShowsThePathAndTheFoldersBelow() {
    QTemporaryDir dir;
    const QString top = Make(dir, QStringLiteral("top"));
    Make(dir, QStringLiteral("top/beta"));
    Make(dir, QStringLiteral("top/Alpha"));
    Touch(top + QStringLiteral("/file"));
    DirectoryList list;
    QVERIFY(list.SetDirectory(top));
    const QStringList texts = Texts(&list);
    // The rows above "top" depend on where the temporary directory lies, so only the root and the
    // last three rows are compared. The plain file must not appear among them.
    QCOMPARE(texts.mid(texts.size() - 3), (QStringList{"top", "Alpha", "beta"}));
    QCOMPARE(texts.first(), QDir::rootPath());
    // A path that is not a directory is refused with false, and the list keeps the directory it
    // had.
    QVERIFY(!list.SetDirectory(top + QStringLiteral("/file")));
    QCOMPARE(list.Directory(), top);
  }

  void filePickerListsWhatItsFilterLetsThrough() {
    QTemporaryDir dir;
    const QString files = Make(dir, QStringLiteral("files"));
    for (const char* name : {"b.PAN", "a.pan", "c.txt", "d.cpi", "NOEXT"}) {
      Touch(files + QLatin1Char('/') + QLatin1String(name));
    }
    Make(dir, QStringLiteral("files/sub"));
    // A named pipe is neither a regular file nor a directory; together with "sub" it checks that
    // such entries stay out of the file list.
    QCOMPARE(::mkfifo(QFile::encodeName(files + QStringLiteral("/pipe")).constData(), 0600), 0);
    State s;
    s.app.LastInsertDirectory = PathFromQt(files);
    TForm1 picker(s.app);
    picker.ResultFlag = 0;
    DialogDriver<TForm1> watch;
    watch.Step(
        QStringLiteral("the picker in the remembered directory"),
        [&](TForm1& p) { return p.Directory() == files; },
        [&](TForm1& w) {
          QCOMPARE(w.windowTitle(), ToQt("Selecci\xF3n de los archivos..."));
          FileList* list = picker.FileListBox1();
          // Regular files only, sorted regardless of case; "*.*" lets names without a dot through.
          QCOMPARE(Texts(list), (QStringList{"a.pan", "b.PAN", "c.txt", "d.cpi", "NOEXT"}));
          FilterList* filter = picker.FilterComboBox1();
          QCOMPARE(filter->count(), 9);
          QCOMPARE(filter->itemText(4), QStringLiteral("Paneles (PAN)"));
          filter->setCurrentIndex(4);
          // Changing the filter refills the list at once, and the extension matches in either
          // case: both "a.pan" and "b.PAN" remain.
          QCOMPARE(Texts(list), (QStringList{"a.pan", "b.PAN"}));
          // The rows are selected in reverse, b before a, yet SelectedFiles() is expected in list
          // order, as bare names without the directory.
          Item(list, QStringLiteral("b.PAN"))->setSelected(true);
          Item(list, QStringLiteral("a.pan"))->setSelected(true);
          Button(&w, "Button1")->click();
        });
    picker.exec();
    QVERIFY2(watch.Finished(), qPrintable(watch.Failure()));
    QCOMPARE(int(picker.ResultFlag), 1);
    QCOMPARE(picker.SelectedFiles(), (QStringList{"a.pan", "b.PAN"}));
    QCOMPARE(s.app.LastInsertDirectory, PathFromQt(files));
  }

  void filePickerStaysWhereItStoodWhenItsDirectoryIsGone() {
    QTemporaryDir dir;
    const QString files = Make(dir, QStringLiteral("files"));
    State s;
    s.app.LastInsertDirectory = PathFromQt(files);
    // The picker takes the remembered directory while it is being constructed; the path is swapped
    // for one that was never created only afterwards.
    TForm1 picker(s.app);
    s.app.LastInsertDirectory = PathFromQt(dir.filePath(QStringLiteral("gone")));
    QString shown;
    DialogDriver<TForm1> watch;
    watch.Step(
        QStringLiteral("the picker"), [](TForm1&) { return true; },
        [&](TForm1& w) {
          shown = w.Directory();
          w.reject();
        });
    picker.exec();
    QVERIFY2(watch.Finished(), qPrintable(watch.Failure()));
    QCOMPARE(shown, files);
    // Even a rejected dialog stores the directory it showed, so the missing path is replaced by
    // the existing one.
    QCOMPARE(s.app.LastInsertDirectory, PathFromQt(files));
  }

  void aboutBoxShowsTheVersionAndScrollsWhileShown() {
    State s;
    // Another language's texts do not change the version.
    s.app.Messages.Set(51, "This program was made thanks to the");
    TForm2 about(s.app);
    TScrollingCredits* credits = about.ScrollingCredits1();
    QVERIFY(!credits->Animate());
    QCOMPARE(credits->StepInterval(), 100);
    QCOMPARE(credits->Credits().last(), QStringLiteral("etc..."));
    QCOMPARE(credits->size(), QSize(193, 45));
    QCOMPARE(about.size(), QSize(485, 181));
    DialogDriver<TForm2> watch;
    watch.Step(
        QStringLiteral("the credits scrolling"), [&](TForm2&) { return credits->Offset() > 1; },
        [&](TForm2& w) {
          QCOMPARE(w.windowTitle(), ToQt("Acerca de..."));
          QCOMPARE(about.Label6()->text(), QStringLiteral("v2.64"));
          QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                   QStringLiteral("This program was made thanks to the"));
          QVERIFY(credits->Animate());
          Button(&w, "Button1")->click();
        });
    about.exec();
    QVERIFY2(watch.Finished(), qPrintable(watch.Failure()));
    QVERIFY(!credits->Animate());
    QCOMPARE(VersionOfTitle("Tessera v2.64"), std::string("v2.64"));
    // The result starts at the "v" and is cut to 13 characters: "v1." plus ten of the sixteen
    // digits.
    QCOMPARE(VersionOfTitle("Prog v1.2345678901234567"), std::string("v1.2345678901"));
  }

  // Held within 20 pixels of the bottom edge, an accepted drag scrolls one line per move; a
  // refused one does not scroll.
  void treeScrollsOnlyWhileTheDropIsAllowed() {
    TNodeTree tree;
    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree, NodeKind::Root);
    TTreeNode* dir = AddNode(nullptr, 0, "DIR0", root, tree, NodeKind::Directory);
    // Two hundred rows are far more than a view 160 pixels high can show, which gives the scroll
    // bar room to move.
    for (int i = 0; i < 200; ++i) {
      const uint8_t byte = 1;
      AddNode(&byte, 1, "F" + std::to_string(i) + ".da0", dir, tree, NodeKind::File);
    }
    TreeModel model(tree);
    THETreeView view;
    view.setModel(&model);
    view.setHeaderHidden(true);
    view.resize(200, 160);
    view.expandAll();
    bool allow = true;
    int asked = 0;
    view.OnDragOver = [&](TTreeNode* dragged, TTreeNode* target) {
      ++asked;
      return allow && dragged != target;
    };
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The drag is started directly, without a real mouse drag. The events below carry only a raw
    // pointer, so owned must outlive them. Child 150 lies far below the visible rows, so the
    // hovered target is never the dragged node itself.
    const std::unique_ptr<QMimeData> owned = view.BeginNodeDrag(dir->Child(150));
    const QMimeData* data = owned.get();
    QWidget* port = view.viewport();
    // Delivers one move to the viewport at a fixed x and reports whether the view accepted it.
    const auto moveTo = [&](int y) {
      QDragMoveEvent move(QPoint(40, y), Qt::MoveAction, data, Qt::LeftButton, {});
      QCoreApplication::sendEvent(port, &move);
      return move.isAccepted();
    };
    QDragEnterEvent enter(QPoint(40, 40), Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(port, &enter);
    QVERIFY(enter.isAccepted());
    QScrollBar* bar = view.verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // Ten pixels above the lower edge, inside the 20-pixel scrolling zone.
    const int bottom = port->height() - 10;
    QVERIFY(moveTo(bottom));
    QCOMPARE(bar->value(), bar->singleStep());
    QVERIFY(moveTo(bottom));
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    // Away from the edges nothing scrolls.
    QVERIFY(moveTo(port->height() / 2));
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    // Refused: no scrolling.
    allow = false;
    QVERIFY(!moveTo(bottom));
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    allow = true;
    // Five pixels from the top, the view scrolls back by one step, from two to one.
    QVERIFY(moveTo(5));
    QCOMPARE(bar->value(), bar->singleStep());
    // The owner is asked at every move.
    QCOMPARE(asked, 5);

    // A drag that did not start in this tree is never accepted.
    view.EndNodeDrag();
    // allow is still true and the data is unchanged, so this refusal comes from the drag having
    // ended.
    QVERIFY(!moveTo(bottom));
    QCOMPARE(bar->value(), bar->singleStep());
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-tessera-tree-node"), "1");
    QDragEnterEvent other(QPoint(40, 40), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QCoreApplication::sendEvent(port, &other);
    QVERIFY(!other.isAccepted());
  }
};

// Supplies main() with an application object for the widgets. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(PickersTest)
#include "pickers_test.moc"
