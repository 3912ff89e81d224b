// The panel editor in the main window, on a Pioneer image opened through the scripted open
// dialog: a double-click on the panel file opens the editor with its lists and its drawing; the
// mouse moves and resizes a widget; the property fields write into the panel only when the user
// edits them; OK writes the node's new bytes; Cancel and the close box ask first. Panels without
// widgets and trees without palettes open too. One test renders the editor to a PNG file beside
// the test program. The colour picker, the visibility dialog and the virtual keyboard are driven
// as modal dialogs; a palette saved in its own editor redraws the open panel.

#include "editors/windows/paneleditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeView>
#include <QtTest>
#include <cstring>

#include "dialogdriver.h"
#include "editors/colourpicker.h"
#include "editors/windows/colourpicker.h"
#include "editors/windows/paletteeditor.h"
#include "editors/windows/virtualkeyboard.h"
#include "editors/windows/visibilitydialog.h"
#include "fixtures/pack_reference.h"
#include "fixtures/panelfixture.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/treesearch.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/treemodel.h"

using namespace tessera;

namespace {

// Works the panel editor by its own controls and then reads what reached the tree. An Opened
// builds an image with three panels, an icon collection and, unless told otherwise, a palette, and
// opens it in the main window; DoubleClick then gives the editor of a node. The tests choose
// widgets, send mouse events and type, press OK and parse the node's bytes again with Saved, since
// the editor is gone by then. Answers for the prompt and steps for a DialogDriver must be in place
// before the click that needs them, because that click returns after the dialog has ended.
constexpr int kType = 3;
using Bytes = std::vector<uint8_t>;

std::vector<testing::PaletteColour> Colours() {
  std::vector<testing::PaletteColour> c;
  for (int i = 0; i < 16; ++i) {
    // The entries all differ, so a pixel tells which one it was drawn with, and the values stay
    // within a byte: entry 5 is (80, 175, 35) and entry 15 is (240, 15, 105).
    c.push_back({static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - 16 * i),
                 static_cast<uint8_t>(7 * i), 1});
  }
  return c;
}

// Makes a widget with one style. Both corners belong to it, so its width is x2 - x1 + 1: columns
// 40 to 139 are 100 wide.
testing::WidgetSpec Box(uint8_t type, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                        uint8_t fill, const char* name) {
  testing::WidgetSpec w;
  w.Type = type;
  w.X1 = x1;
  w.Y1 = y1;
  w.X2 = x2;
  w.Y2 = y2;
  w.Value = 1;
  w.Priority = 1;
  // The fill differs from widget to widget, while border colour 2, text colour 3 and a first
  // border width of 1 are the same for them; the tests of the colours and styles start from these
  // values.
  w.Styles = {{fill, 2, 3, 0, 1, 0}};
  w.Name = name;
  w.Texts = {""};
  return w;
}

// A full-screen panel box, a text box at (40,40)-(139,89), a button at (300,200)-(379,239) and
// an icon box of the collection beside the panel at (450,300)-(499,339).
testing::PanelSpec MenuPanel() {
  testing::PanelSpec spec;
  // The editor shows this in hexadecimal, as 1234, and saving must keep it.
  spec.Initialization = 0x1234;
  spec.Name = "MENU";
  spec.Icons = "MENU";
  testing::WidgetSpec icon = Box(kWidgetIconBox, 450, 300, 499, 339, 12, "ICON");
  // An icon box names its icon in its text. MOON is the second icon of the collection, so the list
  // must open on entry 1.
  icon.Texts = {"MOON"};
  // The order counts twice: a widget's place here is its number in the editor's list, which the
  // tests pass to Choose, and the full-size background has to come first so that the others show
  // on top of it.
  spec.Widgets = {Box(kWidgetPanbox, 0, 0, 575, 485, 1, "BACK"),
                  Box(kWidgetTextBox, 40, 40, 139, 89, 5, "TITLE"),
                  Box(kWidgetButton, 300, 200, 379, 239, 9, "OKBTN"), icon};
  return spec;
}

// 184 small widgets: one more than a panel may hold while the option says so.
testing::PanelSpec BigPanel() {
  testing::PanelSpec spec;
  spec.Widgets.push_back(Box(kWidgetPanbox, 0, 0, 575, 485, 1, "BACK"));
  // The 183 frames and the background make 184. Frame i covers columns i to i + 3, so the last one
  // ends at 186, well inside the panel.
  for (uint16_t i = 1; i < 184; ++i) {
    spec.Widgets.push_back(Box(kWidgetFrame, i, 10, i + 3, 13, 2, "F"));
  }
  return spec;
}

std::vector<testing::IconSpec> Icons() {
  return {{"SUN", 4, 2, {0x11, 0x22, 0x33, 0x44}}, {"MOON", 2, 2, {0x5A, 0xA5}}};
}

// Uses the fixtures' own unpacker, so comparing a node before and after an action looks at the
// contents and does not rest on the program's unpacking.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 20).Data;
}

struct Opened {
  explicit Opened(bool withPalette = true) : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    // Drops what the start reported, so that tests can count messages from zero.
    prompt.Messages.clear();
    app.Elementosconposicionesrelativasapaneldefondo1 = false;
    app.RelativePositions = false;
    form = std::make_unique<TMainForm>(app);

