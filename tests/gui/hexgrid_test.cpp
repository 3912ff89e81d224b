// The hex grid on its own, over a document of 100 bytes in rows of 16: the caret's keys, typing,
// and where the mouse puts the caret.

#include "editors/windows/hexgrid.h"

#include <QtTest>
#include <vector>

#include "editors/hexdocument.h"

using namespace tessera;

namespace {

struct Grid {
  Grid() {
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    doc.LoadBytes(bytes);
    grid.SetDocument(&doc);
    grid.resize(700, 80);
    grid.show();
  }
  HexDocument doc;
  THexGrid grid;
};

// A key with its modifiers, written as the rows below name them.
struct Key {
  Qt::Key Code;
  Qt::KeyboardModifiers Mods;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Key>)

class HexGridTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void keysMoveTheCaret_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<std::vector<Key>>("keys");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("nibble");
    QTest::addColumn<bool>("inChar");
    QTest::addColumn<int>("selCount");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("right steps digit by digit")
        << 0
        << std::vector<Key>{{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}}
        << 1 << 1 << false << 0;
    QTest::newRow("left stops at the first digit")
        << 0 << std::vector<Key>{{Qt::Key_Left, none}} << 0 << 0 << false << 0;
    QTest::newRow("left from a high digit goes to the low digit before")
        << 5 << std::vector<Key>{{Qt::Key_Left, none}} << 4 << 1 << false << 0;
    QTest::newRow("down and up by a row")
        << 3 << std::vector<Key>{{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}}
        << 19 << 0 << false << 0;
    QTest::newRow("down stops at the last row")
        << 90 << std::vector<Key>{{Qt::Key_Down, none}} << 90 << 0 << false << 0;
    QTest::newRow("home and end of the row")
        << 21 << std::vector<Key>{{Qt::Key_End, none}} << 31 << 0 << false << 0;
    QTest::newRow("home of the row")
        << 21 << std::vector<Key>{{Qt::Key_Home, none}} << 16 << 0 << false << 0;
    QTest::newRow("ctrl end: after the last byte")
        << 21 << std::vector<Key>{{Qt::Key_End, Qt::ControlModifier}} << 100 << 0 << false << 0;
    QTest::newRow("shift selects whole bytes")
        << 10
        << std::vector<Key>{{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}}
        << 12 << 0 << false << 3;
    QTest::newRow("tab to the characters, where right steps by byte")
        << 10 << std::vector<Key>{{Qt::Key_Tab, none}, {Qt::Key_Right, none}} << 11 << 0 << true
        << 0;
    QTest::newRow("a move without shift drops the selection")
        << 10 << std::vector<Key>{{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Left, none}} << 25
        << 1 << false << 0;
  }

  void keysMoveTheCaret() {
    QFETCH(int, start);
    QFETCH(std::vector<Key>, keys);
    QFETCH(int, caret);
    QFETCH(int, nibble);
    QFETCH(bool, inChar);
    QFETCH(int, selCount);
    Grid g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    g.doc.SetSelStart(static_cast<size_t>(start));
    for (const Key& k : keys) QTest::keyClick(&g.grid, k.Code, k.Mods);
    QCOMPARE(int(g.doc.GetCursorPosition()), caret);
    QCOMPARE(g.doc.CaretNibble(), nibble);
    QCOMPARE(g.doc.GetInCharField(), inChar);
    QCOMPARE(int(g.doc.GetSelCount()), selCount);
  }

  void pageDownMovesByTheRowsInView() {
    Grid g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    const int rows = g.grid.VisibleRows();
    QVERIFY(rows >= 2 && rows <= 6);
    QTest::keyClick(&g.grid, Qt::Key_PageDown);
    QCOMPARE(int(g.doc.GetCursorPosition()), 16 * rows);
    QTest::keyClick(&g.grid, Qt::Key_PageDown);
    QTest::keyClick(&g.grid, Qt::Key_PageDown);
    QCOMPARE(int(g.doc.GetCursorPosition()), 100);
    // The caret's row is in view.
    QVERIFY(g.grid.FirstVisibleRow() + size_t(rows) > 100 / 16);
  }

  void typingAndTheMouse() {
    Grid g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    QSignalSpy edited(&g.grid, &THexGrid::Edited);
    QSignalSpy clicked(&g.grid, &THexGrid::Clicked);
    // A click on the low digit of byte 33, then a digit there.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {},
                      g.grid.CellRect(33, false, 1).center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(int(g.doc.GetCursorPosition()), 33);
    QCOMPARE(g.doc.CaretNibble(), 1);
    QTest::keyClicks(&g.grid, "e");
    QCOMPARE(g.doc.At(33), uint8_t{0x2E});
    QCOMPARE(int(g.doc.GetCursorPosition()), 34);
    QCOMPARE(edited.count(), 1);
    // Keys that are no digits type nothing in the hex column.
    QTest::keyClicks(&g.grid, "z");
    QCOMPARE(edited.count(), 1);
    // A click in the character column, then a character.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.grid.CellRect(40, true).center());
    QVERIFY(g.doc.GetInCharField());
    // ñ, 0xF1 in the code page.
    QTest::sendKeyEvent(QTest::Click, &g.grid, Qt::Key_Ntilde, QString::fromUtf8("\xC3\xB1"),
                        Qt::NoModifier);
    QCOMPARE(g.doc.At(40), uint8_t{0xF1});
    // Shift and a click select from the caret.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g.grid.CellRect(44, true).center());
    QCOMPARE(int(g.doc.GetSelCount()), 4);
    QCOMPARE(int(g.doc.SelectionLow()), 41);
    // The hit test and the cell geometry agree on every byte of a row, in both columns.
    for (size_t pos = 16; pos < 32; ++pos) {
      for (bool chars : {false, true}) {
        const THexGrid::Hit hit = g.grid.HitAt(g.grid.CellRect(pos, chars, 1).center());
        QCOMPARE(hit.Pos, pos);
        QCOMPARE(hit.CharColumn, chars);
      }
    }
  }
};

QTEST_MAIN(HexGridTest)
#include "hexgrid_test.moc"
