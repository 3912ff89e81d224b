/*
 * Drives the hex editor's document through its public calls and compares the bytes, caret and
 * selection with what they should be. Tables and short scripts with hand-written results cover the
 * grid layout, typing, selection ends, undo and the size limit. After them, a long random run
 * plays the same commands into the document and into a small model built on a plain vector. Size,
 * caret and selection are compared after every random step and the full bytes at intervals, so a
 * difference shows up near the command that caused it.
 */
#include "editors/hexdocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/sample_bytes.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;

// The tests that use this rely on the state after a load: caret at byte 0, high digit next, hex
// column active and nothing selected.
HexDocument Doc(const Bytes& bytes) {
  HexDocument d;
  d.LoadBytes(bytes);
  return d;
}

// One number goes to both setters, and each judges it by its own rule. The rows 11/12 and 32/33
// sit on both sides of the accepted line lengths; a refused length falls back to 16. A column
// width stays at 1 or 2 and otherwise becomes 4, so 12 is kept as a line length but not as a
// width.
TEST(HexDocument, LayoutTakesOnlyWhatTheGridDraws) {
  struct Row {
    int given;
    int bytesPerLine;
    int columnWidth;
  };
  const Row rows[] = {
      {.given = 0, .bytesPerLine = 16, .columnWidth = 4},
      {.given = 1, .bytesPerLine = 16, .columnWidth = 1},
      {.given = 2, .bytesPerLine = 16, .columnWidth = 2},
      {.given = 3, .bytesPerLine = 16, .columnWidth = 4},
      {.given = 11, .bytesPerLine = 16, .columnWidth = 4},
      {.given = 12, .bytesPerLine = 12, .columnWidth = 4},
      {.given = 32, .bytesPerLine = 32, .columnWidth = 4},
      {.given = 33, .bytesPerLine = 16, .columnWidth = 4},
      {.given = 200, .bytesPerLine = 16, .columnWidth = 4},
      {.given = -4, .bytesPerLine = 16, .columnWidth = 4},
  };
  for (const Row& r : rows) {
    HexDocument d;
    d.SetBytesPerLine(r.given);
    d.SetBytesPerColumn(r.given);
    EXPECT_EQ(d.BytesPerLine(), r.bytesPerLine) << r.given;
    EXPECT_EQ(d.BytesPerColumn(), r.columnWidth) << r.given;
  }
}

