// The palette, image and icon collection editors in the main window, on a Pioneer image opened
// through the scripted open dialog: a double-click on the file opens the editor, an edit and OK
// write the node's new bytes and mark the image; Cancel and the close box ask first; files go in
// and out through the shared dialogs; an edited palette redraws the image editor that draws with
// it. One test renders each editor to a PNG file beside the test program.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "editors/windows/iconeditor.h"
#include "editors/windows/imageeditor.h"
#include "editors/windows/paletteeditor.h"
#include "fixtures/fontfixture.h"
#include "fixtures/pack_reference.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/resourcefixture.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/treemodel.h"

using namespace tessera;

namespace {

// Opens a firmware image made on the spot in the real main window and works the editors with mouse
// clicks. Opened builds the image in a temporary directory, loads it and clears the messages, so
// each test starts alone and counts its own messages from zero. Answers for dialogs and questions
// are queued in the ScriptedPrompt before the click that needs them. Results are checked by
// unpacking the node's data and comparing it with a file built from the expected values. kType is
// used both to build the image and in the answer that opens it, so the two agree.
constexpr int kType = 3;
using Bytes = std::vector<uint8_t>;

// Makes 16 distinct colours with modes that cycle 0, 1, 2. With seed 1, entry 1 is red 16, green
// 191, blue 7, mode 1. The seed moves the red alone.
std::vector<testing::PaletteColour> Colours(uint8_t seed) {
  std::vector<testing::PaletteColour> c;
  for (int i = 0; i < 16; ++i) {
    // The cast lets red wrap at 256: with seed 90, entry 15 is 90 + 225 = 315, stored as 59.
    c.push_back({static_cast<uint8_t>(seed + 15 * i), static_cast<uint8_t>(200 - 9 * i),
                 static_cast<uint8_t>(7 * i), static_cast<uint8_t>(i % 3)});
  }
  return c;
}

// A 4 x 2 image: pixel values 0 1 2 3 / 4 5 6 7.
const Bytes kLogoPixels = {0x01, 0x23, 0x45, 0x67};

// Each icon has a name, width, height and its pixels at two to a byte: 4 x 2 takes 4 bytes, 2 x 2
// takes 2, 6 x 1 takes 3. The order here is the order in the editor's list.
std::vector<testing::IconSpec> Icons() {
  return {{"SUN", 4, 2, {0x11, 0x22, 0x33, 0x44}},
          {"MOON", 2, 2, {0x5A, 0xA5}},
          {"STAR", 6, 1, {0x12, 0x34, 0x56}}};
}

// Unpacks with the fixtures' reference, so edited data is compared by content and not by how it
// was packed. The node must exist; a null one is not handled.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 20).Data;
}