    const auto packed = [](const Bytes& raw) { return testing::LiteralPack(raw); };
    testing::PanelSpec empty;
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x120000;
    std::vector<fixtures::FixtureFile> files = {
        {"MENU.pan", packed(testing::PanelFile(MenuPanel()))},
        {"EMPTY.pan", packed(testing::PanelFile(empty))},
        {"MENU.ico", packed(testing::IconCollectionFile(Icons()))},
        {"BIG.pan", packed(testing::PanelFile(BigPanel()))}};
    // Left out for withoutAPaletteItDrawsInGrey, which needs a tree with no palette at all.
    if (withPalette) files.push_back({"MENU.lut", packed(testing::PaletteFile(Colours()))});
    o.Directories = {{"MAIN", files, false}};
    o.SpareSlots = 2;
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    const std::string path = dir.path().toStdString() + "/BCT16.BIN";
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(image.Bytes.data()), image.FileSize);
    // Closed here so that the whole image is on disk before the form opens it by its path.
    f.close();

    form->show();
    // The Open command takes its path and type from this answer, so it has to be queued before the
    // trigger.
    prompt.OpenAnswers.push_back({true, path, kType, {}});
    form->Action(Command::Open)->trigger();
    prompt.Messages.clear();
    // The files' rows need a place on screen, as DoubleClick aims at their rectangles.
    form->TreeView()->expandAll();
  }
  // Runs before the members are destroyed, so the form is torn down with the flag clear even after
  // a test that changed the firmware.
  ~Opened() { app.FirmwareModified = false; }

  TTreeNode* Node(const std::string& name) const { return testing::NodeNamed(form->Tree(), name); }
  // Opens the node's editor with the mouse and returns it as the type asked for. The result is
  // null when no editor came up or when it is of another type, so tests check it before use.
  template <typename Editor = TForm9>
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
  // Parses the bytes the node holds now. Called before OK it gives the panel as it was, and after
  // OK the panel as saved; edits still in the editor do not show.
  std::unique_ptr<TMHWPanel> Saved(const std::string& name) const {
    return TMHWPanel::Create(Node(name));
  }

  // The order of these members matters: app is built on prompt and form on app, so they are
  // declared in that order and destroyed in reverse, the form first.
  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
};

