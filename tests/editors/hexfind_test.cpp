/*
 * Checks the hex search from the typed field to the selected hit. The field becomes a byte
 * pattern, FindStart derives the first offset to try from the document's caret and selection, and
 * FindNext selects what it finds. The document carries the state between searches: the selection
 * left by one hit decides where the next search begins.
 */
#include "editors/hexfind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/hexdocument.h"
#include "fixtures/sample_bytes.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies by iterators, so zero bytes inside s reach the document as data.
HexDocument Doc(const std::string& s) {
  HexDocument d;
  d.LoadBytes(Bytes(s.begin(), s.end()));
  return d;
}

// The field as the dialog hands it on after Enter.
Bytes Pattern(const std::string& typed, FindMode mode) {
  if (mode == FindMode::Text) return SearchPattern(typed, mode);
  // Filtering comes first so that the padding counts digits only: "1 23" becomes "123", then
  // "0123", then the bytes 01 23. Text skips both steps, which would drop letters such as x.
  return SearchPattern(PrepareHexField(FilterHexField(typed)), mode);
}

TEST(HexFind, FieldAndPattern) {
  // The x of a 0x prefix is dropped but its 0 stays as a digit, and the case of the letters is
  // kept here.
  EXPECT_EQ(FilterHexField("0x1g-F f\xF1Z9"), "01Ff9");
  EXPECT_EQ(FilterHexField("zz"), "");
  EXPECT_EQ(PrepareHexField("f"), "0F");
  // An odd number of digits gets a leading zero, so the last digit stays in the low half of the
  // last byte.
  EXPECT_EQ(PrepareHexField("abc"), "0ABC");
  EXPECT_EQ(PrepareHexField("00ff"), "00FF");
  EXPECT_EQ(Pattern("00ff", FindMode::Hexadecimal), (Bytes{0x00, 0xFF}));
  EXPECT_EQ(Pattern("f", FindMode::Hexadecimal), (Bytes{0x0F}));
  EXPECT_EQ(Pattern("1 23", FindMode::Hexadecimal), (Bytes{0x01, 0x23}));
  // Text keeps its case in the pattern, so ignoring case is left to the comparison.
  EXPECT_EQ(Pattern("aB\xD1", FindMode::Text), (Bytes{'a', 'B', 0xD1}));
  EXPECT_TRUE(Pattern("", FindMode::Hexadecimal).empty());
}

// With a selection the search starts one past the end that SetSelEnd placed, even if that end lies
// before the caret: caret 6 and end 1 give 2. In ten bytes an end of 9 would give 10, past the
// data, so the caret is used instead.
TEST(HexFind, WhereTheSearchBegins) {
  struct Row {
    const char* what;
    size_t caret;
    std::optional<size_t> selEnd;  // SetSelEnd after the caret was placed
    size_t start;
  };
  const Row rows[] = {
      {.what = "nothing selected: at the caret", .caret = 3, .selEnd = std::nullopt, .start = 3},
      {.what = "a fresh document: byte 0", .caret = 0, .selEnd = std::nullopt, .start = 0},
      {.what = "after the selection's end", .caret = 2, .selEnd = 4, .start = 5},
      {.what = "a selection ending on the last byte: at the caret",
       .caret = 6,
       .selEnd = 9,
       .start = 6},
      {.what = "a backward selection: after its end", .caret = 6, .selEnd = 1, .start = 2},
  };
  for (const Row& r : rows) {
    HexDocument d = Doc("0123456789");
    d.SetSelStart(r.caret);
    if (r.selEnd) d.SetSelEnd(*r.selEnd);
    EXPECT_EQ(FindStart(d), r.start) << r.what;
  }
}

