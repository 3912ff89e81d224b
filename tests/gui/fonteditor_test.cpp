// The font editor and its glyph picker on the offscreen platform, opened by the main window's
// command on a Pioneer image with two fonts: pixels drawn with the mouse, width changes against
// the room in the image, the picker, glyph files read and written by netpbm, OK and a save read
// back from the saved file, and Cancel.

#include "editors/windows/fonteditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "editors/windows/glyphpicker.h"
#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"
#include "fixtures/glyphbmp.h"
#include "fixtures/pioneerimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qttext.h"

using namespace tessera;

namespace {

constexpr int kType = 3;  // Pioneer BCT-16xx
constexpr uint8_t kCode = 33;
constexpr int kWaitMs = 5000;

// Glyph 33 of "fudemi" as laid: 4 x 12, a vertical bar in its first column.
std::string FirstGlyph() {
  std::string p(48, '.');
  for (int y = 0; y < 12; ++y) p[static_cast<size_t>(4 * y)] = 'o';
  return p;
}

// A program directory with a BCT-16xx image holding "fudemi" (height 12) and "arial" (height 10).
// "fudemi" is relaid up to its name record on a save, which lies 16 bytes past its glyph data:
// room for one more byte in each of the 12 rows of one glyph, not for two.
struct Program {
  Program() : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    StartConfiguration(app, dir.path().toStdString() + "/");
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);

    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x120000;
    o.Directories = fixtures::SampleDirectories(kType, {2, 1});
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    testing::FontImageSpec fonts;
    fonts.BaseAddress = image.BaseAddress;
    fonts.FileSize = image.FileSize;
    fonts.Start = (image.AddrTable + 4 * image.DirCount + 64) / 4 * 4;
    fonts.GapBytes = 16;
    testing::FontSpec fudemi = testing::MakeFont("fudemi", 18, 0, 3, 12, true);
    fudemi.Glyphs[kCode] = {4, FirstGlyph()};
    fonts.Fonts = {fudemi, testing::MakeFont("arial", 12, 10, 4, 10)};
    const testing::BuiltImage built = testing::LayFontsInto(image.Bytes, fonts);
    path = dir.path().toStdString() + "/BCT16.BIN";
    testing::WriteWholeFile(
        path, std::vector<uint8_t>(built.Bytes.begin(), built.Bytes.begin() + image.FileSize));
    prompt.OpenAnswers.push_back({true, path, kType, {}});
    form->Action(Command::Open)->trigger();
  }
  ~Program() { app.FirmwareModified = false; }

  TForm14* Editor() const { return form->Form14(); }
  TForm22* Picker() const { return form->Form22(); }
  template <class T>
  T* Child(const char* name) const {
    return Editor()->findChild<T*>(QString::fromLatin1(name));
  }
  QComboBox* List(const char* name) const { return Child<QComboBox>(name); }
  QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
  const TGlyph& ProgramGlyph(int font, int code) const {
    return app.CurrentFonts->Fonts[static_cast<size_t>(font)].Glyphs[static_cast<size_t>(code)];
  }
  const TGlyph& WorkGlyph() const { return Editor()->Editor().Glyph(); }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
  std::string path;
};

// Runs steps inside the modal loop that `show` starts, once the dialog is on screen; a dialog
// the steps leave open (after a failed check) is closed without its question. False, with the
// reason logged, when the dialog never showed.
bool WhileShown(QDialog* dialog, const std::function<void()>& show,
                const std::function<void()>& steps) {
  bool shown = false;
  bool done = false;
  QTimer::singleShot(0, dialog, [&] {
    shown = QTest::qWaitFor([&] { return dialog->isVisible(); }, kWaitMs);
    if (shown) steps();
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    done = true;
  });
  show();
  if (!QTest::qWaitFor([&] { return done; }, 2 * kWaitMs)) qWarning("the steps never ran");
  if (!shown) qWarning("waited for %s to show", qPrintable(dialog->objectName()));
  return shown;
}