// Each row sets up a document, feeds it the keys one by one and checks the bytes and the caret.
TEST(HexDocument, TypingDigitsAndCharacters) {
  struct Row {
    const char* what;
    Bytes start;
    size_t caret;
    bool inChar;
    bool insert;
    std::string keys;
    Bytes expected;
    size_t caretAfter;
  };
  // The caret counts bytes and moves on only after a low digit. With "fe7" from byte 0, f and e
  // make 0xFE and move the caret to 1, then 7 replaces only the high half of 0x22, giving 0x72
  // with the caret still at 1.
  const Row rows[] = {
      {.what = "high then low digit overwrite one byte",
       .start = {0x11, 0x22, 0x33},
       .caret = 1,
       .inChar = false,
       .insert = false,
       .keys = "aB",
       .expected = {0x11, 0xAB, 0x33},
       .caretAfter = 2},
      {.what = "three digits run into the next byte",
       .start = {0x11, 0x22, 0x33},
       .caret = 0,
       .inChar = false,
       .insert = false,
       .keys = "fe7",
       .expected = {0xFE, 0x72, 0x33},
       .caretAfter = 1},
      {.what = "keys that are no digits change nothing",
       .start = {0x11, 0x22},
       .caret = 0,
       .inChar = false,
       .insert = false,
       .keys = "g-z 9",
       .expected = {0x91, 0x22},
       .caretAfter = 0},
      {.what = "past the last byte digits append",
       .start = {0x11},
       .caret = 1,
       .inChar = false,
       .insert = false,
       .keys = "c0d",
       .expected = {0x11, 0xC0, 0xD0},
       .caretAfter = 2},
      {.what = "an empty document grows",
       .start = {},
       .caret = 0,
       .inChar = false,
       .insert = false,
       .keys = "42",
       .expected = {0x42},
       .caretAfter = 1},
      {.what = "insert mode makes a new byte at each high digit",
       .start = {0x11, 0x22},
       .caret = 1,
       .inChar = false,
       .insert = true,
       .keys = "abc",
       .expected = {0x11, 0xAB, 0xC0, 0x22},
       .caretAfter = 2},
      {.what = "characters overwrite bytes",
       .start = {0x00, 0x00, 0x00},
       .caret = 1,
       .inChar = true,
       .insert = false,
       .keys = "Hi",
       .expected = {0x00, 'H', 'i'},
       .caretAfter = 3},
      {.what = "characters append past the end",
       .start = {0x00},
       .caret = 0,
       .inChar = true,
       .insert = false,
       .keys = "\xF1z",
       .expected = {0xF1, 'z'},
       .caretAfter = 2},
      {.what = "characters in insert mode",
       .start = {0x01, 0x02},
       .caret = 1,
       .inChar = true,
       .insert = true,
       .keys = "ab",
       .expected = {0x01, 'a', 'b', 0x02},
       .caretAfter = 3},
  };
  for (const Row& r : rows) {
    // A new document for each row keeps insert mode, the column and a half-typed byte from
    // reaching the next row.
    HexDocument d = Doc(r.start);
    d.SetInCharField(r.inChar);
    d.SetSelStart(r.caret);
    d.InsertMode = r.insert;
    for (char k : r.keys) {
      if (r.inChar) {
        // Where char is signed, "\xF1" is negative; the cast turns it back into the byte 0xF1.
        d.TypeCharacter(static_cast<uint8_t>(k));
      } else {
        d.TypeHexDigit(k);
      }
    }
    EXPECT_EQ(d.AllBytes(), r.expected) << r.what;
    EXPECT_EQ(d.GetCursorPosition(), r.caretAfter) << r.what;
  }
  // In the wrong column neither kind of key does anything.
  HexDocument d = Doc({0x10});
  EXPECT_FALSE(d.TypeCharacter('a'));
  d.SetInCharField(true);
  EXPECT_FALSE(d.TypeHexDigit('a'));
  EXPECT_EQ(d.AllBytes(), Bytes{0x10});
}

