// The hex editor window inside the main window, on an image opened from disk: typing and OK, the
// unpacked view packed again, the find dialog, the clipboard, the layout settings and their
// clamping, the refusal to save an emptied file, and a picture of the window.

#include "editors/windows/hexwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <set>

#include "editors/windows/hexfinddialog.h"
#include "editors/windows/hexgrid.h"
#include "fixtures/pack_reference.h"
#include "fixtures/pioneerimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/treemodel.h"

using namespace tessera;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kType = 3;  // Pioneer BCT-16xx

// Waits for a state; fails at once, saying what it waited for, when it does not come.
#define WAIT_FOR(condition, what)                                             \
  do {                                                                        \
    if (!QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) \
      QFAIL("timed out waiting for " what);                                   \
  } while (false)

Bytes PlainBytes() {
  const std::string text = "Tessera hex test: ABC abc xyz ";
  Bytes b(text.begin(), text.end());
  b.push_back(0x00);
  b.push_back(0xFF);
  for (int i = 0; i < 100; ++i) b.push_back(static_cast<uint8_t>(0x80 + i));
  return b;
}

Bytes TextBytes() {
  const std::string text = "Hola mundo, hola receptor. Hola hola hola hola.";
  return Bytes(text.begin(), text.end());
}

struct Program {
  explicit Program(const QByteArray& settings = {}) : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    if (!settings.isEmpty()) {
      QFile ini(dir.path() + QStringLiteral("/INIs/Tessera.ini"));
      ini.open(QIODevice::WriteOnly);
      ini.write(settings);
    }
    StartConfiguration(app, dir.path().toStdString() + "/");
    form = std::make_unique<TMainForm>(app);

    fixtures::PioneerImageOptions o;
    o.Type = kType;
    fixtures::FixtureDirectory d{"DATA", {}, false};
    d.Files.push_back({"PLAIN.da0", PlainBytes()});
    d.Files.push_back({"TEXT.mp0", testing::ReferencePackData(TextBytes(), 7)});
    o.Directories.push_back(d);
    const Bytes image = fixtures::BuildPioneerImage(o).Bytes;
    const QString file = dir.path() + QStringLiteral("/BCT1600.BIN");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    out.close();
    prompt.OpenAnswers.push_back({true, file.toStdString(), kType, {}});
    form->Action(Command::Open)->trigger();
    // The image holds no fonts, which the open reports; the tests look at what comes after.
    prompt.Messages.clear();
    form->showNormal();
    form->resize(1200, 800);
  }
  ~Program() { app.FirmwareModified = false; }

  bool Loaded() const {
    return form->CurrentFirmware() != nullptr && form->CurrentFirmware()->Loaded;
  }

  TTreeNode* Node(const std::string& name) const {
    std::vector<TTreeNode*> stack{form->Tree().GetFirstNode()};
    while (!stack.empty()) {
      TTreeNode* n = stack.back();
      stack.pop_back();
      if (n == nullptr) continue;
      if (n->Text() == name) return n;
      for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Child(i));
    }
    return nullptr;
  }

  // Chooses the node in the tree as a click does, runs a hex editor command on it and waits for
  // the window to show; null when none showed.
  TForm7* OpenHex(TTreeNode* node, bool decompress) {
    QTreeView* view = form->TreeView();
    const QModelIndex at = static_cast<TreeModel*>(view->model())->IndexOf(node);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    form->Action(decompress ? Command::HexDecompressed : Command::HexPlain)->trigger();
    auto* w = qobject_cast<TForm7*>(form->EditorOf(node));
    if (w == nullptr || !QTest::qWaitFor([&] { return w->isVisible(); }, 5000)) return nullptr;
    return w;
  }

  TForm8* FindDialog() const { return form->findChild<TForm8*>(); }

  // Runs steps inside the modal find dialog that `open` shows, then closes it with Esc. False
  // when the dialog did not show.
  bool InFindDialog(const std::function<void()>& open, const std::function<void(TForm8*)>& steps) {
    bool shown = false;
    QTimer::singleShot(0, form.get(), [&] {
      TForm8* d = FindDialog();
      shown = d != nullptr && QTest::qWaitFor([&] { return d->isVisible(); }, 5000);
      if (!shown) {
        if (d != nullptr) d->reject();
        return;
      }
      steps(d);
      QTest::keyClick(d->Edit1(), Qt::Key_Escape);
    });
    open();
    return shown;
  }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
};

