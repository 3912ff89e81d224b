#include "firmware/pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/pack_reference.h"
#include "fixtures/sample_bytes.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ReferencePackData;
using testing::ReferenceUnpackData;
using testing::ReferenceUnpackResult;

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A stream written as text: '0' and '1' are bits, a quoted character stands for its eight bits,
// blanks separate tokens for the reader. The last byte is filled with zero bits.
Bytes Stream(const std::string& text) {
  Bytes out;
  size_t count = 0;
  auto bit = [&](int b) {
    if (count % 8 == 0) out.push_back(0);
    if (b) out.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
    ++count;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '0' || text[i] == '1') {
      bit(text[i] - '0');
    } else if (text[i] == '\'') {
      const auto c = static_cast<uint8_t>(text[i + 1]);
      for (int k = 7; k >= 0; --k) bit((c >> k) & 1);
      ++i;
    }
  }
  return out;
}

std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

TEST(PackData, KnownStreams) {
  const std::string eightH = "abcdefgh" + std::string(70, 'h');
  struct Case {
    const char* what;
    Bytes input;
    uint8_t flags;
    Bytes expected;
  } cases[] = {
      {"nothing", {}, 7, {}},
      {"one byte", Str("x"), 7, Stream("1 000 'x  000 0000 00 000")},
      {"a block of three, then the end code without a flag",
       Str("abc"),
       7,
       {0xA6, 0x16, 0x26, 0x30, 0x00}},
      {"a literal and a run of three", Str("aaaa"), 7, {0x86, 0x10, 0x02, 0x00, 0x00}},
      {"runs alone", Str("aaaa"), 2, {0x86, 0x10, 0x02, 0x00, 0x00}},
      {"literals alone", Str("aaaa"), 0, Stream("1 011 'a'a'a'a  000 0000 00 000")},
      // Without runs a match may not reach the current byte, so nothing of aaaa repeats.
      {"matches alone", Str("aaaa"), 1, Stream("1 011 'a'a'a'a  000 0000 00 000")},
      {"eight different bytes: a full block and a flag before the end code", Str("ABCDEFGH"), 7,
       Stream("1 111 'A'B'C'D'E'F'G'H  0 000 0000 00 000")},
      // A match never covers the last byte: the second abc is not taken whole.
      {"abcabcabc", Str("abcabcabc"), 7,
       Stream("1 010 'a'b'c  000 0010 00 010  1 010 'a'b'c  000 0000 00 000")},
      {"200 zero bytes", Bytes(200, 0), 7,
       Stream("1 000 00000000  000 0000 11 111111  0 010 111111 11 111111  0 010 111111 11 111111"
              "  0 000 0101 00 101  1 000 00000000  000 0000 00 000")},
      // The flush at the ninth byte lets the eighth byte open a match ...
      {"late flush", Str("ABCDEFGABCDEFG"), 7,
       Stream("1 110 'A'B'C'D'E'F'G  000 0110 00 101  1 000 'G  000 0000 00 000")},
      // ... the flush at the eighth puts it into the block unsearched.
      {"early flush", Str("ABCDEFGABCDEFG"), 3,
       Stream("1 111 'A'B'C'D'E'F'G'A  0 000 0110 00 100  1 000 'G  000 0000 00 000")},
      {"equal lengths: the nearer start wins", Str("abcQabcRabcZ"), 7,
       Stream("1 011 'a'b'c'Q  000 0011 00 010  1 000 'R  000 0011 00 010  1 000 'Z"
              "  000 0000 00 000")},
      // After a flushed block the current byte repeats the byte before it and joins the run.
      {"run continues the block", Str("abcdefghhhhh"), 2,
       Stream("1 111 'a'b'c'd'e'f'g'h  0 000 0000 00 011  0 000 0000 00 000")},
      {"joined run at the longest length", Str(eightH), 2,
       Stream("1 111 'a'b'c'd'e'f'g'h  0 000 0000 11 111111  0 000 0000 00 101"
              "  0 000 0000 00 000")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(PackData(c.input, c.flags)), Hex(c.expected)) << c.what;
    EXPECT_EQ(Hex(ReferencePackData(c.input, c.flags)), Hex(c.expected)) << c.what << " (plain)";
  }
  EXPECT_EQ(PackData(Bytes(200, 0)).size(), 13u);
  EXPECT_EQ(PackData(Str("ABCDEFGH")).size(), 11u);
}