// Both selection ends are inclusive and keep the order in which they were set, so start 4 and end
// 1 count 4 - 1 + 1 = 4 bytes. Setting the start also places the caret and drops the old
// selection.
TEST(HexDocument, SelectionEnds) {
  HexDocument d = Doc({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(d.GetSelCount(), 0u);
  d.SetSelStart(4);
  d.SetSelEnd(1);
  EXPECT_EQ(d.GetSelStart(), 4u);
  EXPECT_EQ(d.GetSelEnd(), 1u);
  EXPECT_EQ(d.GetSelCount(), 4u);
  EXPECT_EQ(d.SelectionLow(), 1u);
  EXPECT_EQ(d.GetCursorPosition(), 4u);
  // The end set on the caret's own byte selects that byte.
  d.SetSelStart(2);
  d.SetSelEnd(2);
  EXPECT_EQ(d.GetSelCount(), 1u);
  // Ends beyond the last byte stop at it.
  d.SetSelEnd(99);
  EXPECT_EQ(d.GetSelEnd(), 5u);
  // The caret may stand one past the last byte, where typing appends, so 99 becomes 6 here while a
  // selection end stops at 5.
  d.SetSelStart(99);
  EXPECT_EQ(d.GetCursorPosition(), 6u);
  EXPECT_EQ(d.GetSelCount(), 0u);

  // The keys and the mouse: the selection runs from where it started to the moving caret.
  d.SetSelStart(1);
  // The first extending move fixes the start at the caret's old byte, 1; the second moves only the
  // end.
  d.MoveCaret(3, 0, true);
  d.MoveCaret(4, 1, true);
  EXPECT_EQ(d.GetSelStart(), 1u);
  EXPECT_EQ(d.GetSelEnd(), 4u);
  EXPECT_EQ(d.GetCursorPosition(), 4u);
  EXPECT_EQ(d.CaretNibble(), 1);
  d.MoveCaret(0, 0, false);
  EXPECT_FALSE(d.HasSelection());

  d.SelectAll();
  EXPECT_EQ(d.GetSelCount(), 6u);
  EXPECT_EQ(d.SelectionLow(), 0u);
  HexDocument empty;
  // An empty document has no byte to select, so neither call may leave a selection of one byte.
  empty.SelectAll();
  empty.SetSelEnd(0);
  EXPECT_EQ(empty.GetSelCount(), 0u);
}

// The edits build up a chain of steps that the undos below walk back in full, so an edit added
// here needs its own undo there.
TEST(HexDocument, EditsOfTheSelectionAndTheirUndo) {
  HexDocument d;
  d.CreateEmptyFile();
  EXPECT_FALSE(d.CanUndo());
  d.InsertBuffer(Bytes{1, 2, 3, 4, 5, 6}, 0);
  EXPECT_EQ(d.UndoDescription(), kInsertBufferStep);
  EXPECT_EQ(d.GetCursorPosition(), 0u);

  d.SetSelStart(1);
  d.SetSelEnd(3);
  d.DeleteSelection();
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 5, 6}));
  EXPECT_EQ(d.GetCursorPosition(), 1u);
  EXPECT_FALSE(d.HasSelection());

  // A backward selection: bytes 1 and 2 (5 and 6) go, three bytes come in at the lower end, and
  // the caret lands behind them at 1 + 3 = 4.
  d.SetSelStart(2);
  d.SetSelEnd(1);
  d.ReplaceSelection(Bytes{9, 9, 9});
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 9, 9, 9}));
  EXPECT_EQ(d.GetCursorPosition(), 4u);
  EXPECT_NE(d.UndoDescription(), kInsertBufferStep);

  // Nothing selected: the bytes go in at the caret, recorded like a loaded buffer.
  d.SetSelStart(1);
  d.ReplaceSelection(Bytes{7});
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 7, 9, 9, 9}));
  EXPECT_EQ(d.UndoDescription(), kInsertBufferStep);

  d.SetSelStart(0);
  d.TypeHexDigit('c');
  EXPECT_EQ(d.AllBytes(), (Bytes{0xC1, 7, 9, 9, 9}));

  // Each undo reverts one step, last first, and puts the caret back.
  d.Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 7, 9, 9, 9}));
  EXPECT_EQ(d.GetCursorPosition(), 0u);
  d.Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 9, 9, 9}));
  d.Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 5, 6}));
  d.Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{1, 2, 3, 4, 5, 6}));
  d.Undo();
  EXPECT_EQ(d.GetDataSize(), 0u);
  EXPECT_FALSE(d.CanUndo());

  // Loading drops every step.
  d.TypeHexDigit('1');
  d.LoadBytes(Bytes{8});
  EXPECT_FALSE(d.CanUndo());
}

// The limit itself is a permitted size: from one byte below it, two more bytes are refused and one
// fits. The size check at the end also shows that the refused calls added nothing.
TEST(HexDocument, RefusesToGrowPastTheLimit) {
  HexDocument d;
  d.CreateEmptyFile();
  EXPECT_FALSE(d.LoadBytes(Bytes(kMaxHexDocument + 1)));
  ASSERT_TRUE(d.LoadBytes(Bytes(kMaxHexDocument - 1, 0x55)));
  EXPECT_FALSE(d.InsertBuffer(Bytes{1, 2}, 0));
  EXPECT_TRUE(d.InsertBuffer(Bytes{1}, 0));
  d.SetSelStart(d.GetDataSize());
  EXPECT_FALSE(d.TypeHexDigit('1'));
  d.SetSelStart(0);
  d.SetSelEnd(0);
  // A replacement is measured by its net growth: one byte for two would pass the limit, one for
  // one leaves the size as it is.
  EXPECT_FALSE(d.ReplaceSelection(Bytes{1, 2}));
  EXPECT_TRUE(d.ReplaceSelection(Bytes{2}));
  EXPECT_EQ(d.GetDataSize(), kMaxHexDocument);
  EXPECT_EQ(d.At(0), 2);
}