struct Opened {
  // A failed load is not reported from here, so a test either asks Loaded() or finds out when its
  // editor pointer is null.
  Opened() : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    // Drops what the start of the configuration may have reported.
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);

    const auto packed = [](const Bytes& raw) { return testing::LiteralPack(raw); };
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x120000;
    // Node() searches by text alone, so the file names must differ across both directories.
    // SHORT.lut has 63 bytes where a palette of 16 entries at 4 bytes needs 64.
    o.Directories = {
        {"basic",
         {{"LOGO.lut", packed(testing::PaletteFile(Colours(1)))},
          {"LOGO.ima", packed(testing::ImageFile(4, 2, kLogoPixels))},
          {"ICONS.ico", packed(testing::IconCollectionFile(Icons()))},
          {"SHORT.lut", packed(Bytes(63, 1))}},
         false},
        {"MENUS", {{"OTHER.lut", packed(testing::PaletteFile(Colours(90)))}}, false},
    };
    o.SpareSlots = 2;
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    testing::FontImageSpec fonts;
    fonts.BaseAddress = image.BaseAddress;
    fonts.FileSize = image.FileSize;
    // Puts the fonts past the address table, 4 bytes for each directory, with 64 bytes to spare,
    // and rounds down to a multiple of 4. A table at 0x1002 with 2 directories gives 0x104A,
    // rounded to 0x1048. Rounding takes off at most 3, so it cannot reach back into the table.
    fonts.Start = (image.AddrTable + 4 * image.DirCount + 64) / 4 * 4;
    fonts.Fonts = {testing::MakeFont("fudemi", 18, 0, 3, 12, true)};
    const testing::BuiltImage built = testing::LayFontsInto(image.Bytes, fonts);
    const std::string path = dir.path().toStdString() + "/BCT16.BIN";
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    // Writes exactly FileSize bytes, so the built image must be at least that long.
    f.write(reinterpret_cast<const char*>(built.Bytes.data()), image.FileSize);
    // Closed before the form opens the file, so that no bytes are still waiting in the buffer.
    f.close();

    form->show();
    // Queued before the action is triggered, because the open dialog asks for its answer during
    // trigger().
    prompt.OpenAnswers.push_back({true, path, kType, {}});
    form->Action(Command::Open)->trigger();
    prompt.Messages.clear();
    // Files inside a collapsed directory have no rectangle in the view, and DoubleClick needs one
    // to aim at.
    form->TreeView()->expandAll();
  }
  // Runs while the form is still alive, so nothing that happens as it is taken down sees unsaved
  // changes.
  ~Opened() { app.FirmwareModified = false; }

  bool Loaded() const {
    return form->CurrentFirmware() != nullptr && form->CurrentFirmware()->Loaded;
  }
  // Walks the tree depth first with its own stack, the last top node first, and returns null when
  // no text matches. Directories are compared as well as files.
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
  // A click and a double-click on the node in the tree, as the user opens a file.
  template <class Editor>
  Editor* DoubleClick(const std::string& name) {
    QTreeView* view = form->TreeView();
    // The cast holds as long as the view shows the TreeModel itself, without a proxy in between.
    const QModelIndex at = static_cast<TreeModel*>(view->model())->IndexOf(Node(name));
    // A row scrolled out of sight has a rectangle outside the viewport, where a click would miss
    // it.
    view->scrollTo(at);
    const QPoint p = view->visualRect(at).center();
    // The rectangle is in viewport coordinates, so the events go to the viewport and not to the
    // view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    // Null when no editor opened and also when it is of another class, so one null check in a test
    // covers both.
    return qobject_cast<Editor*>(form->EditorOf(Node(name)));
  }
  std::string File(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  // An existing file of that name is overwritten. The file closes on return, so an editor can read
  // it straight away.
  void WriteFile(const std::string& name, const Bytes& bytes) const {
    QFile f(QString::fromStdString(File(name)));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  // Also true if no editor was ever opened, so tests check the pointer from DoubleClick first.
  bool Closed(const std::string& name) const { return form->EditorOf(Node(name)) == nullptr; }

  // The order of these members matters: app is built on prompt and form on app, and destruction
  // runs the other way, with the form first and the directory last.
  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
};

QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
// Leaves the mode out, so colours are compared by red, green and blue alone.
QColor ColourOf(const testing::PaletteColour& c) { return QColor(c.R, c.G, c.B); }

// value is a plain function pointer, so the lambdas passed in cannot capture. It must stay within
// 0 to 15, the range of a 4-bit pixel.
Bytes Bmp4(int width, int height, uint8_t (*value)(int, int)) {
  testing::BmpSpec s;
  s.Width = width;
  s.Height = height;
  s.Bits = 4;
  // Entry i is pure red of strength i, so an imported entry can be told by its number: entry 9 is
  // (9, 0, 0).
  for (int i = 0; i < 16; ++i) s.Table.push_back({static_cast<uint8_t>(i), 0, 0});
  s.Rows = testing::Rows4(width, height, value);
  return testing::BmpFile(s);
}

}  // namespace

// The tests share no state: each builds its own Opened, with its own image and main window.
class ResourceEditorsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aPaletteEditReachesTheNodeAndTheImageEditor() {
    Opened o;
    QVERIFY(o.Loaded());
    QVERIFY(!o.app.FirmwareModified);
    // Opened before the palette is edited, so that it is already drawing with LOGO.lut when the
    // saved change arrives.
    auto* image = o.DoubleClick<TForm4>("LOGO.ima");
    QVERIFY2(image != nullptr, "an image editor after the double-click");
    QCOMPARE(image->ComboBox1()->currentText(), QStringLiteral("basic:LOGO.lut"));
    // The pixel at (1, 0) has value 1, so it shows entry 1 of the palette: (16, 191, 7).
    QCOMPARE(PixelAt(image->Image1()->Picture(), 1, 0), ColourOf(Colours(1)[1]));