bool ShowEditor(Program& p, const std::function<void()>& steps) {
  return WhileShown(
      p.Editor(), [&] { p.form->Action(Command::FontEditor)->trigger(); }, steps);
}

// Chooses an entry of a drop-down list as the user does: the list opened, the entry made current
// with the keyboard and taken with Return.
bool Choose(QComboBox* list, int index) {
  list->showPopup();
  QAbstractItemView* view = list->view();
  if (!QTest::qWaitFor([&] { return view->isVisible(); }, kWaitMs)) {
    qWarning("waited for the list of %s to open", qPrintable(list->objectName()));
    return false;
  }
  view->setCurrentIndex(view->model()->index(index, list->modelColumn(), view->rootIndex()));
  QTest::keyClick(view, Qt::Key_Return);
  if (!QTest::qWaitFor([&] { return !view->isVisible(); }, kWaitMs)) {
    qWarning("waited for the list of %s to close", qPrintable(list->objectName()));
    return false;
  }
  return true;
}

// Whether the drawing shows ink at glyph pixel (x, y), looking inside its square off the grid.
bool InkShown(const QLabel* image, int zoom, int x, int y) {
  const QImage shown = image->pixmap().toImage();
  return shown.pixelColor(x * zoom + zoom / 2, y * zoom + zoom / 2) == QColor(Qt::black);
}

// A move of the mouse over a widget with no button held, delivered to the widget itself: the
// offscreen platform finds no window under a cursor moved there.
void MoveOver(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

QPoint Square(int zoom, int x, int y) { return {x * zoom + zoom / 2, y * zoom + zoom / 2}; }

}  // namespace

class FontEditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensOnTheFirstFontAndCode33() {
    Program p;
    QVERIFY(p.form->CurrentFirmware() != nullptr && p.form->CurrentFirmware()->Loaded);
    QVERIFY(p.app.CurrentFonts != nullptr && p.app.CurrentFonts->Count == 2);
    QVERIFY(p.form->Action(Command::FontEditor)->isEnabled());
    QVERIFY(ShowEditor(p, [&] {
      QCOMPARE(p.Editor()->windowTitle(), QStringLiteral("Editor de fuentes"));
      QCOMPARE(p.List("ComboBox1")->count(), 2);
      QCOMPARE(p.List("ComboBox1")->itemText(0), QStringLiteral("fudemi - 18"));
      QCOMPARE(p.List("ComboBox1")->itemText(1), QStringLiteral("arial - 12"));
      QCOMPARE(p.List("ComboBox1")->currentIndex(), 0);
      QCOMPARE(p.List("ComboBox2")->count(), 256);
      QCOMPARE(p.List("ComboBox2")->currentText(), QStringLiteral("21"));
      QCOMPARE(p.List("ComboBox3")->currentText(), QStringLiteral("x10"));
      QCOMPARE(p.List("ComboBox4")->count(), 51);
      QCOMPARE(p.List("ComboBox4")->itemText(50), QStringLiteral("50"));
      QCOMPARE(p.List("ComboBox4")->currentText(), QStringLiteral("4"));
      QCOMPARE(p.Child<QLabel>("Label6")->text(), QStringLiteral("12"));
      const std::pair<const char*, const char*> captions[] = {
          {"Label1", "Fuente :"},     {"Label2", "Zoom :"}, {"Label3", "Letra :"},
          {"Label4", "Ancho :"},      {"Label5", "Alto :"}, {"Button4", "Exportar..."},
          {"Button3", "Importar..."}, {"Button1", "OK"},    {"Button2", "Cancelar"},
      };
      for (const auto& [name, text] : captions) {
        QWidget* w = p.Child<QWidget>(name);
        QVERIFY2(w != nullptr, name);
        const QString shown = w->property("text").toString();
        QCOMPARE(shown, QString::fromLatin1(text));
      }
      // The drawing: 4 x 12 glyph pixels of 10 screen pixels, the bar in the first column.
      QLabel* image = p.Editor()->Image2();
      QCOMPARE(image->size(), QSize(40, 120));
      QVERIFY(InkShown(image, 10, 0, 5));
      QVERIFY(!InkShown(image, 10, 1, 5));
      QCOMPARE(image->pixmap().toImage().pixelColor(10, 3), QColor(Qt::red));
      // Zoom x20 doubles it.
      QVERIFY(Choose(p.List("ComboBox3"), 2));
      QCOMPARE(image->size(), QSize(80, 240));
      QVERIFY(InkShown(image, 20, 0, 11));
    }));
  }

  // Pixels drawn with the mouse and a width changed, then OK: the program's fonts take the work,
  // and a save puts it into the image, where the fonts read back from the saved file find it.
  void editedGlyphIsSavedIntoTheImage() {
    Program p;
    QVERIFY(ShowEditor(p, [&] {
      QLabel* image = p.Editor()->Image2();
      QTest::mouseClick(image, Qt::LeftButton, {}, Square(10, 2, 3));
      QTRY_VERIFY2(InkShown(image, 10, 2, 3), "ink drawn at pixel (2, 3)");
      QTest::mouseClick(image, Qt::LeftButton, {}, Square(10, 0, 0));
      QTRY_VERIFY2(!InkShown(image, 10, 0, 0), "ink cleared at pixel (0, 0)");
      // A press beside the glyph (the frame around it) changes nothing.
      QTest::mousePress(p.Child<QWidget>("Panel2"), Qt::LeftButton, {}, QPoint(1, 1));

      // Wider by one byte of each row fits; 50 pixels in one step do not, and the list goes
      // back to the width kept.
      QVERIFY(Choose(p.List("ComboBox4"), 12));
      QCOMPARE(p.WorkGlyph().Width, 12);
      QCOMPARE(image->width(), 120);
      QVERIFY(Choose(p.List("ComboBox4"), 50));
      QCOMPARE(p.WorkGlyph().Width, 12);
      QCOMPARE(p.List("ComboBox4")->currentText(), QStringLiteral("12"));
      QCOMPARE(image->width(), 120);
      QVERIFY(p.prompt.Messages.empty());
      // The work is not the program's yet.
      QCOMPARE(p.ProgramGlyph(0, kCode).Width, 4);
      QTest::mouseClick(p.Button("Button1"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed after OK");
    }));
    QVERIFY(p.prompt.Messages.empty());
    QVERIFY(p.app.FirmwareModified);
    std::string want = FirstGlyph();
    want[0] = '.';
    want[4 * 3 + 2] = 'o';
    std::string wide;
    for (int y = 0; y < 12; ++y) wide += want.substr(static_cast<size_t>(4 * y), 4) + "........";
    QCOMPARE(p.ProgramGlyph(0, kCode).Width, 12);
    QCOMPARE(QString::fromStdString(p.ProgramGlyph(0, kCode).Pixels), QString::fromStdString(wide));

    const std::string saved = p.dir.path().toStdString() + "/SAVED.BIN";
    p.prompt.SaveAnswers.push_back({true, saved, 0, {}});
    p.form->Action(Command::Save)->trigger();
    QVERIFY2(p.prompt.Messages.empty(),
             p.prompt.Messages.empty() ? "" : p.prompt.Messages[0].Text.c_str());
    QVERIFY(!p.app.FirmwareModified);

    p.prompt.OpenAnswers.push_back({true, saved, kType, {}});
    p.form->Action(Command::Open)->trigger();
    QVERIFY(p.form->CurrentFirmware()->Loaded);
    QCOMPARE(p.app.CurrentFonts->Count, 2);
    const TGlyph& back = p.ProgramGlyph(0, kCode);
    QCOMPARE(back.Width, 12);
    QCOMPARE(QString::fromStdString(back.Pixels), QString::fromStdString(wide));
    // The bytes in the file, against the stored form written here.
    QFile file(QString::fromStdString(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<uint8_t> stored = testing::EncodeGlyphBits({12, wide}, 12);
    QCOMPARE(bytes.mid(static_cast<qsizetype>(back.DataOffset), 24),
             QByteArray(reinterpret_cast<const char*>(stored.data()), 24));
    // The other glyphs of the font are as they were.
    QCOMPARE(
        QString::fromStdString(p.ProgramGlyph(0, 'Z').Pixels),
        QString::fromStdString(testing::MakeFont("fudemi", 18, 0, 3, 12, true).Glyphs['Z'].Pixels));
  }

  void cancelAsksAndLeavesTheFontsAlone() {
    Program p;
    const TGlyph before = p.ProgramGlyph(0, kCode);
    QVERIFY(ShowEditor(p, [&] {
      QTest::mouseClick(p.Editor()->Image2(), Qt::LeftButton, {}, Square(10, 3, 11));
      QTRY_VERIFY2(p.WorkGlyph().Pixels != before.Pixels, "a pixel drawn");
      // Cancel in the question keeps the editor open; No closes it.
      p.prompt.Answers = {MsgResult::Cancel, MsgResult::No};
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QCOMPARE(p.prompt.Messages.size(), size_t{1});
      QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Confirmation);
      QCOMPARE(p.prompt.Messages[0].Buttons, MsgButtons::YesNoCancel);
      QCOMPARE(ToQt(p.prompt.Messages[0].Text), ToQt("\xBF Guardar los cambios ?"));
      QVERIFY(p.Editor()->isVisible());
      QTest::keyClick(p.Editor(), Qt::Key_Escape);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed after No");
    }));
    QCOMPARE(p.prompt.Messages.size(), size_t{2});
    QVERIFY(!p.app.FirmwareModified);
    QCOMPARE(QString::fromStdString(p.ProgramGlyph(0, kCode).Pixels),
             QString::fromStdString(before.Pixels));
    QVERIFY(!p.Editor()->Editor().IsOpen());

    // Opened again, the editor starts from the program's fonts; closing unchanged asks nothing.
    QVERIFY(ShowEditor(p, [&] {
      QCOMPARE(QString::fromStdString(p.WorkGlyph().Pixels), QString::fromStdString(before.Pixels));
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed after Cancel");
    }));
    QCOMPARE(p.prompt.Messages.size(), size_t{2});
  }

  void lowCodesOfTheNamedFontKeepTheirWidth() {
    Program p;
    QVERIFY(ShowEditor(p, [&] {
      QVERIFY(Choose(p.List("ComboBox2"), 5));
      QCOMPARE(p.Editor()->Editor().CurrentCode, 5);
      QVERIFY(!p.List("ComboBox4")->isEnabled());
      QVERIFY(!p.Button("Button3")->isEnabled());
      QVERIFY(!p.Button("Button4")->isEnabled());
      // Its pixels can still be drawn.
      const std::string before = p.WorkGlyph().Pixels;
      QTest::mouseClick(p.Editor()->Image2(), Qt::LeftButton, {}, Square(10, 0, 2));
      QVERIFY(p.WorkGlyph().Pixels != before);
      QVERIFY(Choose(p.List("ComboBox2"), 32));
      QVERIFY(p.List("ComboBox4")->isEnabled());
      QVERIFY(p.Button("Button3")->isEnabled());
      // The second font: every code has all its controls.
      QVERIFY(Choose(p.List("ComboBox1"), 1));
      QVERIFY(Choose(p.List("ComboBox2"), 5));
      QVERIFY(p.List("ComboBox4")->isEnabled());
      QVERIFY(p.Button("Button4")->isEnabled());
      QCOMPARE(p.Child<QLabel>("Label6")->text(), QStringLiteral("10"));
      // Left on a low code of the named font, the reused dialog opens next time with the controls
      // of code 33.
      QVERIFY(Choose(p.List("ComboBox1"), 0));
      QVERIFY(Choose(p.List("ComboBox2"), 5));
      QVERIFY(!p.List("ComboBox4")->isEnabled());
      p.prompt.Answers = {MsgResult::No};
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed");
    }));
    QVERIFY(ShowEditor(p, [&] {
      QCOMPARE(p.Editor()->Editor().CurrentCode, kCode);
      QVERIFY(p.List("ComboBox4")->isEnabled());
      QVERIFY(p.Button("Button3")->isEnabled());
      QVERIFY(p.Button("Button4")->isEnabled());
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed");
    }));
  }

  // Export and import through the shared dialogs, with files read and written by netpbm.
  void glyphFilesGoBothWays() {
    Program p;
    const std::string exported = p.dir.path().toStdString() + "/glyph.bmp";
    const std::string imported = p.dir.path().toStdString() + "/new.bmp";
    const std::string tooWide = p.dir.path().toStdString() + "/wide.bmp";
    const std::string pixels = std::string(5 * 6, 'o') + std::string(5 * 6, '.');
    testing::WriteGlyphBmp(imported, 5, 12, pixels);
    testing::WriteGlyphBmp(tooWide, 40, 12, std::string(480, 'o'));
    QVERIFY(ShowEditor(p, [&] {
      p.prompt.SaveAnswers.push_back({true, exported, 0, {}});
      QTest::mouseClick(p.Button("Button4"), Qt::LeftButton);
      QCOMPARE(p.prompt.SaveDialogsShown.size(), size_t{1});
      QCOMPARE(ToQt(p.prompt.SaveDialogsShown[0].Filter),
               QStringLiteral("Archivo Bitmap (BMP)|*.bmp"));
      const testing::GlyphBmp out = testing::ReadGlyphBmp(exported);
      QCOMPARE(out.Width, 4);
      QCOMPARE(out.Height, 12);
      QCOMPARE(QString::fromStdString(out.Pixels), QString::fromStdString(FirstGlyph()));

      p.prompt.OpenAnswers.push_back({true, imported, 0, {}});
      QTest::mouseClick(p.Button("Button3"), Qt::LeftButton);
      QCOMPARE(p.WorkGlyph().Width, 5);
      QCOMPARE(QString::fromStdString(p.WorkGlyph().Pixels), QString::fromStdString(pixels));
      QCOMPARE(p.Editor()->Image2()->width(), 50);
      QVERIFY(InkShown(p.Editor()->Image2(), 10, 4, 5));
      QVERIFY(!InkShown(p.Editor()->Image2(), 10, 4, 6));
      QCOMPARE(p.List("ComboBox4")->currentText(), QStringLiteral("5"));

      // 40 pixels take four more bytes in each row: no room in the image.
      p.prompt.OpenAnswers.push_back({true, tooWide, 0, {}});
      QTest::mouseClick(p.Button("Button3"), Qt::LeftButton);
      QCOMPARE(p.prompt.Messages.size(), size_t{1});
      QCOMPARE(p.prompt.Messages[0].Icon, MsgIcon::Error);
      QCOMPARE(ToQt(p.prompt.Messages[0].Text),
               ToQt("\xA1 Los caracteres de  fudemi-18  son demasiado grandes !"));
      QCOMPARE(p.WorkGlyph().Width, 5);
      // A file that is no picture: the platform's error, and the glyph stays.
      testing::WriteWholeFile(tooWide, {'B', 'M', 0, 1});
      p.prompt.OpenAnswers.push_back({true, tooWide, 0, {}});
      QTest::mouseClick(p.Button("Button3"), Qt::LeftButton);
      QCOMPARE(p.prompt.Messages.size(), size_t{2});
      QCOMPARE(p.prompt.Messages[1].Icon, MsgIcon::Error);
      QCOMPARE(p.WorkGlyph().Width, 5);
      p.prompt.Answers = {MsgResult::No};
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed");
    }));
    QCOMPARE(p.ProgramGlyph(0, kCode).Width, 4);
  }

  // The picker shows the program's fonts; moving over a cell frames it and names it, a click
  // picks it. Both windows are drawn into pictures beside the test.
  void pickerChoosesTheCode() {
    Program p;
    QVERIFY(ShowEditor(p, [&] {
      const QImage editorShot = p.Editor()->grab().toImage();
      const QString editorPath = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("fonteditor.png"));
      QVERIFY(editorShot.save(editorPath));
      qInfo("font editor drawn into %s", qPrintable(editorPath));

      // A glyph made wider than any of the font: the picker shows the program's fonts, not the
      // work, and keeps its cells.
      QVERIFY(Choose(p.List("ComboBox4"), 16));
      QCOMPARE(p.WorkGlyph().Width, 16);
      QVERIFY(LargestGlyphWidth(p.app.CurrentFonts->Fonts[0]) < 16);

      TForm22* picker = p.Picker();
      const GlyphPicker& grid = picker->Picker();
      QVERIFY(WhileShown(
          picker, [&] { QTest::mouseClick(p.Child<QToolButton>("BitBtn1"), Qt::LeftButton); },
          [&] {
            QCOMPARE(picker->windowTitle(), QStringLiteral("Seleccionar letra..."));
            const int w = grid.CellWidth;
            const int h = grid.CellHeight;
            QCOMPARE(h, 12);
            QCOMPARE(w, int(LargestGlyphWidth(p.app.CurrentFonts->Fonts[0])));
            QCOMPARE(picker->Image1()->size(), QSize(16 * w, 16 * h));
            const QPoint cell65(w * 1 + w / 2, h * 4 + h / 2);
            MoveOver(picker->Image1(), cell65);
            QTRY_COMPARE(picker->StatusPanel(0)->text(),
                         QStringLiteral("Car\u00E1cter : 65 (0x41)"));
            // The frame is drawn: the cell's top-left corner inverted from white.
            QCOMPARE(picker->Image1()->pixmap().toImage().pixelColor(w, 4 * h), QColor(Qt::black));
            const QImage pickerShot = picker->grab().toImage();
            const QString pickerPath =
                QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("glyphpicker.png"));
            QVERIFY(pickerShot.save(pickerPath));
            qInfo("glyph picker drawn into %s", qPrintable(pickerPath));
            QTest::mouseClick(picker->Image1(), Qt::LeftButton, {}, cell65);
            QTRY_VERIFY2(!picker->isVisible(), "the picker closed after the click");
          }));
      QCOMPARE(picker->SelectedCode(), 65);
      QCOMPARE(p.Editor()->Editor().CurrentCode, 65);
      QCOMPARE(p.List("ComboBox2")->currentText(), QStringLiteral("41"));
      QCOMPARE(p.List("ComboBox4")->currentText(), QString::number(p.ProgramGlyph(0, 65).Width));

      // Closed with its close box, the picker picks nothing and the code stays.
      QVERIFY(WhileShown(
          picker, [&] { QTest::mouseClick(p.Child<QToolButton>("BitBtn1"), Qt::LeftButton); },
          [&] {
            MoveOver(picker->Image1(), QPoint(1, 1));
            QTRY_VERIFY2(grid.HighlightedCode == 0, "cell 0 framed");
            picker->close();
            QTRY_VERIFY2(!picker->isVisible(), "the picker closed");
          }));
      QCOMPARE(picker->SelectedCode(), -1);
      QCOMPARE(p.Editor()->Editor().CurrentCode, 65);
      p.prompt.Answers = {MsgResult::No};
      QTest::mouseClick(p.Button("Button2"), Qt::LeftButton);
      QTRY_VERIFY2(!p.Editor()->isVisible(), "the editor closed");
    }));
    QCOMPARE(p.ProgramGlyph(0, kCode).Width, 4);
  }
};

QTEST_MAIN(FontEditorTest)
#include "fonteditor_test.moc"
