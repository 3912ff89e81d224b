// The search window over the main window with an image open: its texts, Enter and OK, the hits
// becoming the tree's selection, the message when nothing more is found, the option that opens
// each hit in its editor, and a picture of the window.

#include "shell/windows/searchwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

#include "editors/windows/editorwindow.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "gui/shellwindowfixture.h"
#include "shell/windows/qttext.h"
#include "shell/windows/treemodel.h"

using namespace tessera;

namespace {

std::vector<uint8_t> Packed(const std::string& text) {
  const std::vector<uint8_t> raw(text.begin(), text.end());
  return testing::ReferencePackData(raw, 7);
}

std::vector<uint8_t> PaletteBytes() {
  std::vector<testing::PaletteColour> colours(16);
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<uint8_t>(16 * i), 0, static_cast<uint8_t>(255 - 16 * i), 1};
  }
  return testing::LiteralPack(testing::PaletteFile(colours));
}

struct Searching : testing::ShellWindowFixture {
  Searching() {
    const std::string image = WriteImage("BCT14.RCU", 1,
                                         {{"MENUS",
                                           {{"LOGO.im0", Packed("rows of a picture")},
                                            {"COLOURS.lu0", PaletteBytes()},
                                            {"MAIN.pa0", Packed("the Logo panel")}},
                                           false},
                                          {"LOGOS", {{"TEXT.mp0", Packed("a logo text")}}, false}});
    Open(image, 1);
    // The image holds no receiver fonts, which the open says.
    prompt.Messages.clear();
    window = form->Form20();
    form->show();
  }
  TTreeNode* Node(const std::string& name) const {
    for (TTreeNode* n = form->Tree().GetFirstNode(); n != nullptr;) {
      if (n->Text() == name) return n;
      if (n->HasChildren()) {
        n = n->GetFirstChild();
        continue;
      }
      while (n != nullptr && n->GetNextSibling() == nullptr) n = n->Parent();
      if (n != nullptr) n = n->GetNextSibling();
    }
    return nullptr;
  }
  // Shows the window as the Search command does, and types the text into its box.
  void Show(const QString& text) {
    form->Action(Command::Search)->trigger();
    window->Edit1()->clear();
    QTest::keyClicks(window->Edit1(), text);
  }
  TTreeNode* ViewNode() const { return TreeModel::NodeAt(form->TreeView()->currentIndex()); }

  TForm20* window = nullptr;
};

}  // namespace

class SearchWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsItsTextsAndLeavesTheMainWindowUsable() {
    Searching s;
    QVERIFY(s.form->Action(Command::Search)->isEnabled());
    s.Show(QString());
    QVERIFY(QTest::qWaitForWindowExposed(s.window));
    QVERIFY(s.window->isVisible());
    QVERIFY(!s.window->isModal());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    QVERIFY(s.window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(s.window->parentWidget(), static_cast<QWidget*>(s.form.get()));
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Buscar..."));
    QCOMPARE(s.window->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Buscar :"));
    QCOMPARE(s.window->Button1()->text(), QStringLiteral("OK"));
    QCOMPARE(s.window->CheckBox1()->text(),
             QStringLiteral("Coincidir may\u00FAsculas y min\u00FAsculas"));
    QCOMPARE(s.window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->title(),
             QStringLiteral(" Opciones de b\u00FAsqueda "));
    QCOMPARE(s.window->RadioButton(1)->text(), QStringLiteral("Buscar en nombres e internamente"));
    QCOMPARE(s.window->RadioButton(2)->text(), QStringLiteral("Buscar solo en nombres"));
    QCOMPARE(s.window->RadioButton(3)->text(), QStringLiteral("Buscar solo internamente"));
    QVERIFY(s.window->RadioButton(1)->isChecked());
    QVERIFY(!s.window->CheckBox1()->isChecked());
    // At most twelve characters.
    QTest::keyClicks(s.window->Edit1(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(s.window->Edit1()->text(), QStringLiteral("ABCDEFGHIJKL"));
    QVERIFY(testing::SaveWindowPicture(*s.window, QStringLiteral("searchwindow.png")));
  }

  void enterAndOkWalkTheHitsAndSayWhenThereAreNoMore() {
    Searching s;
    // Names only: LOGO.im0, then the directory LOGOS.
    s.Show(QStringLiteral("LOGO"));
    s.window->RadioButton(2)->setChecked(true);
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("LOGO.im0"));
    QCOMPARE(s.ViewNode(), s.Node("LOGO.im0"));
    // The main window and its tree take the focus from the search window.
    QTRY_VERIFY(s.form->isActiveWindow());
    QTRY_VERIFY(s.form->TreeView()->hasFocus());
    // The commands follow the hit as they follow a click: a file's hex editors.
    QVERIFY(s.form->Action(Command::HexPlain)->isEnabled());
    QCOMPARE(s.form->StatusText(),
             std::string("Tama\xF1o del nodo : ") +
                 std::to_string((s.Node("LOGO.im0")->Data().Size + 3) / 4 * 4));
    QTest::mouseClick(s.window->Button1(), Qt::LeftButton);
    QCOMPARE(s.form->Tree().Selected, s.Node("LOGOS"));
    QVERIFY(!s.form->Action(Command::HexPlain)->isEnabled());
    QVERIFY(s.prompt.Messages.empty());
    // Nothing after the last hit: the message, and the selection stays.
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.prompt.Messages.size(), size_t{1});
    QCOMPARE(s.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(s.prompt.Messages[0].Text,
             std::string("\xA1 No se ha encontrado esa cadena de texto !"));
    QCOMPARE(s.form->Tree().Selected, s.Node("LOGOS"));

    // Contents only, the letters folded: the panel's "Logo", then the text's "logo".
    s.form->Tree().Selected = nullptr;
    s.window->RadioButton(3)->setChecked(true);
    s.Show(QStringLiteral("logo"));
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("MAIN.pa0"));
    // With the letter case: only the text's.
    s.form->Tree().Selected = nullptr;
    s.window->CheckBox1()->setChecked(true);
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("TEXT.mp0"));
  }