TEST(PackBitWriter, CodesTakeTheSmallestWidth) {
  struct Case {
    size_t value;
    const char* offset;  // the value as a distance
    const char* length;  // the value as a length, where it is one
  } cases[] = {
      {1, "000 0000", "00 000"},          {8, "000 0111", "00 111"},
      {9, "000 1000", "01 1000"},         {16, "000 1111", "01 1111"},
      {17, "001 10000", "10 10000"},      {33, "010 100000", "11 100000"},
      {64, "010 111111", "11 111111"},    {65, "011 1000000", nullptr},
      {2048, "111 11111111111", nullptr},
  };
  for (const auto& c : cases) {
    PackBitWriter offset;
    offset.WriteOffsetCode(c.value);
    offset.PadToByte();
    EXPECT_EQ(Hex(std::move(offset).Finish()), Hex(Stream(c.offset))) << c.value;
    if (c.length == nullptr) continue;
    PackBitWriter length;
    length.WriteLengthCode(c.value);
    length.PadToByte();
    EXPECT_EQ(Hex(std::move(length).Finish()), Hex(Stream(c.length))) << c.value;
  }
}

TEST(UnpackData, HandWrittenStreams) {
  const Bytes zeros7(7, 0);
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"abc", {0xA6, 0x16, 0x26, 0x30, 0x00}, Str("abc")},
      {"overlapping source repeats", Stream("1 001 'a'b  000 0001 00 100  0 000 0000 00 000"),
       Str("abababa")},
      {"two full blocks, then a match after a flag",
       Stream("1 111 'A'B'C'D'E'F'G'H  1 111 'I'J'K'L'M'N'O'P  0 000 1111 00 001"),
       Str("ABCDEFGHIJKLMNOPAB")},
      {"a first match before any byte gives zeros", Stream("0 000 0100 00 010  1 001 'X'Y"),
       Bytes{0, 0, 0, 'X', 'Y'}},
      {"a first run has no byte to repeat", Stream("0 000 0000 00 011"), Bytes(4, 0)},
      {"a match reaching before the first byte after some bytes",
       Stream("1 110 'A'B'C'D'E'F'G  000 1000 00 010"),
       Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 0, 0, 0}},
      {"16 bits give 64 bytes", Stream("1 000 'z  000 0000 11 111111"), Bytes(65, 'z')},
      // Bits past the input read as 0: the block of 8 is completed with zero bytes, and the
      // flag and match after it are end codes.
      {"cut in a literal block", {0xFF}, Bytes{0xF0, 0, 0, 0, 0, 0, 0, 0}},
      {"cut in a match", Stream("1 000 'q  000 0000 11 1"), Bytes(34, 'q')},
  };
  for (const auto& c : cases) {
    const UnpackResult r = UnpackData(c.stream);
    EXPECT_EQ(Hex(r.Data), Hex(c.expected)) << c.what;
    EXPECT_FALSE(r.Cut) << c.what;
    EXPECT_EQ(Hex(ReferenceUnpackData(c.stream, 1 << 20).Data), Hex(c.expected))
        << c.what << " (plain)";
  }
}

// 'A', then runs of 64 at 16 bits each: more than 30 bytes per stream byte.
Bytes DenseStream(size_t runs) {
  PackBitWriter w;
  const uint8_t a = 'A';
  w.EmitLiterals(&a, 1);
  w.EmitMatch(1, 64);
  for (size_t i = 1; i < runs; ++i) {
    w.WriteBit(false);
    w.EmitMatch(1, 64);
  }
  w.PadToByte();
  return std::move(w).Finish();
}