// The document against a plain vector driven by the same random commands: a reference model
// written from the rules of the caret, the selection, typing and undo, with full copies of the
// bytes as its undo record.
struct Reference {
  Bytes bytes;
  // Runs from 0 to bytes.size(); the upper value is the append position and holds no byte.
  size_t caret = 0;
  // 0 when the next digit is the high one, 1 when it is the low one. It is 1 only with the caret
  // on an existing byte, since the low digit is written without a bounds check.
  int nibble = 0;
  bool inChar = false;
  bool insert = false;
  std::optional<std::pair<size_t, size_t>> sel;  // start, end
  std::vector<Bytes> history;

  size_t Low() const { return sel ? std::min(sel->first, sel->second) : caret; }
  size_t Count() const {
    return sel ? std::max(sel->first, sel->second) - std::min(sel->first, sel->second) + 1 : 0;
  }
  // Must run before the bytes change, because undo restores exactly this copy.
  void Save() { history.push_back(bytes); }

  void Digit(int v) {
    Save();
    // Typing drops the selection but leaves its bytes in place, unlike a paste.
    sel.reset();
    if (nibble == 0) {
      // Only a high digit can add a byte, with its low half zero: a on an empty document gives
      // 0xA0, and the following b turns it into 0xAB even in insert mode. Each digit is a step of
      // its own for undo.
      if (insert || caret == bytes.size()) {
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(caret),
                     static_cast<uint8_t>(v << 4));
      } else {
        bytes[caret] = static_cast<uint8_t>((bytes[caret] & 0x0F) | v << 4);
      }
      nibble = 1;
    } else {
      bytes[caret] = static_cast<uint8_t>((bytes[caret] & 0xF0) | v);
      ++caret;
      nibble = 0;
    }
  }
  void Char(uint8_t c) {
    Save();
    sel.reset();
    if (insert || caret == bytes.size()) {
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(caret), c);
    } else {
      bytes[caret] = c;
    }
    ++caret;
  }
  void Replace(const Bytes& add) {
    const size_t low = Low();
    // Pasting nothing over nothing records no step, yet it still sends the caret back to the high
    // digit.
    if (add.empty() && !sel) {
      caret = low;
      nibble = 0;
      return;
    }
    Save();
    // Without a selection Count() is 0, so this erases nothing and the paste becomes an insert at
    // the caret. Low() and Count() depend on the selection, which is therefore reset only
    // afterwards.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(low),
                bytes.begin() + static_cast<std::ptrdiff_t>(low + Count()));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(low), add.begin(), add.end());
    sel.reset();
    caret = low + add.size();
    nibble = 0;
  }
  void Delete() {
    // Unlike an empty paste, this leaves the digit position alone too.
    if (!sel) return;
    Save();
    const size_t low = Low();
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(low),
                bytes.begin() + static_cast<std::ptrdiff_t>(low + Count()));
    sel.reset();
    caret = low;
    nibble = 0;
  }
  void Move(size_t pos, int nib, bool extend) {
    pos = std::min(pos, bytes.size());
    if (extend && !bytes.empty()) {
      const size_t last = bytes.size() - 1;
      // The start comes from the caret before it moves, held to the last byte. In 6 bytes,
      // extending from caret 6 to 2 selects 5 to 2, four bytes. The 0 is a placeholder that the
      // next line overwrites.
      if (!sel) sel = std::make_pair(std::min(caret, last), size_t{0});
      sel->second = std::min(pos, last);
    } else {
      sel.reset();
    }
    caret = pos;
    // The character column and the append position have no low digit to stand on.
    nibble = inChar || pos == bytes.size() ? 0 : nib;
  }
};