    auto* palette = o.DoubleClick<TForm3>("LOGO.lut");
    QVERIFY2(palette != nullptr, "a palette editor after the double-click");
    QCOMPARE(palette->SubWindow()->windowTitle(),
             QStringLiteral("Paleta de colores - basic:LOGO.lut"));
    // Entry 4 starts with mode 4 % 3 = 1.
    QCOMPARE(palette->ModeLabel(4)->text(), QStringLiteral("Modo 1"));
    // Entry 1 gets a new colour through the colour dialog; entry 4 mode 5 from its menu.
    palette->ColorDialog1 = [](RgbColor& c) {
      c = {0x12, 0x34, 0x56};
      return true;
    };
    QTest::mouseClick(palette->Swatch(1), Qt::LeftButton);
    QCOMPARE(palette->Swatch(1)->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // The menu items are numbered through, six modes to an entry: 6 * 4 + 5 = 29 is mode 5 of
    // entry 4.
    palette->ModeItem(6 * 4 + 5)->trigger();
    QCOMPARE(palette->ModeLabel(4)->text(), QStringLiteral("Modo 5"));
    QVERIFY(palette->Modified());
    // Button 1 is OK: it writes the node and closes the editor. Until then the edit lives in the
    // editor alone.
    QTest::mouseClick(palette->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("LOGO.lut"));

    std::vector<testing::PaletteColour> expected = Colours(1);
    // The colour changes and the mode stays, since the colour dialog sets no mode.
    expected[1] = {0x12, 0x34, 0x56, expected[1].Mode};
    expected[4].Mode = 5;
    QCOMPARE(Unpacked(o.Node("LOGO.lut")), testing::PaletteFile(expected));
    QVERIFY(o.app.FirmwareModified);
    // The image editor drew itself again with the saved palette.
    QCOMPARE(PixelAt(image->Image1()->Picture(), 1, 0), QColor(0x12, 0x34, 0x56));
    // Redrawing with new colours does not count as an edit of the image.
    QVERIFY(!image->Modified());
  }

