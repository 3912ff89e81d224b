// The editor window pattern inside the main window, with a small editor of its own: OK, Cancelar,
// the close box and the main window's closing, each with the question and its answers, and an
// error in a save that ends the command with a message box.

#include "editors/windows/editorwindow.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"

using namespace tessera;

namespace {

// A document whose save writes the number of saves into the node; it can be told to fail.
class ByteDocument : public EditorDocument {
 public:
  using EditorDocument::EditorDocument;
  bool FailSave = false;
  int saves = 0;

 protected:
  void SaveToNode() override {
    if (FailSave) throw std::runtime_error("Range check error");
    ++saves;
    const uint8_t b[1] = {static_cast<uint8_t>(0xB0 + saves)};
    SetNodeBytes(nodoAbierto, b, 1);
  }
};

class ByteEditor : public TEditorWindow {
 public:
  ByteEditor(EditorContext& context, TTreeNode* node)
      : TEditorWindow(std::make_unique<ByteDocument>(context, EditorKind::Palette, *node)) {
    ok = new QPushButton(QStringLiteral("OK"), this);
    cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->move(0, 40);
    connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
    SetFixedFrame(true);
    setFixedSize(200, 80);
  }
  ByteDocument& Doc() const { return *static_cast<ByteDocument*>(Document()); }
  void CambiaIdioma() override {
    ++captions;
    SetCaption(EditorCaption(Document()->App().Messages[34], " ", *nodoAbierto));
  }
  QPushButton* ok;
  QPushButton* cancel;
  int captions = 0;
};

struct Program {
  Program() : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);
    TNodeTree& t = form->Tree();
    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, t);
    TTreeNode* d = AddNode(nullptr, 0, "basic", root, t);
    const uint8_t b[1] = {0x11};
    file = AddNode(b, 1, "PAL.lu0", d, t);
    form->SetEditorOpener(EditorKind::Palette,
                          [this](TTreeNode* node, bool) { return new ByteEditor(*form, node); });
    form->show();
  }
  ~Program() { app.FirmwareModified = false; }

  ByteEditor* Open() {
    form->AbreHijo(file);
    const std::vector<TEditorWindow*> open = form->EditorWindows();
    return open.empty() ? nullptr : static_cast<ByteEditor*>(open.back());
  }
  bool Closed() const { return form->EditorWindows().empty(); }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
  TTreeNode* file = nullptr;
};

}  // namespace

class EditorWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showingSetsTheCaptionInTheSubWindow() {
    Program p;
    ByteEditor* e = p.Open();
    QVERIFY(e != nullptr);
    QVERIFY(e->captions >= 1);
    QCOMPARE(e->SubWindow()->windowTitle(), QStringLiteral("Paleta de colores - basic:PAL.lu0"));
    // A fixed frame: no maximise box.
    QVERIFY(!(e->SubWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(e->SubWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
  }

  void okSavesAndCloses() {
    Program p;
    ByteEditor* e = p.Open();
    QVERIFY(e != nullptr);
    QTest::mouseClick(e->ok, Qt::LeftButton);
    QVERIFY(p.Closed());
    QCOMPARE(p.file->Data().Data[0], uint8_t{0xB1});
    QVERIFY(p.app.FirmwareModified);
    QVERIFY(p.prompt.Messages.empty());
  }

  void cancelAsksOnlyWithEdits_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("firstByte");
    QTest::newRow("untouched") << false << int(MsgResult::Cancel) << true << 0x11;
    QTest::newRow("yes") << true << int(MsgResult::Yes) << true << 0xB1;
    QTest::newRow("no") << true << int(MsgResult::No) << true << 0x11;
    QTest::newRow("cancel") << true << int(MsgResult::Cancel) << false << 0x11;
  }

  void cancelAsksOnlyWithEdits() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, firstByte);
    Program p;
    ByteEditor* e = p.Open();
    QVERIFY(e != nullptr);
    e->Doc().Modified = edited;
    p.prompt.Answers = {static_cast<MsgResult>(answer)};
    QTest::mouseClick(e->cancel, Qt::LeftButton);
    QCOMPARE(p.Closed(), closes);
    QCOMPARE(p.prompt.Messages.size(), size_t{edited ? 1u : 0u});
    QCOMPARE(int(p.file->Data().Data[0]), firstByte);
    QCOMPARE(p.app.FirmwareModified, firstByte != 0x11);
    if (!closes) {
      // Still open with its edits; the close box asks again.
      QVERIFY(e->Modified());
      p.prompt.Answers = {MsgResult::No};
      QVERIFY(e->SubWindow()->close());
      QVERIFY(p.Closed());
      QCOMPARE(p.prompt.Messages.size(), size_t{2});
    }
  }

  void closingTheMainWindowAsksTheEditorsFirst() {
    Program p;
    ByteEditor* e = p.Open();
    QVERIFY(e != nullptr);
    e->Doc().Modified = true;
    // Cancel in the editor's question keeps the program open, and asks nothing more.
    p.prompt.Answers = {MsgResult::Cancel};
    QVERIFY(!p.form->close());
    QCOMPARE(p.prompt.Messages.size(), size_t{1});
    QCOMPARE(p.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QVERIFY(!p.Closed());
    // Yes saves into the node; then the modified image asks its own question (the tree is freed
    // once the program has closed, so the node is read while that question shows).
    int byteAtImageQuestion = -1;
    p.prompt.OnMessage = [&](const ScriptedPrompt::Shown& m) {
      if (m.Text == "\xBF Guardar los cambios antes de salir ?") {
        byteAtImageQuestion = p.file->Data().Data[0];
      }
    };
    p.prompt.Answers = {MsgResult::Yes, MsgResult::No};
    QVERIFY(p.form->close());
    QCOMPARE(p.prompt.Messages.size(), size_t{3});
    QCOMPARE(byteAtImageQuestion, 0xB1);
  }

  void aFailedSaveKeepsTheWindowAndItsEdits() {
    Program p;
    ByteEditor* e = p.Open();
    QVERIFY(e != nullptr);
    e->Doc().Modified = true;
    e->Doc().FailSave = true;
    QTest::mouseClick(e->ok, Qt::LeftButton);
    QCOMPARE(p.prompt.Messages.size(), size_t{1});
    QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(p.prompt.Messages[0].Text, std::string("Range check error"));
    QVERIFY(!p.Closed());
    QVERIFY(e->Modified());
    QVERIFY(!p.app.FirmwareModified);
    // The close question's Yes fails the same way and keeps the window.
    p.prompt.Answers = {MsgResult::Yes};
    QVERIFY(!e->SubWindow()->close());
    QVERIFY(!p.Closed());
    e->Doc().FailSave = false;
    p.prompt.Answers = {MsgResult::No};
    QVERIFY(e->SubWindow()->close());
  }
};

QTEST_MAIN(EditorWindowTest)
#include "editorwindow_test.moc"
