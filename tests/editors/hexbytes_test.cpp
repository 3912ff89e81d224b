#include "editors/hexbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fixtures/sample_bytes.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Letters of the code page folded by a table of their own: A-Z, the accented capitals 0xC0 to
// 0xDE except the multiplication sign, and the four capitals among 0x8A to 0x9F.
uint8_t FoldOf(uint8_t b) {
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<uint8_t>(b + 32);
  if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<uint8_t>(b + 16);
  if (b == 0x9F) return 0xFF;
  return b;
}

// Every match position from start on, with the pattern inside [0, last].
int64_t ReferenceFind(const Bytes& hay, const Bytes& pattern, size_t start, size_t last,
                      bool ignoreCase) {
  if (pattern.empty() || hay.empty()) return -1;
  last = std::min(last, hay.size() - 1);
  for (size_t p = start; p + pattern.size() <= last + 1; ++p) {
    bool ok = true;
    for (size_t k = 0; k < pattern.size() && ok; ++k) {
      const uint8_t a = hay[p + k];
      const uint8_t b = pattern[k];
      ok = ignoreCase ? FoldOf(a) == FoldOf(b) : a == b;
    }
    if (ok) return static_cast<int64_t>(p);
  }
  return -1;
}

TEST(HexText, BytesToTextAndBack) {
  struct Row {
    const char* text;
    Bytes bytes;
  };
  const Row rows[] = {
      {.text = "dead-BE EF 1", .bytes = {0xDE, 0xAD, 0xBE, 0xEF}},
      {.text = "00ff10", .bytes = {0x00, 0xFF, 0x10}},
      {.text = "", .bytes = {}},
      {.text = "7", .bytes = {}},
      // The x and the g are skipped, so the digits are 0 1 2 3 4 and the 4 stays alone.
      {.text = "0x12 gg 3\r\n4", .bytes = {0x01, 0x23}},
      {.text = "A\xC1"
               "B",
       .bytes = {0xAB}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(HexTextToBytes(r.text), r.bytes) << '"' << r.text << '"';
  }
  EXPECT_EQ(BytesToHexText(Bytes{0x00, 0x0A, 0xF0, 0xFF}), "000AF0FF");
  EXPECT_EQ(BytesToHexText(Bytes{}), "");

  const Bytes all = testing::RandomBytes(4096, 5);
  const std::string text = BytesToHexText(all);
  ASSERT_EQ(text.size(), 2 * all.size());
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(HexTextToBytes(text), all);
}

// Random edits applied to the chunked bytes and to a plain vector must leave both the same, and
// every search must agree with a plain scan.
TEST(HexBytes, MatchesAPlainVectorUnderRandomEdits) {
  std::mt19937 rng(1234);
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  HexBytes bytes;
  Bytes ref;
  size_t mostChunks = 0;
  for (int step = 0; step < 3000; ++step) {
    const unsigned op = rng() % 10;
    if (op < 4 || ref.size() < 16) {
      // Mostly short inserts, now and then one of tens of kilobytes that needs chunks of its own.
      const size_t n = rng() % 20 == 0 ? 20000 + below(70000) : 1 + below(64);
      const Bytes add = testing::RandomBytes(n, static_cast<uint32_t>(step));
      const size_t pos = below(ref.size() + 1);
      bytes.Insert(pos, add);
      ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(pos), add.begin(), add.end());
    } else if (op < 7) {
      const size_t n = rng() % 20 == 0 ? below(60000) : 1 + below(64);
      const size_t pos = below(ref.size());
      bytes.Erase(pos, n);
      ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(pos),
                ref.begin() + static_cast<std::ptrdiff_t>(std::min(ref.size(), pos + n)));
    } else if (op < 8) {
      const size_t pos = below(ref.size());
      const auto v = static_cast<uint8_t>(rng());
      bytes.Set(pos, v);
      ref[pos] = v;
    } else {
      // A pattern cut from the bytes themselves, sometimes across a chunk boundary, searched from
      // a random start with and without case.
      const size_t from = below(ref.size());
      const size_t len = 1 + below(std::min<size_t>(12, ref.size() - from));
      const Bytes pattern(ref.begin() + static_cast<std::ptrdiff_t>(from),
                          ref.begin() + static_cast<std::ptrdiff_t>(from + len));
      const size_t start = below(ref.size());
      const size_t last = rng() % 2 == 0 ? ref.size() - 1 : below(ref.size());
      const bool fold = rng() % 2 == 0;
      ASSERT_EQ(bytes.Find(pattern, start, last, fold),
                ReferenceFind(ref, pattern, start, last, fold))
          << "step " << step;
    }
    ASSERT_EQ(bytes.size(), ref.size()) << "step " << step;
    if (!ref.empty()) {
      const size_t probe = below(ref.size());
      ASSERT_EQ(bytes.At(probe), ref[probe]) << "step " << step;
      const size_t n = below(5000);
      const Bytes part = bytes.Copy(probe, n);
      ASSERT_TRUE(
          std::equal(part.begin(), part.end(), ref.begin() + static_cast<std::ptrdiff_t>(probe),
                     ref.begin() + static_cast<std::ptrdiff_t>(std::min(ref.size(), probe + n))))
          << "step " << step;
    }
    if (step % 100 == 0) ASSERT_EQ(bytes.All(), ref) << "step " << step;
    mostChunks = std::max(mostChunks, bytes.ChunkCount());
  }
  EXPECT_EQ(bytes.All(), ref);
  // The edits must have worked across many chunks, or the test proves little.
  EXPECT_GT(mostChunks, 4u);
}

