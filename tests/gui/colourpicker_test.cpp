// The colour picker pop-up and the screen-visibility dialog on the offscreen platform: the
// swatches and the mark, the status texts of mouse moves, the result of a click on a swatch or
// beside them, and the visibility mask through the 32 boxes.

#include "editors/windows/colourpicker.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "editors/windows/visibilitydialog.h"
#include "firmware/messagetable.h"

using namespace tessera;

namespace {

PaletteEntries SamplePalette() {
  PaletteEntries p;
  for (int i = 0; i < kPaletteEntries; ++i) {
    p[static_cast<size_t>(i)] = {static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - 16 * i),
                                 static_cast<uint8_t>(i), static_cast<uint8_t>(i % 4)};
  }
  return p;
}

QPoint Centre(int swatch) {
  const PickerRect r = PickerSwatchRect(swatch);
  return {r.Left + r.Width / 2, r.Top + r.Height / 2};
}

struct Picker {
  explicit Picker(uint8_t selected) : form(nullptr, SamplePalette(), selected, messages, Sink()) {
    messages.LoadBuiltins();
  }
  TForm11::StatusSink Sink() {
    return [this](const std::string& text) { status.push_back(text); };
  }
  // Shows the pop-up modally without blocking the test, and waits until it is on screen.
  bool Open() {
    form.open();
    return QTest::qWaitForWindowExposed(&form);
  }

  MessageTable messages;
  std::vector<std::string> status;
  TForm11 form;
};

}  // namespace

class ColourPickerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void swatchesShowThePaletteAndTheMark() {
    Picker p(5);
    QCOMPARE(p.form.size(), QSize(101, 101));
    QVERIFY(p.form.windowFlags() & Qt::FramelessWindowHint);
    const PaletteEntries pal = SamplePalette();
    for (int i = 0; i < kPaletteEntries; ++i) {
      QLabel* s = p.form.Swatch(i);
      const TPaletteEntry& e = pal[static_cast<size_t>(i)];
      QCOMPARE(s->palette().color(QPalette::Window), QColor(e.R, e.G, e.B));
      QCOMPARE(s->text(), i == 5 ? QStringLiteral("X") : QString());
      QCOMPARE(s->geometry().topLeft(), QPoint(PickerSwatchRect(i).Left, PickerSwatchRect(i).Top));
    }
    // The mark pulses on a 60 ms timer; each tick greys every swatch's caption one step on.
    QVERIFY(p.form.PulseTimer()->isActive());
    QCOMPARE(p.form.PulseTimer()->interval(), 60);
    QCOMPARE(p.form.Swatch(5)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    p.form.Timer1Timer();
    p.form.Timer1Timer();
    QCOMPARE(p.form.Swatch(5)->palette().color(QPalette::WindowText), QColor(60, 60, 60));
    QCOMPARE(p.form.Swatch(0)->palette().color(QPalette::WindowText), QColor(60, 60, 60));
    // A selection of 16 or more marks nothing.
    Picker none(16);
    for (int i = 0; i < kPaletteEntries; ++i) QVERIFY(none.form.Swatch(i)->text().isEmpty());
  }

  void movesDescribeTheSwatchUnderThePointer() {
    Picker p(0);
    QVERIFY(p.Open());
    QTest::mouseMove(&p.form, Centre(10));
    QTRY_VERIFY2(!p.status.empty(), "a status text after a move over swatch 10");
    QCOMPARE(p.status.back(), PickerStatusText(p.messages, 10, SamplePalette()[10]));
    QTest::mouseMove(&p.form, QPoint(2, 2));
    QTRY_VERIFY2(p.status.back().empty(), "an empty status text beside the swatches");
    p.form.reject();
  }

  void aClickEndsThePick_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("result");
    QTest::newRow("swatch 12") << 5 << Centre(12) << 13;
    QTest::newRow("swatch 0") << 9 << Centre(0) << 1;
    QTest::newRow("beside the swatches") << 5 << QPoint(2, 99) << 6;
    QTest::newRow("outside the pop-up") << 7 << QPoint(-40, 300) << 8;
  }

  void aClickEndsThePick() {
    QFETCH(int, selected);
    QFETCH(QPoint, at);
    QFETCH(int, result);
    Picker p(static_cast<uint8_t>(selected));
    QSignalSpy finished(&p.form, &QDialog::finished);
    QVERIFY(p.Open());
    QTest::mousePress(&p.form, Qt::LeftButton, {}, at);
    QTRY_VERIFY2(!p.form.isVisible(), "the pop-up closed after the click");
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), result);
    QCOMPARE(p.form.result(), result);
    // The status bar is cleared, and the mark stops.
    QVERIFY(!p.status.empty() && p.status.back().empty());
    QVERIFY(!p.form.PulseTimer()->isActive());
  }

  void aRightClickDoesNotEndThePick() {
    Picker p(3);
    QVERIFY(p.Open());
    QTest::mousePress(&p.form, Qt::RightButton, {}, Centre(9));
    QVERIFY(p.form.isVisible());
    QCOMPARE(p.form.State().Selected, uint8_t{3});
    p.form.reject();
  }

  void visibilityBoxesHoldTheMask() {
    MessageTable m;
    m.LoadBuiltins();
    TForm13 form(m);
    QCOMPARE(form.size(), QSize(206, 262));
    QCOMPARE(form.windowTitle(), QStringLiteral("Visibilidad"));
    QCOMPARE(form.Box(0)->text(), QStringLiteral("Pantalla 00"));
    QCOMPARE(form.Box(31)->text(), QStringLiteral("Pantalla 1F"));
    QCOMPARE(form.Box(16)->geometry().topLeft(), QPoint(116, 4));
    QCOMPARE(form.Box(15)->geometry().topLeft(), QPoint(12, 4 + 15 * 16));

    form.SetMask(0x80000001u);
    for (int n = 0; n < kScreenCount; ++n) QCOMPARE(form.Box(n)->isChecked(), n == 0 || n == 31);
    form.SetMask(0);
    for (int n = 0; n < kScreenCount; ++n) QVERIFY(!form.Box(n)->isChecked());

    // Shown modally: the user ticks screen 0x12 and closes the dialog by its title bar; the caller
    // reads the new mask from the boxes.
    bool sawDialog = false;
    QTimer::singleShot(0, &form, [&] {
      sawDialog = form.isVisible();
      QTest::mouseClick(form.Box(0x12), Qt::LeftButton);
      form.close();
    });
    form.Mostrar(0x00000300u);
    QVERIFY(sawDialog);
    QCOMPARE(form.Mask(), 0x00040300u);
  }

  void visibilityTextsFollowTheLanguage() {
    MessageTable m;
    m.LoadBuiltins();
    TForm13 form(m);
    m.Set(164, "Visibility");
    m.Set(165 + 0x1F, "Screen 1F");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Visibility"));
    QCOMPARE(form.Box(31)->text(), QStringLiteral("Screen 1F"));
    form.close();
  }
};

QTEST_MAIN(ColourPickerTest)
#include "colourpicker_test.moc"