TEST(UnpackData, StopsAtTheCapacityAndSaysSo) {
  const Bytes dense = DenseStream(200);
  const Bytes full(1 + 64 * 200, 'A');
  // The format's own bound holds every stream, even one above 30 bytes per stream byte.
  ASSERT_GT(full.size(), 30 * dense.size() + 1);
  const UnpackResult whole = UnpackData(dense);
  EXPECT_FALSE(whole.Cut);
  EXPECT_EQ(whole.Data, full);

  const Bytes literals = Stream("1 111 'A'B'C'D'E'F'G'H  0 000 0000 00 000");
  struct Case {
    const Bytes& stream;
    size_t capacity;
    size_t produced;
    bool cut;
  } cases[] = {
      {dense, 0, 0, true},
      {dense, 1, 1, true},
      {dense, 30 * dense.size() + 1, 30 * dense.size() + 1, true},
      {dense, full.size() - 1, full.size() - 1, true},
      {dense, full.size(), full.size(), false},
      {dense, std::numeric_limits<size_t>::max(), full.size(), false},
      {literals, 3, 3, true},
      {literals, 8, 8, false},  // the end code after a full output produces nothing
  };
  for (const auto& c : cases) {
    const UnpackResult r = UnpackData(c.stream, c.capacity);
    const ReferenceUnpackResult plain = ReferenceUnpackData(c.stream, c.capacity);
    EXPECT_EQ(r.Data.size(), c.produced) << c.capacity;
    EXPECT_EQ(r.Cut, c.cut) << c.capacity;
    EXPECT_EQ(r.Data, plain.Data) << c.capacity;
    EXPECT_EQ(r.Cut, plain.Cut) << c.capacity;
  }

  // Every capacity up to past the end, so that the cut falls in every place of a literal block,
  // of a match and of the buffer's growth.
  const Bytes picture = testing::PixelBytes(300, 5);
  const Bytes pixels = PackData(picture);
  const std::pair<const Bytes*, const Bytes*> streams[] = {{&dense, &full}, {&pixels, &picture}};
  for (const auto& [stream, expected] : streams) {
    for (size_t capacity = 0; capacity <= expected->size() + 1; ++capacity) {
      const UnpackResult r = UnpackData(*stream, capacity);
      ASSERT_EQ(r.Data.size(), std::min(capacity, expected->size())) << capacity;
      ASSERT_EQ(r.Cut, capacity < expected->size()) << capacity;
      ASSERT_TRUE(std::equal(r.Data.begin(), r.Data.end(), expected->begin())) << capacity;
    }
  }
}

TEST(PackBounds, FollowTheFormatAndNeverOverflow) {
  constexpr size_t kMax = std::numeric_limits<size_t>::max();
  EXPECT_EQ(UnpackBound(0), 64u);
  EXPECT_EQ(UnpackBound(10), 384u);
  EXPECT_EQ(UnpackBound(kMax / 32), kMax);
  EXPECT_EQ(UnpackBound(kMax), kMax);
  EXPECT_EQ(PackBound(0), 2u);
  EXPECT_EQ(PackBound(1), 11u);
  EXPECT_EQ(PackBound(8), 11u);
  EXPECT_EQ(PackBound(9), 19u);
  EXPECT_EQ(PackBound(kMax), kMax);
  EXPECT_EQ(PackBound(kMax / 8 * 7), (kMax / 8 * 7 / 8 + 1) * 8 + (kMax / 8 * 7 / 8 + 1 + 5) / 2);
}

// Runs of random lengths, runs with other bytes between them and short periods, of at most four
// byte values.
Bytes FewValues(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  const uint32_t values = 1 + seed % 4;
  Bytes b;
  while (b.size() < n) {
    const size_t len = rng() % 3 == 0 ? rng() % 150 : rng() % 9;
    switch (rng() % 4) {
      case 0:
        for (size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>('a' + i % values));
        break;
      case 1:
        b.push_back(static_cast<uint8_t>('a' + rng() % values));
        break;
      default:
        b.insert(b.end(), len, static_cast<uint8_t>('a' + rng() % values));
    }
  }
  b.resize(n);
  return b;
}