  void anEmptyBoxSearchesNothingAndEscHides() {
    Searching s;
    s.Show(QString());
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QTest::mouseClick(s.window->Button1(), Qt::LeftButton);
    QVERIFY(s.prompt.Messages.empty());
    QCOMPARE(s.form->Tree().Selected, static_cast<TTreeNode*>(nullptr));

    // Esc hides the window; its text and choices wait for the next showing.
    QTest::keyClicks(s.window->Edit1(), QStringLiteral("MAIN"));
    s.window->RadioButton(3)->setChecked(true);
    s.window->CheckBox1()->setChecked(true);
    QTest::keyClick(s.window->Edit1(), Qt::Key_Escape);
    QVERIFY(!s.window->isVisible());
    s.form->Action(Command::Search)->trigger();
    QVERIFY(s.window->isVisible());
    QCOMPARE(s.window->Edit1()->text(), QStringLiteral("MAIN"));
    QVERIFY(s.window->RadioButton(3)->isChecked());
    QVERIFY(s.window->CheckBox1()->isChecked());
  }

  void theOptionOpensEachHitInItsEditor() {
    Searching s;
    s.app.Abrirresultadosdebusqueda1 = true;
    s.Show(QStringLiteral("COLOURS"));
    s.window->RadioButton(2)->setChecked(true);
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("COLOURS.lu0"));
    TEditorWindow* editor = s.form->EditorOf(s.Node("COLOURS.lu0"));
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->Kind(), EditorKind::Palette);
    // A hit on a directory only selects it.
    s.form->Tree().Selected = nullptr;
    s.window->Edit1()->setText(QStringLiteral("LOGOS"));
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("LOGOS"));
    QCOMPARE(s.form->EditorWindows().size(), size_t{1});
    // Without the option a hit opens nothing.
    s.app.Abrirresultadosdebusqueda1 = false;
    s.form->Tree().Selected = nullptr;
    s.window->Edit1()->setText(QStringLiteral("LOGO.im"));
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.form->Tree().Selected, s.Node("LOGO.im0"));
    QCOMPARE(s.form->EditorWindows().size(), size_t{1});
  }

  void aFailedOpenLeavesNothingToSearch() {
    Searching s;
    s.Show(QStringLiteral("LOGO"));
    // A file that no loader takes empties the tree; the window stays open.
    const std::string bad = s.WriteFile("BAD.RCU", std::vector<uint8_t>(100, 1));
    s.Open(bad, 1);
    QVERIFY(s.form->Tree().Empty());
    s.prompt.Messages.clear();
    QTest::keyClick(s.window->Edit1(), Qt::Key_Return);
    QCOMPARE(s.prompt.Messages.size(), size_t{1});
    QCOMPARE(s.prompt.Messages[0].Text,
             std::string("\xA1 No se ha encontrado esa cadena de texto !"));
  }
};

QTEST_MAIN(SearchWindowTest)
#include "searchwindow_test.moc"