  void closingAPaletteEditorAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(MsgResult::Yes) << true << true;
    QTest::newRow("no") << int(MsgResult::No) << true << false;
    QTest::newRow("cancel") << int(MsgResult::Cancel) << false << false;
  }

  void closingAPaletteEditorAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Opened o;
    auto* palette = o.DoubleClick<TForm3>("LOGO.lut");
    QVERIFY(palette != nullptr);
    // Item 2 is mode 2 of entry 0, which starts at mode 0, so this is a real change.
    palette->ModeItem(2)->trigger();
    // Taken after the edit on purpose: the node must still hold its old bytes while the editor is
    // open.
    const Bytes before = Unpacked(o.Node("LOGO.lut"));
    o.prompt.Answers = {static_cast<MsgResult>(answer)};
    QTest::mouseClick(palette->Button(2), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text, std::string("\xBF Guardar los cambios ?"));
    QCOMPARE(o.Closed("LOGO.lut"), closes);
    // The bytes differ from before exactly when the answer was to save.
    QCOMPARE(Unpacked(o.Node("LOGO.lut")) != before, saved);
    QCOMPARE(o.app.FirmwareModified, saved);
    if (!closes) {
      QVERIFY(palette->Modified());
      // After Cancel the editor stays open with the edit still in it.
      QCOMPARE(palette->ModeLabel(0)->text(), QStringLiteral("Modo 2"));
      // The close box asks the same question.
      o.prompt.Answers = {MsgResult::No};
      QVERIFY(palette->SubWindow()->close());
      QVERIFY(o.Closed("LOGO.lut"));
      QCOMPARE(Unpacked(o.Node("LOGO.lut")), before);
    }
  }

  void aPaletteOfTheWrongSizeOpensNothing() {
    Opened o;
    // One byte short of the 64 of a palette, so the double-click gives an error message instead of
    // an editor.
    QVERIFY(o.DoubleClick<TForm3>("SHORT.lut") == nullptr);
    QVERIFY(o.form->EditorWindows().empty());
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(o.prompt.Messages[0].Text,
             std::string("\xA1 La paleta no tiene el tama\xF1o correcto !"));
  }

  void paletteFilesGoOutAndComeBack() {
    Opened o;
    auto* palette = o.DoubleClick<TForm3>("OTHER.lut");
    QVERIFY(palette != nullptr);
    o.prompt.SaveAnswers.push_back({true, o.File("out.pal"), 0, {}});
    QTest::mouseClick(palette->Button(4), Qt::LeftButton);
    QVERIFY(QFile::exists(QString::fromStdString(o.File("out.pal"))));
    // Writing a file out does not touch the node, so the editor does not count as changed.
    QVERIFY(!palette->Modified());
    // Into another palette editor, which takes the colours with every mode opaque.
    auto* other = o.DoubleClick<TForm3>("LOGO.lut");
    QVERIFY(other != nullptr);
    // The third field is the number of the chosen filter: 1 for the palette file, 2 further down
    // for the bitmap.
    o.prompt.OpenAnswers.push_back({true, o.File("out.pal"), 1, {}});
    QTest::mouseClick(other->Button(3), Qt::LeftButton);
    QVERIFY(other->Modified());
    QCOMPARE(other->Swatch(7)->palette().color(QPalette::Window), ColourOf(Colours(90)[7]));
    // Entry 0 has mode 0 in both palettes, so mode 1 here can only come from reading the file.
    QCOMPARE(other->ModeLabel(0)->text(), QStringLiteral("Modo 1"));
    // A bitmap's colour table through the second filter.
    o.WriteFile("table.bmp", Bmp4(2, 1, [](int, int) -> uint8_t { return 0; }));
    o.prompt.OpenAnswers.push_back({true, o.File("table.bmp"), 2, {}});
    QTest::mouseClick(other->Button(3), Qt::LeftButton);
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(other->Swatch(9)->palette().color(QPalette::Window), QColor(9, 0, 0));
    QTest::mouseClick(other->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("LOGO.lut"));
    // Each entry takes four bytes with red first, so byte 36 is the red of entry 9.
    QCOMPARE(Unpacked(o.Node("LOGO.lut"))[4 * 9], uint8_t{9});
  }

  void anImageComesInFromABitmap() {
    Opened o;
    auto* image = o.DoubleClick<TForm4>("LOGO.ima");
    QVERIFY(image != nullptr);
    QCOMPARE(image->Label(5)->text(), QStringLiteral("4"));
    QCOMPARE(image->Label(4)->text(), QStringLiteral("2"));
    const QSize before = image->size();
    // Another palette only colours the view.
    image->ComboBox1()->setCurrentIndex(
        image->ComboBox1()->findText(QStringLiteral("MENUS:OTHER.lut")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it by hand to make the editor redraw.
    Q_EMIT image->ComboBox1()->activated(image->ComboBox1()->currentIndex());
    // The pixel at (2, 0) has value 2, and entry 2 with seed 90 is (120, 182, 14).
    QCOMPARE(PixelAt(image->Image1()->Picture(), 2, 0), ColourOf(Colours(90)[2]));
    QVERIFY(!image->Modified());

    // A bitmap of 8-bit depth is refused and changes nothing.
    testing::BmpSpec deep;
    deep.Width = 2;
    deep.Height = 1;
    deep.Bits = 8;
    // A full table of 256 entries, which an 8-bit bitmap may have but the editor does not accept.
    deep.Table.assign(256, {1, 2, 3});
    deep.Rows = {Bytes{0, 0}};
    o.WriteFile("deep.bmp", testing::BmpFile(deep));
    o.prompt.OpenAnswers.push_back({true, o.File("deep.bmp"), 0, {}});
    QTest::mouseClick(image->Button(3), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text,
             std::string("\xA1 El Bitmap tiene que tener 16 colores solamente !"));
    QVERIFY(!image->Modified());

    // A 4-bit bitmap of another size: the window grows around it.
    o.WriteFile("big.bmp", Bmp4(40, 30, [](int x, int y) -> uint8_t { return (x + y) & 15; }));
    o.prompt.OpenAnswers.push_back({true, o.File("big.bmp"), 0, {}});
    QTest::mouseClick(image->Button(3), Qt::LeftButton);
    QVERIFY(image->Modified());
    QCOMPARE(image->Label(5)->text(), QStringLiteral("40"));
    QCOMPARE(image->Image1()->size(), QSize(40, 30));
    QVERIFY(image->height() > before.height());
    // Each half is rounded down by itself: a width of 100 and a panel of 51 give 50 - 25 = 25,
    // where halving the difference would give 24.
    QCOMPARE(image->Panel1()->x(), image->width() / 2 - image->Panel1()->width() / 2);
    QTest::mouseClick(image->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("LOGO.ima"));
    // The expected pixels are the rows joined in the order Rows4 gives them: 40 pixels at two to a
    // byte make 20 bytes a row, 600 for the 30 rows.
    Bytes pixels;
    for (const Bytes& row :
         testing::Rows4(40, 30, [](int x, int y) -> uint8_t { return (x + y) & 15; })) {
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    QCOMPARE(Unpacked(o.Node("LOGO.ima")), testing::ImageFile(40, 30, pixels));
    QVERIFY(o.app.FirmwareModified);
  }

  void aPaletteChoiceAloneAsksNothingOnClosing() {
    Opened o;
    auto* icons = o.DoubleClick<TForm5>("ICONS.ico");
    QVERIFY(icons != nullptr);
    // Entry 1 is a palette other than the one in use. No answer is queued for the Cancel below, as
    // no question is expected.
    Q_EMIT icons->ComboBox1()->activated(1);
    QTest::mouseClick(icons->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("ICONS.ico"));
    QVERIFY(o.prompt.Messages.empty());
    QVERIFY(!o.app.FirmwareModified);
  }

  void iconsAreAddedReplacedAndDeleted() {
    Opened o;
    auto* icons = o.DoubleClick<TForm5>("ICONS.ico");
    QVERIFY(icons != nullptr);
    QCOMPARE(icons->ComboBox2()->count(), 3);
    QCOMPARE(icons->ComboBox2()->currentText(), QStringLiteral("SUN"));
    QCOMPARE(icons->ComboBox1()->currentText(), QStringLiteral("basic:LOGO.lut"));

    // A new icon whose name is taken, ignoring case, is refused with both lines.
    o.WriteFile("sun.bmp", Bmp4(2, 2, [](int, int) -> uint8_t { return 9; }));
    // The icon's name comes from the file name, and sun clashes with SUN.
    o.prompt.OpenAnswers.push_back({true, o.File("sun.bmp"), 0, {}});
    QTest::mouseClick(icons->BitBtn(1), Qt::LeftButton);
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Text,
             std::string("\xA1 El Bitmap tiene que tener 16 colores, ser menor de 256x256\r\n"
                         "y no debe haber ningun icono con ese mismo nombre !"));
    QVERIFY(!icons->Modified());

    // Moon chosen; a new icon comes after it and becomes current.
    icons->ComboBox2()->setCurrentIndex(1);
    Q_EMIT icons->ComboBox2()->activated(1);
    QCOMPARE(icons->Image1()->size(), QSize(2, 2));
    // The name ends at the first dot: comet.new.bmp gives "comet".
    o.WriteFile("comet.new.bmp", Bmp4(4, 3, [](int x, int) -> uint8_t { return uint8_t(x); }));
    o.prompt.OpenAnswers.push_back({true, o.File("comet.new.bmp"), 0, {}});
    QTest::mouseClick(icons->BitBtn(1), Qt::LeftButton);
    QVERIFY(icons->Modified());
    QCOMPARE(icons->ComboBox2()->count(), 4);
    // Added after MOON at index 1, so it takes index 2 and STAR moves to 3.
    QCOMPARE(icons->ComboBox2()->currentIndex(), 2);
    QCOMPARE(icons->ComboBox2()->currentText(), QStringLiteral("comet"));
    QCOMPARE(icons->Image1()->size(), QSize(4, 3));

    // The last icon replaced from a file takes its name; then deleted, the new last is current.
    icons->ComboBox2()->setCurrentIndex(3);
    Q_EMIT icons->ComboBox2()->activated(3);
    o.prompt.OpenAnswers.push_back({true, o.File("sun.bmp"), 0, {}});
    QTest::mouseClick(icons->Button(4), Qt::LeftButton);
    // Replacing takes the new name even though SUN stands at index 0; the clash that refused the
    // added icon is not raised here.
    QCOMPARE(icons->ComboBox2()->itemText(3), QStringLiteral("sun"));
    QTest::mouseClick(icons->BitBtn(2), Qt::LeftButton);
    QCOMPARE(icons->ComboBox2()->count(), 3);
    // Index 3 is gone, so the choice falls back to 2, which is comet.
    QCOMPARE(icons->ComboBox2()->currentIndex(), 2);

    QTest::mouseClick(icons->Button(1), Qt::LeftButton);
    QVERIFY(o.Closed("ICONS.ico"));
    std::vector<testing::IconSpec> expected = Icons();
    // Takes STAR off the expected list: it was replaced by sun and then deleted. SUN and MOON
    // stay, and comet follows.
    expected.pop_back();
    Bytes comet;
    for (const Bytes& row :
         testing::Rows4(4, 3, [](int x, int) -> uint8_t { return uint8_t(x); })) {
      comet.insert(comet.end(), row.begin(), row.end());
    }
    expected.push_back({"comet", 4, 3, comet});
    QCOMPARE(Unpacked(o.Node("ICONS.ico")), testing::IconCollectionFile(expected));
    QVERIFY(o.app.FirmwareModified);
  }

  void theLastIconIsNeverDeleted() {
    Opened o;
    auto* icons = o.DoubleClick<TForm5>("ICONS.ico");
    QVERIFY(icons != nullptr);
    // The first icon is current, so the two clicks remove SUN and then MOON.
    QTest::mouseClick(icons->BitBtn(2), Qt::LeftButton);
    QTest::mouseClick(icons->BitBtn(2), Qt::LeftButton);
    QCOMPARE(icons->ComboBox2()->count(), 1);
    QTest::mouseClick(icons->BitBtn(2), Qt::LeftButton);
    QCOMPARE(icons->ComboBox2()->count(), 1);
    QCOMPARE(icons->ComboBox2()->currentText(), QStringLiteral("STAR"));
    // The deletions left the editor changed, so Cancel asks. No throws them away, and the node
    // still has its three icons.
    o.prompt.Answers = {MsgResult::No};
    QTest::mouseClick(icons->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("ICONS.ico"));
    QCOMPARE(Unpacked(o.Node("ICONS.ico")), testing::IconCollectionFile(Icons()));
  }

  void aLanguageSwitchRenamesEveryText() {
    Opened o;
    auto* palette = o.DoubleClick<TForm3>("LOGO.lut");
    QVERIFY(palette != nullptr);
    o.app.Messages.Set(34, "Palette -");
    o.app.Messages.Set(35, "Mode");
    o.app.Messages.Set(70, "Colour F");
    o.app.Messages.Set(72, "Cancel");
    // The mode texts follow one another from 207, so mode 5 is 207 + 5 = 212.
    o.app.Messages.Set(207, "Mode 00 : clear");
    o.app.Messages.Set(212, "Mode 05 : ?");
    palette->CambiaIdioma();
    QCOMPARE(palette->SubWindow()->windowTitle(), QStringLiteral("Palette - basic:LOGO.lut"));
    QCOMPARE(palette->NameLabel(15)->text(), QStringLiteral("Colour F"));
    // The new texts take effect through CambiaIdioma; setting them in Messages alone is not what
    // this test relies on.
    QCOMPARE(palette->Button(2)->text(), QStringLiteral("Cancel"));
    // The mode labels keep the stored values.
    QCOMPARE(palette->ModeLabel(2)->text(), QStringLiteral("Mode 2"));
    // The sixteen menus are checked at their first and last item, modes 0 and 5.
    for (int e = 0; e < 16; ++e) {
      QCOMPARE(palette->ModeItem(6 * e)->text(), QStringLiteral("Mode 00 : clear"));
      QCOMPARE(palette->ModeItem(6 * e + 5)->text(), QStringLiteral("Mode 05 : ?"));
    }
    QVERIFY(!palette->Modified());
  }

  void eachEditorRendersToAPicture() {
    Opened o;
    // Makes room for the three editor windows, which are open at the same time.
    o.form->resize(1200, 800);
    TEditorWindow* editors[] = {o.DoubleClick<TForm3>("LOGO.lut"),
                                o.DoubleClick<TForm4>("LOGO.ima"),
                                o.DoubleClick<TForm5>("ICONS.ico")};
    const char* names[] = {"palette_editor.png", "image_editor.png", "icon_editor.png"};
    for (int i = 0; i < 3; ++i) {
      QVERIFY(editors[i] != nullptr);
      QMdiSubWindow* sub = editors[i]->SubWindow();
      // A window not yet exposed may not have its final layout, so the picture is taken after
      // this.
      QVERIFY(QTest::qWaitForWindowExposed(sub));
      const QString path = QCoreApplication::applicationDirPath() + "/" + names[i];
      QVERIFY(sub->grab().save(path));
      // Reads the file back to show that a whole picture was written. The sizes agree at a device
      // pixel ratio of 1, since the picture is measured in pixels and the window in logical units.
      QImage back(path);
      QCOMPARE(back.size(), sub->size());
    }
    QVERIFY(o.form->grab().save(QCoreApplication::applicationDirPath() +
                                "/editors_in_main_window.png"));
  }
};

QTEST_MAIN(ResourceEditorsTest)
#include "resourceeditors_test.moc"