void ClickByte(TForm7* w, size_t pos, bool charColumn, int nibble = 0) {
  THexGrid* g = w->HexEditor1();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->CellRect(pos, charColumn, nibble).center());
}

}  // namespace

class HexWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void typeAndOkStoreTheBytes() {
    Program p;
    QVERIFY(p.Loaded());
    TTreeNode* node = p.Node("PLAIN.da0");
    QVERIFY(node != nullptr);
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    QCOMPARE(w->SubWindow()->windowTitle(), QStringLiteral("Editor Hexadecimal - DATA:PLAIN.da0"));
    QCOMPARE(w->Label(2)->text(), QStringLiteral("00000000"));

    // The bytes 2 and 3 typed over, high digit first.
    ClickByte(w, 2, false);
    QTest::keyClicks(w->HexEditor1(), "4a4B");
    QVERIFY(w->Modified());
    QCOMPARE(w->Label(2)->text(), QStringLiteral("00000004"));
    // A character typed in the character column.
    ClickByte(w, 5, true);
    QTest::keyClicks(w->HexEditor1(), "Z");
    QCOMPARE(w->Label(2)->text(), QStringLiteral("00000006"));
    // The window's own Undo reverts the character, not the loading.
    w->findChild<QAction*>(QStringLiteral("Deshacer1"))->trigger();

    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    WAIT_FOR(p.form->EditorOf(node) == nullptr, "the window to close after OK");
    Bytes expected = PlainBytes();
    expected[2] = 0x4A;
    expected[3] = 0x4B;
    QCOMPARE(node->Data().Data, expected);
    QVERIFY(p.app.FirmwareModified);
    QVERIFY(p.prompt.Messages.empty());
  }

  void okWithoutEditsLeavesTheNode() {
    Program p;
    TTreeNode* node = p.Node("TEXT.mp0");
    const Bytes stored = node->Data().Data;
    TForm7* w = p.OpenHex(node, true);
    QVERIFY2(w != nullptr, "the hex window did not show");
    QCOMPARE(int(w->Document().Document().GetDataSize()), int(TextBytes().size()));
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    WAIT_FOR(p.form->EditorOf(node) == nullptr, "the window to close after OK");
    QCOMPARE(node->Data().Data, stored);
    QVERIFY(!p.app.FirmwareModified);
  }

  void unpackedBytesArePackedAgain() {
    Program p;
    TTreeNode* node = p.Node("TEXT.mp0");
    TForm7* w = p.OpenHex(node, true);
    QVERIFY2(w != nullptr, "the hex window did not show");
    // Tab moves the caret to the character column.
    ClickByte(w, 0, false);
    QTest::keyClick(w->HexEditor1(), Qt::Key_Tab);
    QTest::keyClicks(w->HexEditor1(), "OLA");
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    WAIT_FOR(p.form->EditorOf(node) == nullptr, "the window to close after OK");
    Bytes edited = TextBytes();
    edited[0] = 'O';
    edited[1] = 'L';
    edited[2] = 'A';
    QCOMPARE(node->Data().Data, testing::ReferencePackData(edited, 7));
    // The main window's status shows the new size when the node is chosen again.
    QCOMPARE(node->Data().Size, int32_t(node->Data().Data.size()));
  }

  void findTextAndHexValues() {
    Program p;
    TTreeNode* node = p.Node("PLAIN.da0");
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    HexDocument& doc = w->Document().Document();

    // F3: text mode. "abc" finds "ABC" first (case is ignored); Enter again finds "abc".
    std::vector<size_t> hits;
    QString title;
    const bool shown = p.InFindDialog([&] { QTest::keyClick(w->HexEditor1(), Qt::Key_F3); },
                                      [&](TForm8* d) {
                                        title = d->windowTitle();
                                        QTest::keyClicks(d->Edit1(), "abc");
                                        QTest::keyClick(d->Edit1(), Qt::Key_Return);
                                        hits.push_back(doc.GetSelStart());
                                        QTest::keyClick(d->Edit1(), Qt::Key_Return);
                                        hits.push_back(doc.GetSelStart());
                                      });
    QVERIFY2(shown, "the find dialog did not show");
    QCOMPARE(title, QStringLiteral("Buscar texto"));
    QCOMPARE(hits, (std::vector<size_t>{18, 22}));
    QCOMPARE(int(doc.GetSelCount()), 3);
    QCOMPARE(w->Label(4)->text(), QStringLiteral("6382179"));  // 61 62 63
    QVERIFY(p.prompt.Messages.empty());

    // The hexadecimal mode: only digits stay in the field; "00ff" is found after the selection;
    // searching it again misses and says so.
    QString field;
    bool missed = false;
    QVERIFY(p.InFindDialog(
        [&] { w->findChild<QAction*>(QStringLiteral("BuscarHexadecimal1"))->trigger(); },
        [&](TForm8* d) {
          d->Edit1()->clear();
          QTest::keyClicks(d->Edit1(), "0x0g-ff");
          field = d->Edit1()->text();
          QTest::keyClick(d->Edit1(), Qt::Key_Return);
          hits.push_back(doc.GetSelStart());
          QTest::keyClick(d->Edit1(), Qt::Key_Return);
          missed = p.prompt.Messages.size() == 1 &&
                   p.prompt.Messages[0].Text == "\xA1 No se ha encontrado esa cadena !";
        }));
    QCOMPARE(field, QStringLiteral("00ff"));
    QCOMPARE(p.FindDialog()->Edit1()->text(), QStringLiteral("00FF"));
    QCOMPARE(hits.back(), size_t{30});
    QVERIFY(missed);
    QCOMPARE(int(doc.GetSelCount()), 2);
    QVERIFY(!w->Modified());
  }

  void clipboardAsHexText() {
    Program p;
    TTreeNode* node = p.Node("PLAIN.da0");
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    QClipboard* clip = QApplication::clipboard();
    clip->setText(QStringLiteral("user text"));

    // Clicks and a selection made by dragging leave the clipboard alone; Ctrl+C copies.
    THexGrid* g = w->HexEditor1();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->CellRect(0, false).center());
    QTest::mouseMove(g->viewport(), g->CellRect(3, false).center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, g->CellRect(3, false).center());
    QCOMPARE(int(w->Document().Document().GetSelCount()), 4);
    QCOMPARE(w->Label(6)->text(), QString::number(0x73736554u));  // "Tess" little-endian
    QCOMPARE(clip->text(), QStringLiteral("user text"));
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clip->text(), QStringLiteral("54657373"));
    QVERIFY(!w->Modified());

    // Paste at the caret inserts; Ctrl+X cuts the selection.
    clip->setText(QStringLiteral("de ad-be:ef 1"));
    ClickByte(w, 1, false);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(w->Modified());
    QCOMPARE(w->Document().Document().BufferFromFile(0, 6),
             (Bytes{'T', 0xDE, 0xAD, 0xBE, 0xEF, 'e'}));
    w->Document().Document().SetSelStart(1);
    w->Document().Document().SetSelEnd(2);
    QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clip->text(), QStringLiteral("DEAD"));
    QCOMPARE(w->Document().Document().BufferFromFile(0, 4), (Bytes{'T', 0xBE, 0xEF, 'e'}));
    // Ctrl+A selects everything.
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->Document().Document().GetSelCount(), PlainBytes().size() + 2);

    p.prompt.Answers = {MsgResult::No};
    QVERIFY(w->CloseWindow());
    QCOMPARE(node->Data().Data, PlainBytes());
  }

  void layoutFromTheSettingsIsClampedAndKept() {
    Program p("[Tessera]\r\nBytesPerLine=0\r\nColumnWidth=200\r\nHexEditorWidth=600\r\n");
    TTreeNode* node = p.Node("PLAIN.da0");
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    QCOMPARE(w->Document().Document().BytesPerLine(), 16);
    QCOMPARE(w->Document().Document().BytesPerColumn(), 4);
    QVERIFY(w->findChild<QAction*>(QStringLiteral("N161"))->isChecked());
    QVERIFY(w->findChild<QAction*>(QStringLiteral("N4bytes1"))->isChecked());
    // A width of 600 is below the least the window takes: it keeps its design width.
    QCOMPARE(w->SubWindow()->width(), kHexWindowWidth);
    // Rows of 16 bytes: byte 16 starts the second row.
    QCOMPARE(
        w->HexEditor1()->CellRect(16, false).y(),
        w->HexEditor1()->CellRect(0, false).y() + w->HexEditor1()->CellRect(0, false).height());

    w->findChild<QAction*>(QStringLiteral("N201"))->trigger();
    w->findChild<QAction*>(QStringLiteral("N2bytes1"))->trigger();
    QVERIFY(w->findChild<QAction*>(QStringLiteral("N201"))->isChecked());
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("N161"))->isChecked());
    QCOMPARE(w->HexEditor1()->CellRect(19, false).y(), w->HexEditor1()->CellRect(0, false).y());
    // A smaller sub-window than the least is refused.
    w->SubWindow()->resize(400, 300);
    QVERIFY(w->SubWindow()->width() >= kHexWindowMinWidth);
    w->SubWindow()->resize(700, 500);
    QVERIFY(w->CloseWindow());
    WAIT_FOR(p.form->EditorOf(node) == nullptr, "the window to close");
    QCOMPARE(p.app.BytesPerLine, 20);
    QCOMPARE(p.app.ColumnWidth, 2);
    QCOMPARE(p.app.HexEditorWidth, 700);

    // The next hex window opens with them.
    TForm7* next = p.OpenHex(p.Node("TEXT.mp0"), false);
    QVERIFY2(next != nullptr, "the second hex window did not show");
    QCOMPARE(next->Document().Document().BytesPerLine(), 20);
    QCOMPARE(next->SubWindow()->width(), 700);
  }

  void anEmptiedFileIsNotSaved() {
    Program p;
    TTreeNode* node = p.Node("PLAIN.da0");
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    w->findChild<QAction*>(QStringLiteral("Seleccionartodo1"))->trigger();
    w->findChild<QAction*>(QStringLiteral("Eliminar1"))->trigger();
    QCOMPARE(int(w->Document().Document().GetDataSize()), 0);
    QTest::mouseClick(w->Button(1), Qt::LeftButton);
    QCOMPARE(int(p.prompt.Messages.size()), 1);
    QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(p.prompt.Messages[0].Text, std::string(kHexTextEmptyFile));
    QCOMPARE(p.form->EditorOf(node), static_cast<TEditorWindow*>(w));
    QCOMPARE(node->Data().Data, PlainBytes());
    QVERIFY(!p.app.FirmwareModified);
    p.prompt.Answers = {MsgResult::No};
    QVERIFY(w->CloseWindow());
  }

  // A file of 16 MB: the window opens on it, goes to its end and back, and takes a paste at its
  // first byte; the grid reads only the rows it shows.
  void aLargeFile() {
    Program p;
    TTreeNode* dir = p.Node("DATA");
    Bytes big(16 * 1024 * 1024);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    TTreeNode* node = AddNode(big.data(), static_cast<int32_t>(big.size()), "BIG.da0", dir,
                              p.form->Tree(), NodeKind::File);
    TForm7* w = p.OpenHex(node, false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    THexGrid* g = w->HexEditor1();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->Label(2)->text(), QStringLiteral("01000000"));
    QCOMPARE(g->FirstVisibleRow() + size_t(g->VisibleRows()), big.size() / 16 + 1);
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(g->FirstVisibleRow(), size_t{0});
    QApplication::clipboard()->setText(QStringLiteral("CAFE"));
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->Label(2)->text(), QStringLiteral("00000002"));
    const HexDocument& d = w->Document().Document();
    QCOMPARE(d.GetDataSize(), big.size() + 2);
    QCOMPARE(d.BufferFromFile(0, 3), (Bytes{0xCA, 0xFE, big[0]}));
    QCOMPARE(d.At(d.GetDataSize() - 1), big.back());
    p.prompt.Answers = {MsgResult::No};
    QVERIFY(w->CloseWindow());
  }

  void picture() {
    Program p;
    TForm7* w = p.OpenHex(p.Node("PLAIN.da0"), false);
    QVERIFY2(w != nullptr, "the hex window did not show");
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    w->Document().Document().SetSelStart(18);
    w->Document().Document().SetSelEnd(20);
    w->HexEditor1()->Refresh();
    w->etiq();
    const QImage shot = w->SubWindow()->grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("hexeditor.png"));
    QVERIFY(shot.save(path));
    qInfo("hex window drawn into %s", qPrintable(path));
    // Digits, characters, the selection and the buttons give a drawing of many colours.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) colours.insert(shot.pixel(x, y));
    }
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    QCOMPARE(w->Label(4)->text(), QStringLiteral("4276803"));  // "ABC"
  }
};

QTEST_MAIN(HexWindowTest)
#include "hexwindow_test.moc"