TEST(HexBytes, FindAtTheEndsAndAcrossChunks) {
  // Two large inserts make the bytes span several chunks; the pattern is put at the very start,
  // at the very end and across the place where the second insert began.
  Bytes ref = testing::RandomBytes(100000, 9);
  std::replace(ref.begin(), ref.end(), uint8_t{'Q'}, uint8_t{'q'});
  HexBytes bytes(ref);
  const Bytes more = testing::RandomBytes(70000, 10);
  bytes.Insert(50000, more);
  ref.insert(ref.begin() + 50000, more.begin(), more.end());
  const Bytes pattern = Str("QQQQQQQQ");
  for (size_t at : {size_t{0}, size_t{49996}, ref.size() - pattern.size()}) {
    for (size_t k = 0; k < pattern.size(); ++k) {
      bytes.Set(at + k, pattern[k]);
      ref[at + k] = pattern[k];
    }
  }
  ASSERT_EQ(bytes.All(), ref);
  const size_t last = ref.size() - 1;
  EXPECT_EQ(bytes.Find(pattern, 0, last, false), 0);
  EXPECT_EQ(bytes.Find(pattern, 1, last, false), ReferenceFind(ref, pattern, 1, last, false));
  EXPECT_EQ(bytes.Find(pattern, 49997, last, false), static_cast<int64_t>(ref.size() - 8));
  // The end bounds the search: the last copy needs every byte up to the last one.
  EXPECT_EQ(bytes.Find(pattern, 49997, last - 1, false), -1);
  EXPECT_EQ(bytes.Find(Str("qqqqqqqq"), 49997, last, true), static_cast<int64_t>(ref.size() - 8));
  EXPECT_EQ(bytes.Find(pattern, ref.size() - 7, last, false), -1);
  EXPECT_EQ(bytes.Find(Bytes{}, 0, last, false), -1);
}

TEST(HexBytes, CaseFoldingFollowsTheCodePage) {
  // "ÑANDÚ" and "ñandú" in Windows-1252; the multiplication and division signs are no letters.
  const HexBytes bytes(
      Str("x\xD1"
          "AND\xDA"
          "y\xD7"
          "z\x8A"));
  EXPECT_EQ(bytes.Find(Str("\xF1"
                           "and\xFA"),
                       0, 100, true),
            1);
  EXPECT_EQ(bytes.Find(Str("\xF1"
                           "and\xFA"),
                       0, 100, false),
            -1);
  EXPECT_EQ(bytes.Find(Str("\xF7"), 0, 100, true), -1);
  EXPECT_EQ(bytes.Find(Str("\x9A"), 0, 100, true), 9);
}

}  // namespace
}  // namespace tessera