TEST(HexDocument, MatchesAPlainModelUnderRandomCommands) {
  // Fixed seeds make a failing run repeatable from the seed and step in its message.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    HexDocument d;
    Reference r;
    r.bytes = testing::RandomBytes(200 + below(3000), seed);
    d.LoadBytes(r.bytes);
    for (int step = 0; step < 1500; ++step) {
      const unsigned op = rng() % 16;
      std::string what;
      if (op < 4) {
        const size_t pos = below(r.bytes.size() + 1);
        const int nib = static_cast<int>(rng() % 2);
        const bool extend = rng() % 3 == 0;
        what = "move";
        d.MoveCaret(pos, nib, extend);
        r.Move(pos, nib, extend);
      } else if (op < 7) {
        const int v = static_cast<int>(rng() % 16);
        what = "digit";
        d.TypeHexDigit("0123456789abcdef"[v]);
        // The document gets the digit in either column, the model only in the hex column, so a
        // digit accepted in the wrong column shows as a difference.
        if (!r.inChar) r.Digit(v);
      } else if (op < 8) {
        const auto c = static_cast<uint8_t>(rng());
        what = "char";
        d.TypeCharacter(c);
        if (r.inChar) r.Char(c);
      } else if (op < 9) {
        what = "column";
        r.inChar = !r.inChar;
        r.nibble = 0;
        d.SetInCharField(r.inChar);
      } else if (op < 10) {
        what = "insert mode";
        r.insert = !r.insert;
        d.InsertMode = r.insert;
      } else if (op < 12) {
        // A paste: over the selection, or at the caret (then recorded as a loaded buffer).
        const Bytes add = testing::RandomBytes(below(40), static_cast<uint32_t>(step));
        what = "replace";
        d.ReplaceSelection(add);
        r.Replace(add);
      } else if (op < 13) {
        what = "delete";
        d.DeleteSelection();
        r.Delete();
      } else if (op < 15) {
        what = "undo";
        // The model's history decides whether there is a step to undo, so a command that records
        // too few steps in the document fails the check below.
        if (!r.history.empty()) {
          ASSERT_TRUE(d.CanUndo());
          d.Undo();
          r.bytes = r.history.back();
          r.history.pop_back();
          // The caret goes back to where the step found it (the explicit undo test checks where);
          // here it is taken from the document and only checked to lie inside.
          r.sel.reset();
          r.caret = d.GetCursorPosition();
          r.nibble = d.CaretNibble();
          r.inChar = d.GetInCharField();
          ASSERT_LE(r.caret, r.bytes.size());
        }
      } else {
        what = "select all";
        d.SelectAll();
        if (r.bytes.empty()) {
          r.sel.reset();
        } else {
          // Selecting all puts the caret on the first byte, not at the selection's end as an
          // extending move would.
          r.caret = 0;
          r.nibble = 0;
          r.sel = std::make_pair(size_t{0}, r.bytes.size() - 1);
        }
      }
      const std::string at =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what;
      ASSERT_EQ(d.GetDataSize(), r.bytes.size()) << at;
      ASSERT_EQ(d.GetCursorPosition(), r.caret) << at;
      ASSERT_EQ(d.CaretNibble(), r.nibble) << at;
      ASSERT_EQ(d.GetSelCount(), r.Count()) << at;
      if (r.sel) {
        ASSERT_EQ(d.GetSelStart(), r.sel->first) << at;
        ASSERT_EQ(d.GetSelEnd(), r.sel->second) << at;
      }
      // Comparing all bytes is costlier, so it runs every 25th step; the edit at fault may lie up
      // to 24 steps before the one named.
      if (step % 25 == 0) ASSERT_EQ(d.AllBytes(), r.bytes) << at;
    }
    // The last step is 1499, which the check in the loop skips, so the final edits are compared
    // here.
    EXPECT_EQ(d.AllBytes(), r.bytes) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tessera
