// The main window on the offscreen platform, every question answered by a script: its commands,
// menus and texts, the language menu and the options, the editor dispatch and the window menu,
// and the questions of opening and closing.

#include "shell/windows/mainform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <stdexcept>

#include "editors/windows/editorwindow.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/qttext.h"
#include "shell/windows/toolkittranslation.h"

using namespace tessera;

namespace {

// An editor that records what the main window tells it, and may refuse to close.
class StandInEditor : public TEditorWindow {
 public:
  StandInEditor(EditorKind kind, TTreeNode* node, std::vector<std::string>* log)
      : TEditorWindow(kind, node), log_(log) {
    setWindowTitle(QString::fromStdString(node->Text()));
  }
  void CambiaIdioma() override { Log("language"); }
  void Redibuja(const std::string& key) override { Log("palette " + key); }
  void RedibujaImagen(const std::string& key) override { Log("image " + key); }
  void RedibujaIcono(const std::string& key) override { Log("icon " + key); }
  bool RefuseClose = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (RefuseClose) {
      event->ignore();
    } else {
      event->accept();
    }
  }

 private:
  void Log(const std::string& what) { log_->push_back(nodoAbierto->Text() + ": " + what); }
  std::vector<std::string>* log_;
};

// A program directory of its own with the given settings and language files.
// Files put into the program's INIs folder before it starts: name and bytes.
using IniFiles = std::vector<std::pair<QString, QByteArray>>;

struct Program {
  explicit Program(const IniFiles& iniFiles = {}) : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    for (const auto& [name, bytes] : iniFiles) {
      QFile f(dir.path() + QStringLiteral("/INIs/") + name);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
    }
    StartConfiguration(app, dir.path().toStdString() + "/");
    // Start-up reports the tables this directory lacks; the tests look at what comes after.
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);
  }
  ~Program() {
    // Nothing may ask anything any more.
    app.FirmwareModified = false;
  }

  QAction* Item(const char* name) const {
    return form->findChild<QAction*>(QString::fromLatin1(name));
  }
  QMenu* Menu(const char* name) const { return form->findChild<QMenu*>(QString::fromLatin1(name)); }
  QString Caption(Command c) const { return form->Action(c)->text(); }
  QString Hint(Command c) const { return form->Action(c)->statusTip(); }
  bool Enabled(Command c) const { return form->Action(c)->isEnabled(); }

  // An image tree of the form's own: root, two directories and some files.
  void BuildImageTree() {
    TNodeTree& t = form->Tree();
    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, t);
    TTreeNode* a = AddNode(nullptr, 0, "MENUS", root, t);
    const uint8_t b[4] = {1, 2, 3, 4};
    AddNode(b, 4, "MENU.pa0", a, t);
    AddNode(b, 4, "LOGO.IM0", a, t);
    AddNode(b, 4, "DATA.da0", a, t);
    AddNode(b, 4, "PAL.lu0", a, t);
    AddNode(nullptr, 0, "X.LU0", root, t);
  }
  TTreeNode* Node(const std::string& name) const {
    std::vector<TTreeNode*> stack;
    TNodeTree& t = form->Tree();
    for (int i = 0; i < t.TopCount(); ++i) stack.push_back(t.Top(i));
    while (!stack.empty()) {
      TTreeNode* n = stack.back();
      stack.pop_back();
      if (n->Text() == name) return n;
      for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Child(i));
    }
    return nullptr;
  }
  // Every editor kind opens a stand-in.
  void RegisterStandIns() {
    for (int k = 0; k < kEditorKindCount; ++k) {
      const auto kind = static_cast<EditorKind>(k);
      form->SetEditorOpener(kind, [this, kind](TTreeNode* node, bool) {
        ++opened;
        return new StandInEditor(kind, node, &log);
      });
    }
  }
  std::vector<StandInEditor*> Editors() const {
    std::vector<StandInEditor*> out;
    for (TEditorWindow* e : form->EditorWindows()) out.push_back(static_cast<StandInEditor*>(e));
    return out;
  }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> log;
  int opened = 0;
};