TEST(HexFind, SearchesSelectTheHit) {
  struct Row {
    const char* what;
    std::string bytes;
    size_t caret;
    std::string field;
    FindMode mode;
    int64_t hit;  // -1: none
  };
  // The explicit length keeps the embedded zeros; without it the string would stop after the first
  // byte. The zero at offset 1 is followed by 7F, so 00 FF first matches at 3.
  const std::string zeros = std::string("\x01\x00\x7F\x00\xFF\x00", 6);
  // The accented row splits its literal because the A would otherwise be read as another digit of
  // the \xD1 escape. D1 and F1 are the upper and lower case of one letter in Latin-1.
  const Row rows[] = {
      {.what = "a pattern only at byte 0 of a fresh window",
       .bytes = "ABCDEF",
       .caret = 0,
       .field = "abc",
       .mode = FindMode::Text,
       .hit = 0},
      {.what = "text ignores case",
       .bytes = "xxABCxx",
       .caret = 0,
       .field = "abc",
       .mode = FindMode::Text,
       .hit = 2},
      {.what = "accented letters too",
       .bytes = "a\xD1"
                "A",
       .caret = 0,
       .field = "\xF1",
       .mode = FindMode::Text,
       .hit = 1},
      {.what = "hex compares exactly",
       .bytes = "xxABCabc",
       .caret = 0,
       .field = "616263",
       .mode = FindMode::Hexadecimal,
       .hit = 5},
      {.what = "00FF: the first zero followed by FF",
       .bytes = zeros,
       .caret = 0,
       .field = "00ff",
       .mode = FindMode::Hexadecimal,
       .hit = 3},
      {.what = "a single digit is searched as 0F",
       .bytes = "\x0E\x0F",
       .caret = 0,
       .field = "f",
       .mode = FindMode::Hexadecimal,
       .hit = 1},
      {.what = "a pattern ending on the last byte",
       .bytes = "....xyz",
       .caret = 0,
       .field = "xyz",
       .mode = FindMode::Text,
       .hit = 4},
      {.what = "nothing before the caret is found",
       .bytes = "abc...",
       .caret = 1,
       .field = "abc",
       .mode = FindMode::Text,
       .hit = -1},
      {.what = "a pattern longer than the bytes",
       .bytes = "ab",
       .caret = 0,
       .field = "abc",
       .mode = FindMode::Text,
       .hit = -1},
      {.what = "an empty pattern finds nothing",
       .bytes = "ab",
       .caret = 0,
       .field = "",
       .mode = FindMode::Text,
       .hit = -1},
  };
  for (const Row& r : rows) {
    HexDocument d = Doc(r.bytes);
    d.SetSelStart(r.caret);
    const Bytes pattern = Pattern(r.field, r.mode);
    const bool found = FindNext(d, pattern, r.mode);
    EXPECT_EQ(found, r.hit >= 0) << r.what;
    if (r.hit >= 0) {
      EXPECT_EQ(d.GetSelStart(), static_cast<size_t>(r.hit)) << r.what;
      // The length is counted in pattern bytes, not typed characters: "616263" selects three.
      EXPECT_EQ(d.GetSelCount(), pattern.size()) << r.what;
    } else {
      // A miss must leave the caret where it was and select nothing.
      EXPECT_FALSE(d.HasSelection()) << r.what;
      EXPECT_EQ(d.GetCursorPosition(), r.caret) << r.what;
    }
  }
}

TEST(HexFind, RepeatedSearchesWalkThroughEveryOccurrence) {
  // Random bytes with a two-byte pattern, cross-checked with std::search: each further search
  // finds the next occurrence that starts after the previous hit's end.
  Bytes bytes = testing::RandomBytes(20000, 77);
  const Bytes pattern = {0x5A, 0x5A};
  // Offsets 0 and 1 together write 5A at 0 to 2, which makes two overlapping occurrences, and 900
  // and 901 do the same. 19998 puts a hit on the last two bytes.
  for (size_t at : {size_t{0}, size_t{1}, size_t{900}, size_t{901}, size_t{19998}}) {
    bytes[at] = 0x5A;
    bytes[at + 1] = 0x5A;
  }
  std::vector<size_t> expected;
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();) {
    expected.push_back(static_cast<size_t>(it - bytes.begin()));
    // Stepping by the pattern's length skips overlapping occurrences, as a search does that starts
    // after the selection. It cannot pass the end, since a hit leaves at least two bytes.
    it += 2;
  }
  ASSERT_GE(expected.size(), 3u);

  HexDocument d;
  d.LoadBytes(bytes);
  std::vector<size_t> found;
  while (FindNext(d, pattern, FindMode::Hexadecimal)) {
    found.push_back(d.GetSelStart());
    // The hit at the last bytes: searching again starts at the caret, which is on that hit.
    if (d.GetSelEnd() == bytes.size() - 1) break;
    // Stops a search that keeps returning hits, which would otherwise loop without end.
    ASSERT_LT(found.size(), expected.size() + 1);
  }
  EXPECT_EQ(found, expected);
  // The last hit ends on byte 19999, so the start falls back to the caret at 19998 and the same
  // hit is found again.
  ASSERT_TRUE(FindNext(d, pattern, FindMode::Hexadecimal));
  EXPECT_EQ(d.GetSelStart(), 19998u);
}

}  // namespace
}  // namespace tessera