// Mouse events on the canvas as the platform sends them, with the buttons held.
void Mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  // Qt names the button that changed apart from the buttons held down: a move has no changed
  // button, and a release names the left one while none is held.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(canvas, &e);
}
void Drag(QWidget* canvas, QPoint from, QPoint to) {
  Mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Through a point half way, as a hand moves.
  Mouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  Mouse(canvas, QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QColor Colour(int index) {
  const testing::PaletteColour c = Colours()[static_cast<size_t>(index)];
  return QColor(c.R, c.G, c.B);
}

// Stands for a choice by the user. Setting the index alone does not emit activated, which Qt keeps
// for the user's own choices, so it is emitted by hand.
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

// The editor of MENU.pan showing page "Elem. (visual)" for the widget listed at position listed.
TForm9* EditorOn(Opened& o, int listed) {
  TForm9* editor = o.DoubleClick("MENU.pan");
  if (editor == nullptr) return nullptr;
  // Controls on a page that is not current report themselves as not visible, so tests that ask
  // isVisible need this page in front.
  editor->PageControl1()->setCurrentIndex(1);
  Choose(editor->ComboBox(2), listed);
  return editor;
}

QStringList Entries(const QComboBox* combo) {
  QStringList l;
  for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
  return l;
}

QStringList Names(const TMHWPanel& panel) {
  QStringList l;
  for (const TWidget& w : panel.Widgets) l << QString::fromStdString(w.Name);
  return l;
}

// Takes the swatch's place from the picker's own layout, so the tests follow it if the layout
// changes.
QPoint SwatchCentre(int swatch) {
  const PickerRect r = PickerSwatchRect(swatch);
  return {r.Left + r.Width / 2, r.Top + r.Height / 2};
}

}  // namespace

// The controls go by number. Button 1 is OK, 2 is Cancel, 3 adds a widget and 4 deletes one;
// ComboBox 1 lists the screens and ComboBox 2 the widgets of the chosen screen. Edit 9 holds the
// name, and 12 to 15 hold left, top, width and height.
class PanelEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensWithItsListsAndDrawing() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY2(editor != nullptr, "a panel editor after the double-click");
    QCOMPARE(editor->SubWindow()->windowTitle(),
             QStringLiteral("Editor de paneles - MAIN:MENU.pan"));
    QCOMPARE(editor->ComboBox(4)->currentText(), QStringLiteral("MAIN:MENU.lut"));
    QCOMPARE(Entries(editor->ComboBox(1)), QStringList{"00"});
    QCOMPARE(Entries(editor->ComboBox(2)), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(Entries(editor->ComboBox(15)), QStringList{"MENU"});
    QCOMPARE(editor->ComboBox(15)->currentText(), QStringLiteral("MENU"));
    QCOMPARE(editor->ComboBox(2)->currentIndex(), 0);
    QCOMPARE(editor->Edit(3)->text(), QStringLiteral("1234"));
    QCOMPARE(editor->Edit(9)->text(), QStringLiteral("BACK"));
    QCOMPARE(editor->Edit(14)->text(), QStringLiteral("576"));
    QVERIFY(!editor->Modified());
    // The canvas shows the widgets in their fill colours.
    const QImage& canvas = editor->Image1()->Picture();
    QCOMPARE(canvas.size(), QSize(576, 486));
    // The first point lies in the text box, the second in the button and the third on bare
    // background, below the icon box, which ends at row 339.
    QCOMPARE(canvas.pixelColor(90, 60), Colour(5));
    QCOMPARE(canvas.pixelColor(340, 220), Colour(9));
    QCOMPARE(canvas.pixelColor(500, 400), Colour(1));
    // The frame surrounds widget 0 and marches on the timer's step.
    QVERIFY(editor->Frame() != nullptr);
    QCOMPARE(editor->Frame()->Right, 575);
    // A copy, since the timer's step changes the pixels of the frame.
    const std::vector<uint8_t> before = editor->Frame()->Pixels;
    // Called directly, so the test does not have to wait for the timer.
    editor->Timer1Timer();
    QVERIFY(editor->Frame()->Pixels != before);
    QVERIFY(!editor->Modified());
  }

  void aDragMovesTheWidgetAndOkSavesIt() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    // Parsed before the first edit; it is the pattern for what the saved widgets should look like.
    const auto original = o.Saved("MENU.pan");
    // Grid step 10; the text box pressed inside at (60,50) and let go at (171,163): its left edge
    // would be 151, snapped to 150, its top 153, snapped to 150.
    editor->TrackBar(3)->setValue(10);
    Drag(editor->Image1(), {60, 50}, {171, 163});
    QCOMPARE(editor->ComboBox(2)->currentIndex(), 1);
    QCOMPARE(editor->Edit(9)->text(), QStringLiteral("TITLE"));
    QCOMPARE(editor->Edit(12)->text(), QStringLiteral("150"));
    QCOMPARE(editor->Edit(13)->text(), QStringLiteral("150"));
    QVERIFY(editor->Modified());
    // This point lies inside the new place, columns 150 to 249 and rows 150 to 199; the next was
    // inside the old one and must show the background again.
    QCOMPARE(editor->Image1()->Picture().pixelColor(200, 180), Colour(5));
    QCOMPARE(editor->Image1()->Picture().pixelColor(60, 50), Colour(1));
    // The button's right edge dragged to column 450 (step 10 as well). The remainder is taken
    // from the left offset (79): 450 - 1 - 79 = 370, so the pointer counts as 449 and the edge
    // snaps down to 440.
    Drag(editor->Image1(), {379, 220}, {450, 220});
    QCOMPARE(editor->ComboBox(2)->currentIndex(), 2);
    // Columns 300 to 440, both included, make 141.
    QCOMPARE(editor->Edit(14)->text(), QStringLiteral("141"));

    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QVERIFY(o.app.FirmwareModified);
    const auto saved = o.Saved("MENU.pan");
    QVERIFY(saved != nullptr);
    QCOMPARE(saved->Widgets.size(), size_t{4});
    // Builds the expected widget from the original: size 100 by 50 kept, corner at (150,150).
    // Comparing whole widgets also catches a change in a field that the drag has no business with.
    TWidget moved = original->Widgets[1];
    moved.X1 = 150;
    moved.Y1 = 150;
    moved.X2 = 249;
    moved.Y2 = 199;
    QVERIFY(saved->Widgets[1] == moved);
    QCOMPARE(saved->Widgets[2].X2, 440);
    QCOMPARE(saved->Widgets[2].X1, 300);
    QVERIFY(saved->Widgets[0] == original->Widgets[0]);
    QCOMPARE(saved->InitializationMethod, 0x1234);
  }

  void onlyTheUsersEditsCount() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    // Choosing another widget fills every field from the program: no edit.
    Choose(editor->ComboBox(2), 2);
    QCOMPARE(editor->Edit(9)->text(), QStringLiteral("OKBTN"));
    QCOMPARE(editor->Edit(12)->text(), QStringLiteral("300"));
    QVERIFY(editor->CheckBox(15)->isChecked() == false);
    QVERIFY(!editor->Modified());
    // A press and release without a move is no edit either.
    Mouse(editor->Image1(), QEvent::MouseButtonPress, {90, 60}, Qt::LeftButton);
    Mouse(editor->Image1(), QEvent::MouseButtonRelease, {90, 60}, Qt::NoButton);
    // The press did select the text box; selecting is allowed without counting as an edit.
    QCOMPARE(editor->Edit(9)->text(), QStringLiteral("TITLE"));
    QVERIFY(!editor->Modified());

    // The user types: the name, then a method field with a stray letter, then a width.
    editor->Edit(9)->setFocus();
    editor->Edit(9)->selectAll();
    QTest::keyClicks(editor->Edit(9), "HEAD");
    QVERIFY(editor->Modified());
    editor->Edit(8)->setFocus();
    editor->Edit(8)->selectAll();
    // The x is not taken, and the remaining 12 is read as hexadecimal, so 0x12 is stored.
    QTest::keyClicks(editor->Edit(8), "1x2");
    QCOMPARE(editor->Edit(8)->text(), QStringLiteral("12"));
    editor->Edit(14)->setFocus();
    editor->Edit(14)->selectAll();
    QTest::keyClicks(editor->Edit(14), "60");
    QCOMPARE(editor->Edit(14)->text(), QStringLiteral("60"));
    // A width of 0 is refused by showing the width again.
    editor->Edit(15)->setFocus();
    editor->Edit(15)->selectAll();
    QTest::keyClicks(editor->Edit(15), "0");
    // The height goes back to 50, from rows 40 to 89, and the saved bottom edge is still 89.
    QCOMPARE(editor->Edit(15)->text(), QStringLiteral("50"));
    // OK while the method field still holds the focus keeps what it shows.
    editor->Edit(8)->setFocus();
    // Clicked while the focus is in a field, so a value that was written merely on leaving the
    // field could get lost.
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    const auto saved = o.Saved("MENU.pan");
    QCOMPARE(saved->Widgets[1].Name, std::string("HEAD"));
    QCOMPARE(saved->Widgets[1].Method, 0x12);
    // A width of 60 from column 40 ends at 99, as both edges count.
    QCOMPARE(saved->Widgets[1].X2, 40 + 59);
    QCOMPARE(saved->Widgets[1].Y2, 89);
  }

  void propertiesWriteIntoTheSelectedWidget() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    Choose(editor->ComboBox(2), 2);  // the button: up to 3 styles
    // BitBtn 5 adds a style and BitBtn 6 removes one. With one style there is nothing to remove;
    // with three, the most a button may have, nothing more can be added.
    QVERIFY(editor->BitBtn(5)->isEnabled());
    QVERIFY(!editor->BitBtn(6)->isEnabled());
    QTest::mouseClick(editor->BitBtn(5), Qt::LeftButton);
    QTest::mouseClick(editor->BitBtn(5), Qt::LeftButton);
    QCOMPARE(Entries(editor->ComboBox(9)), (QStringList{"01", "02", "03"}));
    // The style added last is the selected one, so the border settings below go into style 03.
    QCOMPARE(editor->ComboBox(9)->currentIndex(), 2);
    QVERIFY(!editor->BitBtn(5)->isEnabled());
    QVERIFY(editor->BitBtn(6)->isEnabled());
    // Style 03 gets border type 4 and a second width, which only types 4 and 5 have.
    QVERIFY(!editor->TrackBar(2)->isEnabled());
    Choose(editor->ComboBox(13), 4);
    QVERIFY(editor->TrackBar(2)->isEnabled());
    editor->TrackBar(2)->setValue(7);
    // The key "OK", priority 15, status bit 2, two lines of text.
    Choose(editor->ComboBox(8), 29);
    Choose(editor->ComboBox(5), 15);
    // Status bit 2 has the value 1 << 2, which is the 4 checked after saving.
    editor->CheckBox(3)->setChecked(true);
    editor->Memo1()->setFocus();
    QTest::keyClicks(editor->Memo1(), "AB");
    QTest::keyClick(editor->Memo1(), Qt::Key_Return);
    QTest::keyClicks(editor->Memo1(), "C");
    QVERIFY(editor->Modified());
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    const auto saved = o.Saved("MENU.pan");
    const TWidget& w = saved->Widgets[2];
    QCOMPARE(w.Styles.size(), size_t{3});
    QCOMPARE(int(w.Styles[2].BorderType), 4);
    QCOMPARE(int(w.Styles[2].BorderWidth2), 7);
    // The first style keeps its border width of 1: the edits went into the selected style alone.
    QCOMPARE(int(w.Styles[0].BorderWidth1), 1);
    QCOMPARE(w.Key, 630);
    QCOMPARE(int(w.Priority), 15);
    QCOMPARE(int(w.StatusBits), 4);
    QCOMPARE(w.Texts[0], std::string("AB\nC"));

    // Read back: "Ninguna" stores no key; the text shows as two lines again.
    TForm9* again = o.DoubleClick("MENU.pan");
    QVERIFY(again != nullptr);
    Choose(again->ComboBox(2), 2);
    QCOMPARE(again->ComboBox(8)->currentText(), QStringLiteral("OK"));
    QCOMPARE(again->Memo1()->toPlainText(), QStringLiteral("AB\nC"));
    // Filling the fields from a saved panel is no edit, even with several styles, a key and two
    // lines of text.
    QVERIFY(!again->Modified());
    Choose(again->ComboBox(8), 30);
    QVERIFY(again->Modified());
    QTest::mouseClick(again->Button(1), Qt::LeftButton);
    QCOMPARE(o.Saved("MENU.pan")->Widgets[2].Key, 0);
  }

  void moreThan183WidgetsAreKeptFromSaving() {
    Opened o;
    // Set before the panel is opened, since the first warning comes at opening.
    o.app.Limitarpanelescon183elementos1 = true;
    TForm9* editor = o.DoubleClick("BIG.pan");
    QVERIFY2(editor != nullptr, "the editor opens all the same");
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Warning);
    const Bytes before = Unpacked(o.Node("BIG.pan"));
    // OK is refused with an error: the editor stays open and the node keeps its bytes, so no edit
    // is lost and no oversized panel is written.
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{2});
    QCOMPARE(o.prompt.Messages[1].Icon, MsgIcon::Error);
    QVERIFY(o.prompt.Messages[1].Text.find("183") != std::string::npos);
    QVERIFY(!o.Closed("BIG.pan"));
    QCOMPARE(Unpacked(o.Node("BIG.pan")), before);
    // One widget less and OK saves.
    Choose(editor->ComboBox(2), 183);
    QTest::mouseClick(editor->Button(4), Qt::LeftButton);
    QCOMPARE(editor->ComboBox(2)->currentIndex(), 182);
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("BIG.pan"));
    QCOMPARE(o.Saved("BIG.pan")->Widgets.size(), size_t{183});
  }

  void theGridFromStepThree() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    QCheckBox* grid = editor->CheckBox(14);
    // Below step 3 the box can be neither ticked nor used.
    for (int step : {1, 2}) {
      editor->TrackBar(3)->setValue(step);
      QVERIFY(!grid->isEnabled());
      QVERIFY(!grid->isChecked());
    }
    editor->TrackBar(3)->setValue(3);
    QVERIFY(grid->isEnabled());
    grid->setChecked(true);
    const QImage& canvas = editor->Image1()->Picture();
    // A dot stands where column and row are both multiples of the step: 303 is 3 x 101 and 201 is
    // 3 x 67. Column 304 and row 202 are not multiples, so the button's fill shows there.
    QCOMPARE(canvas.pixelColor(303, 201), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(304, 201), Colour(9));
    QCOMPARE(canvas.pixelColor(303, 202), Colour(9));
    QCOMPARE(editor->TrackBar(3)->toolTip(), QStringLiteral("3"));
    // Back below 3 the box clears itself and the dots go.
    editor->TrackBar(3)->setValue(2);
    QVERIFY(!grid->isChecked());
    // The same point shows the button again, so the dots were part of the drawing and not of the
    // panel.
    QCOMPARE(editor->Image1()->Picture().pixelColor(303, 201), Colour(9));
    QVERIFY(!editor->Modified());
  }

  void theTextAreaFollowsTheType() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    editor->PageControl1()->setCurrentIndex(1);
    Choose(editor->ComboBox(2), 3);  // the icon box: the icons of MENU.ico
    QVERIFY(editor->ComboBox(17)->isVisible());
    QVERIFY(!editor->Memo1()->isVisible());
    // The names come from MENU.ico because the panel names MENU as its icon collection; they keep
    // the order of that file.
    QCOMPARE(Entries(editor->ComboBox(17)), (QStringList{"SUN", "MOON"}));
    QCOMPARE(editor->ComboBox(17)->currentText(), QStringLiteral("MOON"));
    QVERIFY(!editor->Modified());
    Choose(editor->ComboBox(17), 0);
    QVERIFY(editor->Modified());
    // Going to another widget must not undo the icon just chosen, which the saved text confirms
    // below.
    Choose(editor->ComboBox(2), 1);  // the text box: the memo
    QVERIFY(editor->Memo1()->isVisible());
    QVERIFY(!editor->ComboBox(17)->isVisible());
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QCOMPARE(o.Saved("MENU.pan")->Widgets[3].Texts[0], std::string("SUN"));
  }

  void theListMarksTheEntryOfItsText() {
    Opened o;
    TForm9* editor = EditorOn(o, 3);  // the icon box, showing MOON
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    QComboBox* list = editor->ComboBox(17);
    QCOMPARE(list->currentIndex(), 1);
    list->lineEdit()->setFocus();
    list->lineEdit()->selectAll();
    // Each key changes the text; the list marks the entry of that text, or none.
    struct Typed {
      const char* keys;  // null: a backspace
      const char* text;
      int entry;
    };
    // Runs through the cases in turn: SU matches no entry, SUN matches entry 0, and SUn matches
    // none, because case counts. A backspace between them returns to SU.
    const Typed steps[] = {{"SU", "SU", -1}, {"N", "SUN", 0},     {nullptr, "SU", -1},
                           {"n", "SUn", -1}, {nullptr, "SU", -1}, {"N", "SUN", 0}};
    for (const Typed& step : steps) {
      if (step.keys != nullptr) {
        QTest::keyClicks(list->lineEdit(), step.keys);
      } else {
        QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
      }
      QCOMPARE(list->currentText(), QString::fromLatin1(step.text));
      QCOMPARE(list->currentIndex(), step.entry);
      // The caret has to stay behind the typed text; if marking an entry moved it, the next key
      // would land in the wrong place.
      QCOMPARE(list->lineEdit()->cursorPosition(), int(std::strlen(step.text)));
    }
    QCOMPARE(Entries(list), (QStringList{"SUN", "MOON"}));
    // Enter takes the text as it stands and adds no entry.
    QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(Entries(list), (QStringList{"SUN", "MOON"}));
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(editor->Modified());
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    // The text is stored as typed, although no icon has that name.
    QCOMPARE(o.Saved("MENU.pan")->Widgets[3].Texts[0], std::string("SU"));
  }

  void theMemoStopsAtWhatAPanelCanStore() {
    Opened o;
    TForm9* editor = EditorOn(o, 1);  // the text box
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    QPlainTextEdit* memo = editor->Memo1();
    QVERIFY(memo->isVisible());
    // Five characters short of the limit, the caret after the first line.
    const QString start = QString(9, QLatin1Char('a')) + QLatin1Char('\n') +
                          QString(int(kMaxWidgetText) - 15, QLatin1Char('b'));
    memo->setPlainText(start);
    memo->setFocus();
    QTextCursor caret = memo->textCursor();
    caret.setPosition(9);
    memo->setTextCursor(caret);
    // Eight keys for five free places: CDEFG goes in and HIJ is dropped. The caret moves from 9 to
    // 14, and the end of the text must not be cut to make room.
    QTest::keyClicks(memo, "CDEFGHIJ");
    const QString typed = QString(9, QLatin1Char('a')) + QStringLiteral("CDEFG") + start.mid(9);
    QCOMPARE(memo->toPlainText().size(), int(kMaxWidgetText));
    QCOMPARE(memo->toPlainText(), typed);
    QCOMPARE(memo->textCursor().position(), 14);
    // Full: a paste puts nothing in, and a character removed makes room for one.
    memo->insertPlainText(QStringLiteral("XYZ"));
    QCOMPARE(memo->toPlainText(), typed);
    QTest::keyClick(memo, Qt::Key_Backspace);
    // The backspace took the G, so K fills the one free place and L is refused.
    QTest::keyClicks(memo, "KL");
    QCOMPARE(memo->toPlainText().mid(9, 6), QStringLiteral("CDEFK\n"));
    QCOMPARE(memo->toPlainText().size(), int(kMaxWidgetText));
    // The widget holds the memo's text.
    const std::string& held = editor->Document().Panel().Widgets[1].Texts[0];
    QCOMPARE(held.size(), kMaxWidgetText);
    // Nine a, the five typed letters, the line break and the first b make 16 characters, so the
    // widget followed the last key as well.
    QCOMPARE(held.substr(0, 16), std::string("aaaaaaaaaCDEFK\nb"));
    // The panel was edited, so closing asks first; No lets the window close without saving.
    o.prompt.Answers = {MsgResult::No};
    QVERIFY(editor->SubWindow()->close());
  }

  void aColourFromThePicker_data() {
    QTest::addColumn<int>("button");  // 0 text, 1 border, 2 fill
    QTest::addColumn<int>("swatch");
    QTest::addColumn<bool>("changes");
    QTest::newRow("fill") << 2 << 7 << true;
    QTest::newRow("border") << 1 << 14 << true;
    QTest::newRow("text") << 0 << 0 << true;
    // The text box already has fill 5, so picking the same colour must not count as an edit.
    QTest::newRow("the fill it had") << 2 << 5 << false;
  }

  void aColourFromThePicker() {
    QFETCH(int, button);
    QFETCH(int, swatch);
    QFETCH(bool, changes);
    Opened o;
    TForm9* editor = EditorOn(o, 1);  // the text box: text colour 3, border 2, fill 5
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    const TWidgetStyle before = o.Saved("MENU.pan")->Widgets[1].Styles[0];
    // BitBtn 2, 3 and 4 open the picker for text, border and fill, in the order of the button
    // column.
    QPushButton* colour = editor->BitBtn(2 + button);
    QPoint placed;
    testing::DialogDriver<TForm11> driver;
    driver.Step(
        "the colour picker", [](TForm11& p) { return p.Swatch(15) != nullptr; },
        [&](TForm11& p) {
          // Noted while the picker is open, to be compared with the button's lower edge once it
          // has closed.
          placed = p.mapToGlobal(QPoint(0, 0));
          QTest::mousePress(&p, Qt::LeftButton, {}, SwatchCentre(swatch));
        });
    QTest::mouseClick(colour, Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    // Just below the button.
    QCOMPARE(placed.y(), colour->mapToGlobal(QPoint(0, colour->height())).y());
    QCOMPARE(editor->Modified(), changes);
    // The fill alone can be checked at this point, which lies inside the box; the other two
    // colours are checked in the saved style.
    if (button == 2) QCOMPARE(editor->Image1()->Picture().pixelColor(90, 60), Colour(swatch));
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    const TWidgetStyle after = o.Saved("MENU.pan")->Widgets[1].Styles[0];
    // Changes one colour in a copy of the old style and compares the whole, so a colour written
    // into the wrong field would show.
    TWidgetStyle expected = before;
    (button == 0   ? expected.TextColour
     : button == 1 ? expected.BorderColour
                   : expected.FillColour) = static_cast<uint8_t>(swatch);
    QVERIFY(after == expected);
  }

  void theScreensOfAWidget_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<uint>("visibility");
    // The button, on screen 0 alone: another screen ticked, or screen 0 unticked.
    QTest::newRow("also on screen 1")
        << 1 << QStringList{"00", "01"} << QStringList{"0", "1", "2", "3"} << 3u;
    QTest::newRow("also on screen 1F")
        << 31 << QStringList{"00", "1F"} << QStringList{"0", "1", "2", "3"} << 0x80000001u;
    // A widget on no screen leaves the list of screen 00, so number 2 is gone there, and the entry
    // FF appears in the list of screens.
    QTest::newRow("on no screen") << 0 << QStringList{"00", "FF"} << QStringList{"0", "1", "3"}
                                  << 0u;
  }

  void theScreensOfAWidget() {
    QFETCH(int, box);
    QFETCH(QStringList, screens);
    QFETCH(QStringList, listed);
    QFETCH(uint, visibility);
    Opened o;
    TForm9* editor = EditorOn(o, 2);
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    QVERIFY(!editor->Modified());
    QVERIFY(editor->Button(5)->isEnabled());
    // Noted in the step and checked after the dialog has closed: a check that failed inside the
    // step would return before the dialog is closed.
    bool shownTicked = false;
    testing::DialogDriver<TForm13> driver;
    driver.Step(
        "the visibility dialog with its 32 boxes",
        [](TForm13& d) { return d.Box(31) != nullptr && d.Box(31)->isVisible(); },
        [&](TForm13& d) {
          shownTicked = d.Box(0)->isChecked() && !d.Box(1)->isChecked();
          QTest::mouseClick(d.Box(box), Qt::LeftButton);
          // Closing the dialog is enough to apply the ticks; there is no separate confirmation.
          d.close();
        });
    QTest::mouseClick(editor->Button(5), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY2(shownTicked, "the dialog showed the widget's screen 0 ticked");
    QVERIFY(editor->Modified());
    QCOMPARE(Entries(editor->ComboBox(1)), screens);
    QCOMPARE(editor->ComboBox(1)->currentText(), QStringLiteral("00"));
    QCOMPARE(Entries(editor->ComboBox(2)), listed);
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QCOMPARE(o.Saved("MENU.pan")->Widgets[2].Visibility, uint32_t{visibility});
  }

  // Closing applies the ticks as they stand, so without a change it must not mark the panel as
  // edited.
  void theVisibilityDialogClosedUnchanged() {
    Opened o;
    TForm9* editor = EditorOn(o, 2);
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    testing::DialogDriver<TForm13> driver;
    driver.Step(
        "the visibility dialog", [](TForm13& d) { return d.isVisible(); },
        [](TForm13& d) { d.close(); });
    QTest::mouseClick(editor->Button(5), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QVERIFY(!editor->Modified());
    QCOMPARE(Entries(editor->ComboBox(2)), (QStringList{"0", "1", "2", "3"}));
  }

  void moveElement_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("order");
    // TITLE is taken from place 1 and put at place 3, and the widgets between move up by one.
    QTest::newRow("to the end") << 1 << "3" << QStringList{"BACK", "OKBTN", "ICON", "TITLE"};
    QTest::newRow("to the front") << 3 << "1" << QStringList{"BACK", "ICON", "TITLE", "OKBTN"};
    // The target is the widget's own place, so nothing changes and the panel stays unmodified.
    QTest::newRow("onto itself") << 2 << "2" << QStringList{"BACK", "TITLE", "OKBTN", "ICON"};
  }

  void moveElement() {
    QFETCH(int, selected);
    QFETCH(QString, target);
    QFETCH(QStringList, order);
    Opened o;
    TForm9* editor = EditorOn(o, selected);
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    QVERIFY(editor->Button(7)->isEnabled());
    // Place 0 is not offered, so the background stays first whatever is moved.
    QCOMPARE(Entries(editor->ComboBox(18)), (QStringList{"1", "2", "3"}));
    editor->ComboBox(18)->setCurrentIndex(editor->ComboBox(18)->findText(target));
    QTest::mouseClick(editor->Button(7), Qt::LeftButton);
    const bool moves = QString::number(selected) != target;
    // A move lists the widgets again from the first.
    QCOMPARE(editor->ComboBox(2)->currentIndex(), moves ? 0 : selected);
    QCOMPARE(editor->Modified(), moves);
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QCOMPARE(Names(*o.Saved("MENU.pan")), order);
  }

  void aSavedPaletteRedrawsThePanel() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->Image1()->Picture().pixelColor(90, 60), Colour(5));
    auto* palette = o.DoubleClick<TForm3>("MENU.lut");
    QVERIFY2(palette != nullptr, "a palette editor beside the panel editor");
    // Replaces the system's colour dialog: it sets a fixed colour, and true stands for OK.
    palette->ColorDialog1 = [](RgbColor& c) {
      c = {0x12, 0x34, 0x56};
      return true;
    };
    // Swatch 5 is the fill of the text box, which the pixel at (90,60) shows.
    QTest::mouseClick(palette->Swatch(5), Qt::LeftButton);
    // Not before it is saved.
    QCOMPARE(editor->Image1()->Picture().pixelColor(90, 60), Colour(5));
    QTest::mouseClick(palette->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.lut"));
    QCOMPARE(editor->Image1()->Picture().pixelColor(90, 60), QColor(0x12, 0x34, 0x56));
    // The button is drawn with entry 9, which was not touched.
    QCOMPARE(editor->Image1()->Picture().pixelColor(340, 220), Colour(9));
    // The panel stores palette numbers, not colours, so a new palette redraws it without being an
    // edit.
    QVERIFY(!editor->Modified());
  }

  void theVirtualKeyboard_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepted") << true << "AxyB";
    QTest::newRow("closed") << false << "AB";
  }

  void theVirtualKeyboard() {
    QFETCH(bool, accept);
    QFETCH(QString, text);
    Opened o;
    TForm9* editor = EditorOn(o, 1);
    QVERIFY2(editor != nullptr, "the panel editor of MENU.pan");
    QPlainTextEdit* memo = editor->Memo1();
    memo->setFocus();
    QTest::keyClicks(memo, "AB");
    QTextCursor caret = memo->textCursor();
    // The caret goes between A and B; accepted text must land there, giving AxyB, and not at the
    // end.
    caret.setPosition(1);
    memo->setTextCursor(caret);
    QVERIFY(editor->BitBtn(1)->isVisible());
    testing::DialogDriver<TForm12> driver;
    driver.Step(
        "the keyboard with its edit line", [](TForm12& k) { return k.Edit1()->isVisible(); },
        [&](TForm12& k) {
          QTest::keyClicks(k.Edit1(), "xy");
          if (accept) {
            QTest::mouseClick(k.Button1(), Qt::LeftButton);
          } else {
            k.reject();
          }
        });
    QTest::mouseClick(editor->BitBtn(1), Qt::LeftButton);
    QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));
    QCOMPARE(memo->toPlainText(), text);
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QCOMPARE(QString::fromStdString(o.Saved("MENU.pan")->Widgets[1].Texts[0]), text);
  }

  void closingAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(MsgResult::Yes) << true << true;
    QTest::newRow("no") << int(MsgResult::No) << true << false;
    QTest::newRow("cancel") << int(MsgResult::Cancel) << false << false;
  }

  void closingAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    // Taken before the edit, so the checks can tell whether the node was written.
    const Bytes before = Unpacked(o.Node("MENU.pan"));
    // Without an edit Cancelar closes at once.
    o.prompt.Answers.clear();
    Drag(editor->Image1(), {340, 220}, {350, 230});
    QVERIFY(editor->Modified());
    o.prompt.Answers = {static_cast<MsgResult>(answer)};
    QTest::mouseClick(editor->Button(2), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    // The first byte is the inverted question mark in Latin-1, as the message text is kept in
    // single bytes.
    QCOMPARE(o.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QCOMPARE(o.Closed("MENU.pan"), closes);
    // Of the three answers, Yes alone may change the node's contents.
    QCOMPARE(Unpacked(o.Node("MENU.pan")) != before, saved);
    // The drag went ten columns to the right, from 300 to 310.
    if (saved) QCOMPARE(o.Saved("MENU.pan")->Widgets[2].X1, 310);
    if (!closes) {
      // After Cancel the editor is still open with its edit, so it is closed a second time with
      // No, which must leave the node as it was.
      o.prompt.Answers = {MsgResult::No};
      QVERIFY(editor->SubWindow()->close());
      QVERIFY(o.Closed("MENU.pan"));
      QCOMPARE(Unpacked(o.Node("MENU.pan")), before);
    }
  }

  void cancelWithoutEditsAsksNothing() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    QTest::mouseClick(editor->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QVERIFY(o.prompt.Messages.empty());
  }

  void aPanelWithoutWidgetsOpensAndTakesOne() {
    Opened o;
    TForm9* editor = o.DoubleClick("EMPTY.pan");
    QVERIFY2(editor != nullptr, "an editor for a panel without widgets");
    QCOMPARE(editor->ComboBox(2)->count(), 0);
    QVERIFY(editor->Frame() == nullptr);
    // Nothing to hit, nothing to move.
    Drag(editor->Image1(), {10, 10}, {100, 100});
    editor->Timer1Timer();
    QVERIFY(!editor->Modified());
    QTest::mouseClick(editor->Button(3), Qt::LeftButton);
    QCOMPARE(Entries(editor->ComboBox(2)), QStringList{"0"});
    // The widget just added is selected at once, so it has a frame.
    QVERIFY(editor->Frame() != nullptr);
    QVERIFY(editor->Modified());
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("EMPTY.pan"));
    QCOMPARE(o.Saved("EMPTY.pan")->Widgets.size(), size_t{1});
  }

  void withoutAPaletteItDrawsInGrey() {
    Opened o(false);
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY2(editor != nullptr, "an editor without any palette in the tree");
    // The list of palettes is empty, so the drawing has to do without one.
    QCOMPARE(editor->ComboBox(4)->count(), 0);
    // The grey ramp: entry i in grey 17 x i.
    QCOMPARE(editor->Image1()->Picture().pixelColor(90, 60), QColor(85, 85, 85));
    // Moves the left edge from 40 to 45: moving and saving work the same way without a palette.
    Drag(editor->Image1(), {90, 60}, {95, 60});
    QCOMPARE(editor->Edit(12)->text(), QStringLiteral("45"));
    QTest::mouseClick(editor->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("MENU.pan"));
    QCOMPARE(o.Saved("MENU.pan")->Widgets[1].X1, 45);
  }

  void thePictureOfTheEditor() {
    Opened o;
    TForm9* editor = o.DoubleClick("MENU.pan");
    QVERIFY(editor != nullptr);
    Choose(editor->ComboBox(2), 1);
    // Brings the page with the properties to the front, with the text box selected, so that the
    // picture shows filled fields.
    editor->PageControl1()->setCurrentIndex(1);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    QDir().mkpath(dir);
    const QImage shot = editor->SubWindow()->grab().toImage();
    // Guards against a picture of a window that was not laid out at its size.
    QVERIFY(shot.width() >= 792 && shot.height() >= 578);
    // Written whole under its name, so that runs side by side never see half a file.
    QSaveFile file(dir + QStringLiteral("/paneleditor.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(shot.save(&file, "PNG"));
    // The file takes its final name here; until then an older picture stays in place.
    QVERIFY(file.commit());
  }
};

QTEST_MAIN(PanelEditorTest)
#include "paneleditor_test.moc"