QByteArray English() {
  return QByteArray(
      "[English]\r\n"
      "Translation50=&File\r\n"
      "Translation51=&Open...\r\n"
      "Translation78=Open a firmware or a patch\r\n"
      "Translation81=Delete the selected node\r\n"
      "Translation320=Find...\r\n"
      "Translation322=Information\r\n"
      "Translation388=Compare firmwares...\r\n"
      "Translation70=&Use external files\r\n");
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void toolBarAndMenus() {
    Program p;
    TMainForm& f = *p.form;
    QVERIFY(f.windowState() & Qt::WindowMaximized);
    QCOMPARE(f.windowTitle(), QStringLiteral("Tessera v2.64"));

    // The tool bar from left to right, "|" for a separator.
    auto* bar = f.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(bar != nullptr);
    QStringList buttons;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) {
        buttons << QStringLiteral("|");
        continue;
      }
      QWidget* w = bar->widgetForAction(a);
      buttons << w->objectName();
      // The button runs the very action of the menu item.
      QCOMPARE(static_cast<QToolButton*>(w)->defaultAction(), a);
    }
    QCOMPARE(buttons.join(QLatin1Char(' ')),
             QStringLiteral("ToolButton1 ToolButton2 | ToolButton8 | ToolButton7 | ToolButton11 "
                            "ToolButton12 | ToolButton4 ToolButton5 | ToolButton10 ToolButton29 "
                            "ToolButton30 | ToolButton16 ToolButton17 | ToolButton19 ToolButton20 "
                            "| ToolButton22 | ToolButton24 | ToolButton26 | ToolButton28"));

    const auto items = [](QMenu* m) {
      QStringList names;
      for (QAction* a : m->actions()) {
        names << (a->isSeparator()       ? QStringLiteral("|")
                  : a->menu() != nullptr ? a->menu()->objectName()
                                         : a->objectName());
      }
      return names.join(QLatin1Char(' '));
    };
    QStringList menus;
    for (QAction* a : f.menuBar()->actions()) menus << a->menu()->objectName() + "=" + a->text();
    QCOMPARE(menus, (QStringList{"File1=&Archivo", QString::fromUtf8("Edicin1=&Edición"),
                                 QString::fromUtf8("Configuracin1=&Configuración"),
                                 "Ventana1=&Ventana", "Help1=A&yuda"}));
    QCOMPARE(items(p.Menu("File1")), QStringLiteral("FileOpenItem FileSaveAsItem | FileExitItem"));
    QCOMPARE(items(p.Menu("Edicin1")),
             QStringLiteral("Borrarnodo1 Nuevodirectorio1 | Extraercondescompresion1 "
                            "Insertarconcompresin1 | Extraersindescompresion1 "
                            "Insertarsincompresin1 | Editordetiposdeletra1 | "
                            "EditorHexadecimaltrasdescompresin1 EditorHexadecimalsindescompresion1 "
                            "| Importarordendearchivos1 Exportarordendearchivos1 | Informacin1 | "
                            "Buscar1 | Extraertodoelcdigo1 | Compararfirmwares1"));
    QCOMPARE(items(p.Menu("Configuracin1")),
             QStringLiteral("iposdeletra1 Limitarpanelescon183elementos1 "
                            "Cambiaraminusculascuandoseimportanarchivos1 "
                            "Abrirresultadosdebusqueda1 Comprimirinsertandoarchivosdesdetslozub1 "
                            "Elementosconposicionesrelativasapaneldefondo1 | Idioma1"));
    QCOMPARE(items(p.Menu("iposdeletra1")),
             QStringLiteral("abladelongitudesalprincipio1 Usararchivosexternos1"));
    QCOMPARE(items(p.Menu("Idioma1")), QStringLiteral("N11 N21 N31 N41 N51 N61 N71 N81 N91"));
    QVERIFY(
        items(p.Menu("Ventana1"))
            .startsWith(QStringLiteral("Cascada1 Minimizartodas1 Restaurartodas1 Cerrartodas1")));
    QCOMPARE(items(p.Menu("Help1")), QStringLiteral("HelpAboutItem"));

    // Built-in captions and hints, including the copied ones.
    QCOMPARE(p.Caption(Command::Open), QStringLiteral("&Abrir..."));
    QCOMPARE(p.Hint(Command::Open), QStringLiteral("Abrir un archivo de firmware o un parche"));
    QCOMPARE(p.Caption(Command::Information), QString::fromUtf8("Información"));
    QCOMPARE(p.Hint(Command::Search), QStringLiteral("Buscar..."));
    QCOMPARE(p.Caption(Command::ExtractAllCode), QString::fromUtf8("Extraer todo el código..."));
    QCOMPARE(p.Hint(Command::ImportFontList), QStringLiteral("Inserta lista de tipos de letra..."));
    QCOMPARE(p.Item("Usararchivosexternos1")->statusTip(),
             QStringLiteral("Usar archivos externos en lugar de los tipos de letra internos del "
                            "firmware"));
    QCOMPARE(p.Item("Cascada1")->text(), QStringLiteral("&Cascada"));

    // At start only these may be used.
    for (const CommandComponents& c : CommandTable()) {
      const bool on = c.Id == Command::Open || c.Id == Command::Exit || c.Id == Command::About ||
                      c.Id == Command::CompareFirmwares;
      QVERIFY2(p.Enabled(c.Id) == on, c.MenuItem != nullptr ? c.MenuItem : c.ToolButton);
    }
  }

  void hintUnderTheMouseInTheStatusBar() {
    Program p;
    p.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    auto* button = p.form->findChild<QToolButton*>(QStringLiteral("ToolButton1"));
    QVERIFY(button != nullptr);
    QTest::mouseMove(button);
    QTRY_COMPARE(p.form->statusBar()->currentMessage(),
                 QStringLiteral("Abrir un archivo de firmware o un parche"));
  }

  void languageSwitch() {
    Program p(IniFiles{{"Tessera.ini",
                        "[Tessera]\r\nLanguage1=Espanol\r\nLanguage2=English\r\n"
                        "LanguageUsed=1\r\n"},
                       {"Espanol.ini", "[Espanol]\r\n"},
                       {"English.ini", English()}});
    p.RegisterStandIns();
    p.BuildImageTree();
    p.form->AbreHijo(p.Node("MENU.pa0"));
    p.form->AbreHijo(p.Node("PAL.lu0"));
    QCOMPARE(p.Item("N11")->text(), QStringLiteral("&1 - Espanol"));
    QVERIFY(p.Item("N11")->isChecked());
    QVERIFY(!p.Item("N31")->isEnabled());
    QCOMPARE(p.Item("N31")->text(), QStringLiteral("3 -"));

    p.Item("N21")->trigger();
    QVERIFY(p.Item("N21")->isChecked());
    QVERIFY(!p.Item("N11")->isChecked());
    QCOMPARE(p.Menu("File1")->title(), QStringLiteral("&File"));
    QCOMPARE(p.Caption(Command::Open), QStringLiteral("&Open..."));
    QCOMPARE(p.Hint(Command::Open), QStringLiteral("Open a firmware or a patch"));
    QCOMPARE(p.form->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->toolTip(),
             QStringLiteral("Open a firmware or a patch"));
    QCOMPARE(p.Hint(Command::DeleteNode), QStringLiteral("Delete the selected node"));
    QCOMPARE(p.Caption(Command::Information), QStringLiteral("Information"));
    QCOMPARE(p.Hint(Command::Information), QStringLiteral("Information"));
    QCOMPARE(p.Hint(Command::Search), QStringLiteral("Find..."));
    QCOMPARE(p.Caption(Command::CompareFirmwares), QStringLiteral("Compare firmwares..."));
    QCOMPARE(p.Item("Usararchivosexternos1")->text(), QStringLiteral("&Use external files"));
    // What the language lacks is the built-in text; this caption no language changes.
    QCOMPARE(p.Caption(Command::Save), QStringLiteral("&Guardar como..."));
    QCOMPARE(p.Item("Elementosconposicionesrelativasapaneldefondo1")->text(),
             QStringLiteral("Elementos con posiciones relativas a panel de fondo"));
    // Every open editor took the new texts, first to last.
    QCOMPARE(p.log, (std::vector<std::string>{"MENU.pa0: language", "PAL.lu0: language"}));

    // Back: nothing of the other language stays.
    p.Item("N11")->trigger();
    QCOMPARE(p.Caption(Command::Open), QStringLiteral("&Abrir..."));
    QCOMPARE(p.Hint(Command::DeleteNode), QStringLiteral("Borrar el nodo seleccionado"));
    QCOMPARE(p.Caption(Command::Information), QString::fromUtf8("Información"));

    // A click on the checked item unchecks it and loads the first language.
    p.Item("N11")->trigger();
    QVERIFY(!p.Item("N11")->isChecked());
    QVERIFY(!p.Item("N21")->isChecked());
    QCOMPARE(p.Caption(Command::Open), QStringLiteral("&Abrir..."));
  }

  // Qt's own texts take the language of start-up and follow each switch: English where the
  // language is English, the built-in Spanish for any language Qt has no catalogue for.
  void toolkitTextsFollowTheLanguage() {
    const IniFiles languages = {{"English.ini", English()},
                                {"Espanol.ini", "[Espanol]\r\n"},
                                {"Klingon.ini", "[Klingon]\r\n"}};
    const QByteArray settings =
        "[Tessera]\r\nLanguage1=English\r\nLanguage2=Espanol\r\n"
        "Language3=Klingon\r\n";
    // What Qt writes on a Yes button now.
    const auto yes = [] {
      QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes);
      return box.button(QMessageBox::Yes)->text();
    };
    const QString english = QStringLiteral("&Yes");
    const QString spanish = QString::fromUtf8("&Sí");
    {
      ToolkitTranslation toolkit;
      QVERIFY(toolkit.Use("es"));
      IniFiles files = languages;
      files.push_back({"Tessera.ini", settings + "LanguageUsed=1\r\n"});
      Program p(files);
      p.form->SetToolkitTranslation(&toolkit);
      QCOMPARE(yes(), english);
    }
    ToolkitTranslation toolkit;
    IniFiles files = languages;
    // No item checked: the built-in texts, although item 1 is English.
    files.push_back({"Tessera.ini", settings + "LanguageUsed=0\r\n"});
    Program p(files);
    p.form->SetToolkitTranslation(&toolkit);
    QCOMPARE(yes(), spanish);
    struct Step {
      const char* Item;
      QString Yes;
    };
    // The second click on item 1 unchecks it, which loads language 1 all the same.
    const Step steps[] = {{"N11", english}, {"N31", spanish}, {"N11", english},
                          {"N11", english}, {"N21", spanish}, {"N11", english}};
    for (const Step& step : steps) {
      p.Item(step.Item)->trigger();
      QCOMPARE(yes(), step.Yes);
    }
  }

  void optionsFollowTheState() {
    Program p;
    struct Case {
      const char* item;
      bool AppState::*check;
      bool atStart;
    };
    const Case cases[] = {
        {"abladelongitudesalprincipio1", &AppState::abladelongitudesalprincipio1, true},
        {"Usararchivosexternos1", &AppState::Usararchivosexternos1, false},
        {"Limitarpanelescon183elementos1", &AppState::Limitarpanelescon183elementos1, false},
        {"Cambiaraminusculascuandoseimportanarchivos1",
         &AppState::Cambiaraminusculascuandoseimportanarchivos1, false},
        {"Abrirresultadosdebusqueda1", &AppState::Abrirresultadosdebusqueda1, false},
        {"Comprimirinsertandoarchivosdesdetslozub1",
         &AppState::Comprimirinsertandoarchivosdesdetslozub1, false},
        {"Elementosconposicionesrelativasapaneldefondo1",
         &AppState::Elementosconposicionesrelativasapaneldefondo1, true},
    };
    for (const Case& c : cases) {
      QAction* item = p.Item(c.item);
      QVERIFY2(item->isCheckable(), c.item);
      QCOMPARE(item->isChecked(), c.atStart);
      item->trigger();
      QCOMPARE(p.app.*c.check, !c.atStart);
      item->trigger();
      QCOMPARE(p.app.*c.check, c.atStart);
    }
    QVERIFY(p.app.RelativePositions);
    p.Item("Elementosconposicionesrelativasapaneldefondo1")->trigger();
    QVERIFY(!p.app.RelativePositions);
  }

  void editorDispatch() {
    Program p;
    p.RegisterStandIns();
    p.BuildImageTree();
    TMainForm& f = *p.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.TreeView()->expandAll();

    // A double-click in the tree opens the kind's editor; a second one brings it forward.
    const QModelIndex menu = f.TreeView()->model()->index(
        0, 0, f.TreeView()->model()->index(0, 0, f.TreeView()->model()->index(0, 0)));
    QCOMPARE(menu.data().toString(), QStringLiteral("MENU.pa0"));
    const QPoint at = f.TreeView()->visualRect(menu).center();
    QTest::mouseClick(f.TreeView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.TreeView()->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(p.opened, 1);
    QCOMPARE(p.Editors().size(), size_t{1});
    QCOMPARE(p.Editors()[0]->Kind(), EditorKind::Panel);
    f.AbreHijo(p.Node("MENU.pa0"));
    QCOMPARE(p.opened, 1);

    f.AbreHijo(p.Node("LOGO.IM0"));
    QCOMPARE(p.Editors().back()->Kind(), EditorKind::Image);
    QCOMPARE(f.ClientArea()->activeSubWindow()->widget(), p.Editors().back());
    // Back to the panel editor, which comes to the front.
    f.AbreHijo(p.Node("MENU.pa0"));
    QCOMPARE(f.ClientArea()->activeSubWindow()->widget(), p.Editors().front());
    // Nothing opens for other kinds, for directories named like resources, or without a node.
    f.AbreHijo(p.Node("DATA.da0"));
    f.AbreHijo(p.Node("X.LU0"));
    f.AbreHijo(p.Node("image.bin"));
    f.AbreHijo(nullptr);
    QCOMPARE(p.opened, 2);

    // The hex editor: one window per node, whichever command or kind opened it.
    f.Tree().Selected = p.Node("MENU.pa0");
    f.Action(Command::HexDecompressed)->setEnabled(true);
    f.Action(Command::HexDecompressed)->trigger();
    QCOMPARE(p.opened, 2);
    QCOMPARE(f.ClientArea()->activeSubWindow()->widget(), p.Editors().front());
    f.Tree().Selected = p.Node("DATA.da0");
    f.Action(Command::HexPlain)->setEnabled(true);
    f.Action(Command::HexPlain)->trigger();
    QCOMPARE(p.opened, 3);
    QCOMPARE(p.Editors().back()->Kind(), EditorKind::Hex);
    f.Action(Command::HexDecompressed)->trigger();
    QCOMPARE(p.opened, 3);
    f.AbreHijo(p.Node("DATA.da0"));
    QCOMPARE(p.opened, 3);
    // A directory never reaches the hex editor, whatever the buttons say.
    f.Tree().Selected = p.Node("MENUS");
    f.Action(Command::HexPlain)->trigger();
    QCOMPARE(p.opened, 3);

    // Notices go to the editors that draw with what changed, in the order they were opened.
    p.log.clear();
    f.CambioColorPaleta("MENUS:PAL.lu0");
    f.CambioImagen("MENUS:LOGO.IM0");
    f.CambioIcono("ICONS.ic0");
    QCOMPARE(p.log, (std::vector<std::string>{
                        "MENU.pa0: palette MENUS:PAL.lu0", "LOGO.IM0: palette MENUS:PAL.lu0",
                        "MENU.pa0: image MENUS:LOGO.IM0", "MENU.pa0: icon ICONS.ic0"}));
  }

  void windowMenu() {
    Program p;
    p.RegisterStandIns();
    p.BuildImageTree();
    QMenu* menu = p.Menu("Ventana1");
    const char* const fixed[] = {"Cascada1", "Minimizartodas1", "Restaurartodas1", "Cerrartodas1"};
    Q_EMIT menu->aboutToShow();
    for (const char* name : fixed) QVERIFY2(!p.Item(name)->isEnabled(), name);

    p.form->show();
    p.form->AbreHijo(p.Node("MENU.pa0"));
    p.form->AbreHijo(p.Node("LOGO.IM0"));
    p.form->AbreHijo(p.Node("PAL.lu0"));
    Q_EMIT menu->aboutToShow();
    for (const char* name : fixed) QVERIFY2(p.Item(name)->isEnabled(), name);
    QStringList listed;
    for (QAction* a : menu->actions()) {
      if (a->objectName().isEmpty() && !a->isSeparator()) listed << a->text();
    }
    QCOMPARE(listed, (QStringList{"&1 MENU.pa0", "&2 LOGO.IM0", "&3 PAL.lu0"}));

    QMdiSubWindow* active = p.form->ClientArea()->activeSubWindow();
    p.Item("Minimizartodas1")->trigger();
    for (StandInEditor* e : p.Editors()) QVERIFY(e->parentWidget()->isMinimized());
    QCOMPARE(p.form->ClientArea()->activeSubWindow(), active);
    p.Item("Restaurartodas1")->trigger();
    for (StandInEditor* e : p.Editors()) QVERIFY(!e->parentWidget()->isMinimized());

    // Close all asks every window; one that refuses stays, the others close.
    p.Editors()[1]->RefuseClose = true;
    p.Item("Cerrartodas1")->trigger();
    QCOMPARE(p.Editors().size(), size_t{1});
    QCOMPARE(p.Editors()[0]->nodoAbierto->Text(), std::string("LOGO.IM0"));
    p.Editors()[0]->RefuseClose = false;
    p.Item("Cerrartodas1")->trigger();
    Q_EMIT menu->aboutToShow();
    QVERIFY(!p.Item("Cascada1")->isEnabled());
  }

  void openQuestions() {
    // With unsaved edits Open asks first; only a No (or a save that happened) goes on.
    Program p;
    p.app.FirmwareModified = true;
    p.prompt.Answers = {MsgResult::Cancel};
    p.form->Action(Command::Open)->trigger();
    QCOMPARE(p.prompt.Messages.size(), size_t{1});
    QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Confirmation);
    QCOMPARE(p.prompt.Messages[0].Buttons, MsgButtons::YesNoCancel);
    QCOMPARE(p.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QVERIFY(p.prompt.OpenDialogsShown.empty());
    QVERIFY(p.app.FirmwareModified);

    // No: the dialog comes; cancelling it changes nothing.
    p.prompt.Answers = {MsgResult::No};
    p.form->Action(Command::Open)->trigger();
    QCOMPARE(p.prompt.OpenDialogsShown.size(), size_t{1});
    QVERIFY(p.app.FirmwareModified);
    // The dialog lists every receiver type and preselects the last one opened.
    const FileDialogState& shown = p.prompt.OpenDialogsShown[0];
    QCOMPARE(std::count(shown.Filter.begin(), shown.Filter.end(), '|'), 61);
    QCOMPARE(shown.FilterIndex, 1);

    // Yes with a save that does not happen keeps everything as it was.
    p.prompt.Answers = {MsgResult::Yes};
    p.form->Action(Command::Open)->trigger();
    QCOMPARE(p.prompt.OpenDialogsShown.size(), size_t{1});
    QVERIFY(p.app.FirmwareModified);
  }

  void openEndsBeforeAnythingChangesWhenAnEditorStaysOpen() {
    Program p;
    p.RegisterStandIns();
    p.BuildImageTree();
    p.form->AbreHijo(p.Node("MENU.pa0"));
    p.Editors()[0]->RefuseClose = true;
    p.form->Action(Command::Open)->trigger();
    QVERIFY(p.prompt.OpenDialogsShown.empty());
    QVERIFY(p.Node("MENU.pa0") != nullptr);
    QCOMPARE(p.Editors().size(), size_t{1});
    p.Editors()[0]->RefuseClose = false;
  }

  void closeQuestions_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel") << int(MsgResult::Cancel) << false;
    QTest::newRow("no") << int(MsgResult::No) << true;
    // Nothing is open to save, so the save does not happen: the program stays.
    QTest::newRow("yes, no save") << int(MsgResult::Yes) << false;
  }

  void closeQuestions() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Program p;
    p.form->show();
    p.app.FirmwareModified = true;
    p.prompt.Answers = {static_cast<MsgResult>(answer)};
    QCOMPARE(p.form->close(), closes);
    QCOMPARE(p.prompt.Messages.size(), size_t{1});
    QCOMPARE(p.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios antes de salir ?"));
    // Closing saves nothing by itself; a save that did not happen keeps the edits marked.
    QVERIFY(p.app.FirmwareModified);
  }

  void closeWithoutChangesAsksNothing() {
    Program p(IniFiles{{"Tessera.ini", "[Tessera]\r\nLastFirmwareTypeOpened=7\r\n"}});
    p.form->show();
    QVERIFY(p.form->close());
    QVERIFY(p.prompt.Messages.empty());
    // The settings file that exists is written at the end.
    QFile settings(p.dir.path() + QStringLiteral("/INIs/Tessera.ini"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("LowercaseFiles=0"));
    // And none is made where there was none.
    Program bare;
    bare.form->show();
    QVERIFY(bare.form->close());
    QVERIFY(!QFile::exists(bare.dir.path() + QStringLiteral("/INIs/Tessera.ini")));
  }

  void errorsEndTheCommandOnly() {
    Program p;
    p.BuildImageTree();
    p.form->SetEditorOpener(EditorKind::Panel, [](TTreeNode*, bool) -> TEditorWindow* {
      throw std::runtime_error("Range check error");
    });
    p.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    p.form->TreeView()->expandAll();
    const QModelIndex root = p.form->TreeView()->model()->index(0, 0);
    const QModelIndex menu =
        p.form->TreeView()->model()->index(0, 0, p.form->TreeView()->model()->index(0, 0, root));
    const QPoint at = p.form->TreeView()->visualRect(menu).center();
    QTest::mouseClick(p.form->TreeView()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(p.form->TreeView()->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(p.prompt.Messages.size(), size_t{1});
    QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(p.prompt.Messages[0].Text, std::string("Range check error"));
    QVERIFY(p.form->isVisible());
  }
};

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