// Inputs that reach the codec's limits: window edges, width boundaries, runs, periods, and the
// kinds of content images hold.
std::vector<Bytes> Corpus(size_t largest) {
  std::vector<Bytes> all;
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 10, 16, 17, 63, 64, 65, 66, 130}) {
    all.push_back(testing::RandomBytes(n, static_cast<uint32_t>(n)));
    all.push_back(Bytes(n, 0x5A));
  }
  for (size_t n : {size_t{300}, size_t{2100}, largest}) {
    all.push_back(testing::CodeLikeBytes(n, 1));
    all.push_back(testing::PixelBytes(n, 2));
    all.push_back(testing::TextBytes(n, 3));
    all.push_back(testing::RandomBytes(n, 4));
  }
  // A block repeated at a distance near a width boundary or the window's edge.
  for (size_t d : {3, 4, 8, 9, 15, 16, 17, 32, 33, 63, 64, 65, 2046, 2047, 2048, 2049, 2050}) {
    Bytes b = testing::RandomBytes(d, static_cast<uint32_t>(d));
    for (size_t i = 0; i < 150; ++i) b.push_back(b[i % d]);
    b.push_back(0x77);
    all.push_back(b);
  }
  // Periods, and runs of every length around the limits with other bytes between them.
  for (size_t p = 1; p <= 9; ++p) {
    Bytes b;
    for (size_t i = 0; i < 700; ++i) b.push_back(static_cast<uint8_t>("abcdefghi"[i % p]));
    all.push_back(b);
  }
  Bytes runs;
  for (size_t len = 1; len <= 140; ++len) {
    runs.insert(runs.end(), len, static_cast<uint8_t>(len));
    if (len % 3 == 0) runs.push_back(static_cast<uint8_t>(len - 1));  // equal to the run before
  }
  all.push_back(runs);
  // Runs and short periods of a few byte values, so that runs of one byte recur at many lengths
  // and with different bytes after them; small ones in numbers, larger ones across the window.
  // The nearest three equal bytes lie in a run of exactly three, an older run is longer.
  all.push_back(Str("aaaaZaaaYaaaQrs"));
  for (uint32_t seed = 0; seed < 400; ++seed) {
    all.push_back(FewValues(seed < 397 ? 1 + seed % 120 : 2500 * (seed - 396), seed));
  }
  return all;
}

TEST(PackData, RoundTripsUnderEveryFlagCombination) {
  for (const Bytes& input : Corpus(200000)) {
    for (uint8_t flags = 0; flags < 8; ++flags) {
      const Bytes packed = PackData(input, flags);
      EXPECT_LE(packed.size(), PackBound(input.size())) << input.size() << " flags " << +flags;
      const UnpackResult back = UnpackData(packed);
      EXPECT_FALSE(back.Cut);
      ASSERT_EQ(back.Data, input) << input.size() << " flags " << +flags;
    }
  }
}

TEST(PackData, MatchesThePlainScan) {
  for (const Bytes& input : Corpus(9000)) {
    for (uint8_t flags = 0; flags < 8; ++flags) {
      ASSERT_EQ(Hex(PackData(input, flags)), Hex(ReferencePackData(input, flags)))
          << input.size() << " flags " << +flags;
    }
  }
  // Only the low three bits of flags count.
  const Bytes text = testing::TextBytes(3000, 9);
  EXPECT_EQ(PackData(text, 0xF8 | 5), PackData(text, 5));
}

TEST(UnpackData, AgreesWithThePlainDecoderOnAnyBits) {
  for (uint32_t seed = 0; seed < 300; ++seed) {
    Bytes stream = testing::RandomBytes(1 + seed % 97, seed);
    // Sparse bits make matches and runs common, dense bits make literal blocks common.
    if (seed % 3 == 0) {
      for (auto& b : stream) b &= static_cast<uint8_t>(seed >> 2);
    }
    const size_t capacity = seed % 2 ? UnpackBound(stream.size()) : seed % 200;
    const UnpackResult fast = UnpackData(stream, capacity);
    const ReferenceUnpackResult plain = ReferenceUnpackData(stream, capacity);
    ASSERT_EQ(Hex(fast.Data), Hex(plain.Data)) << seed;
    ASSERT_EQ(fast.Cut, plain.Cut) << seed;
  }
}

}  // namespace
}  // namespace tessera
