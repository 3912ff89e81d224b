#pragma once

// The program with an image open whose directory APPS holds the text-bearing resources: two
// string lists (short and long lengths), a class, an application, two scripts and a palette, and
// a receiver font for the virtual keyboard. Files are laid by the fixture builders from the file
// layouts; the tests read the nodes' bytes back through the test model of the decoder.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fontfixture.h"
#include "fixtures/pack_reference.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "fixtures/treesearch.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/treemodel.h"

namespace tessera::testing {

// Waits for a state; fails at once, saying what it waited for, when it does not come.
#define TEXT_WAIT_FOR(condition, what)                                        \
  do {                                                                        \
    if (!QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) \
      QFAIL("timed out waiting for " what);                                   \
  } while (false)

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// What the files of the image hold.
inline Strings MenuStrings() { return {"Hola", "uno\r\ndos\n", "tres"}; }
inline Strings LongStrings() { return {"largo", "corto"}; }
inline ClassSpec PlayerClass() {
  ClassSpec s;
  s.ClassName = "PLAYER";
  s.Vars = {{.Name = "LIVES", .Type = 2, .Len1 = 3},
            {.Name = "NAME", .Type = 0, .Len1 = 300, .Len2 = 1},
            {.Name = "SCORE", .Type = 3, .Len1 = 5, .Len2 = 2}};
  return s;
}
inline Bytes MainApplication() {
  return ApplicationFile("intro", "OUTRO", "pal", {"VARS"}, {"uno", "dos"});
}

class TextImage {
 public:
  static constexpr int kType = 3;  // Pioneer BCT-16xx

  TextImage() : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    // The opcodes of the translator's tests serve as the program's table.
    QFile::copy(QStringLiteral(TESSERA_SOURCE_DIR "/tests/resources/scripts/opcodes.ini"),
                dir.path() + QStringLiteral("/INIs/asm_inst.ini"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    for (int t = 0; t < kVariableTypeCount; ++t) {
      app.VariableTypes[static_cast<size_t>(t)].Name = "tipo" + std::to_string(t);
    }
    form = std::make_unique<TMainForm>(app);

    const auto packed = [](const Bytes& raw) { return LiteralPack(raw); };
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x120000;
    o.Directories = {
        {"APPS",
         {{"MENU.mpg", packed(StringListFile(MenuStrings(), false))},
          {"LONG.mpz", packed(StringListFile(LongStrings(), true))},
          {"VARS.cla", packed(ClassFile(PlayerClass()))},
          {"MAIN.app", packed(MainApplication())},
          {"intro.cpi", packed(ScriptFile("INTRO", {"PLAYER"}, IntroCode()))},
          {"menu.cpz", packed(ScriptFile("MENU", {}, Bytes{0x00, 0x00}))},
          {"pal.lut", packed(Bytes(64, 1))},
          {"LOST.cpi", packed(ScriptFile("LOST", {"NOWHERE"}, Bytes{0x00, 0x00}))}},
         false},
    };
    o.SpareSlots = 2;
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    FontImageSpec fonts;
    fonts.BaseAddress = image.BaseAddress;
    fonts.FileSize = image.FileSize;
    fonts.Start = (image.AddrTable + 4 * image.DirCount + 64) / 4 * 4;
    Font = MakeFont("fudemi", 18, 14, 5, 9, true);
    fonts.Fonts = {Font};
    const BuiltImage built = LayFontsInto(image.Bytes, fonts);
    const QString path = dir.path() + QStringLiteral("/BCT16.BIN");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(built.Bytes.data()), image.FileSize);
    f.close();

    form->show();
    prompt.OpenAnswers.push_back({true, path.toStdString(), kType, {}});
    form->Action(Command::Open)->trigger();
    prompt.Messages.clear();
    form->TreeView()->expandAll();
    // Fields are left as the focus moves, which needs the window to take the input.
    form->activateWindow();
    active_ = QTest::qWaitForWindowActive(form.get());
  }
  ~TextImage() { app.FirmwareModified = false; }

  // Code of the script intro, over the opcodes of the translator's tests: an assignment, an if
  // block around an increment, a print and the end.
  static Bytes IntroCode() {
    constexpr uint16_t kAssign = 0x11, kLess = 0x0A, kIfNot = 0x13, kPrint = 0x65, kEnd = 0x00;
    testing::ScriptCode c;
    c.PushVar(0, 0).PushInt(3).Op(kAssign);
    c.PushVar(0, 1).PushInt(5).Op(kLess);
    c.Jump(kIfNot, 1);
    c.Increment(0, 2);
    c.PushInt(5).Op(kPrint);
    c.Op(kEnd);
    return c.bytes();
  }

  // The image is open and the window takes the input.
  bool Loaded() const {
    return active_ && form->CurrentFirmware() != nullptr && form->CurrentFirmware()->Loaded;
  }
  TTreeNode* Node(const std::string& name) const { return NodeNamed(form->Tree(), name); }
  Bytes Unpacked(const std::string& name) const {
    return ReferenceUnpackData(Node(name)->Data().Data, 1 << 20).Data;
  }
  // A click and a double-click on the node in the tree, as the user opens a file; the editor
  // that shows the node afterwards, or null.
  template <class Editor>
  Editor* DoubleClick(const std::string& name) {
    QTreeView* view = form->TreeView();
    const QModelIndex at = static_cast<TreeModel*>(view->model())->IndexOf(Node(name));
    view->scrollTo(at);
    const QPoint p = view->visualRect(at).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    return qobject_cast<Editor*>(form->EditorOf(Node(name)));
  }
  bool Closed(const std::string& name) const { return form->EditorOf(Node(name)) == nullptr; }
  // The close box of an editor's sub-window.
  static bool CloseBox(QWidget* editor) {
    auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    return sub != nullptr && sub->close();
  }

  // A picture of a window beside the test program.
  static bool SavePicture(QWidget* window, const QString& name) {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures/");
    QDir().mkpath(path);
    return window->grab().toImage().save(path + name);
  }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
  FontSpec Font;

 private:
  bool active_ = false;
};

}  // namespace tessera::testing
