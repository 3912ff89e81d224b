#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tessera {
namespace {

TEST(ByteRoutines, NumbersInBothOrders) {
  const uint8_t b[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  EXPECT_EQ(ReadLE(b, 2), 513u);
  EXPECT_EQ(ReadBE(b, 2), 258u);
  EXPECT_EQ(ReadLE(b, 0), 0u);
  EXPECT_EQ(ReadBE(b, 0), 0u);
  EXPECT_EQ(ReadLE(b, 4), 0x04030201u);
  EXPECT_EQ(ReadBE(b, 4), 0x01020304u);
  // Beyond four bytes: the first four little-endian, the last four big-endian.
  EXPECT_EQ(ReadLE(b, 6), 0x04030201u);
  EXPECT_EQ(ReadBE(b, 6), 0x03040506u);

  uint8_t out[6];
  std::memset(out, 0xAA, sizeof out);
  WriteBE(out, 258, 1);
  EXPECT_EQ(out[0], 0x02);
  EXPECT_EQ(out[1], 0xAA);
  WriteLE(out, 0x11223344, 3);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 4)), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0xAA}));
  WriteBE(out, 0x11223344, 4);
  EXPECT_EQ(ReadBE(out, 4), 0x11223344u);
  WriteLE(out, 0x11223344, 6);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 6)),
            (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0, 0}));
  WriteBE(out, 0x11223344, 6);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 6)),
            (std::vector<uint8_t>{0, 0, 0x11, 0x22, 0x33, 0x44}));
}

TEST(ByteRoutines, FixedWidthNames) {
  const uint8_t name[12] = {'L', 'O', 'G', 'O', '.', 'i', 'm', '0', 0, 'x', 'y', 'z'};
  EXPECT_EQ(BytesToStr(name, 12), "LOGO.im0");
  EXPECT_EQ(BytesToStr(name, 3), "LOG");
  const uint8_t full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(BytesToStr(full, 4), "abcd");

  uint8_t out[8];
  std::memset(out, 0xFF, sizeof out);
  StrToBytes(out, "boot", 8);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 8)),
            (std::vector<uint8_t>{'b', 'o', 'o', 't', 0, 0, 0, 0}));
  StrToBytes(out, "averylongname", 4);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 5)), (std::vector<uint8_t>{'a', 'v', 'e', 'r', 0}));
}

TEST(ByteRoutines, HexText) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"1A", 26},
               {"1a", -1},
               {"", 0},
               {"FF", 255},
               {"G", -1},
               {" 1", -1},
               {"7FFFFFFFFFFFFFFF", INT64_MAX},
               {"FFFFFFFFFFFFFFFF", -1},
               // Digits beyond the sixteenth push the first ones out.
               {"123456789ABCDEF01", 0x23456789ABCDEF01}};
  for (const auto& c : cases) EXPECT_EQ(HexStrToInt64(c.text), c.value) << c.text;
}

TEST(ByteRoutines, SearchWithAndWithoutTrailingZero) {
  auto search = [](const std::string& hay, const char* pat, bool nul) {
    std::vector<uint8_t> buf(hay.begin(), hay.end());
    buf.push_back(0);  // the zero byte after the last byte, as every image buffer has
    return SearchBytes(pat, buf.data(), static_cast<uint32_t>(hay.size()), nul, buf.size());
  };
  EXPECT_EQ(search("xxboots", "boot", true), -1);
  EXPECT_EQ(search("xxboot1", "boot", true), -1);
  EXPECT_EQ(search("xxboots", "boot", false), 2);
  EXPECT_EQ(search("xxboot1", "boot", false), 2);
  EXPECT_EQ(search(std::string("boot\0boot\0", 10), "boot", true), 0);
  EXPECT_EQ(search("abcboot", "boot", true), 3);  // at the very end: the trailing zero counts
  EXPECT_EQ(search("abc", "", false), -1);
  EXPECT_EQ(search("", "a", false), -1);
}

TEST(ByteRoutines, SearchNeverReadsPastTheBuffer) {
  // A heap buffer exactly as long as the window: the pattern's tail and the zero byte lie past
  // the end and read as zeros (the address sanitizer would catch any real read).
  std::vector<uint8_t> exact = {'z', 'b', 'o'};
  EXPECT_EQ(SearchBytes("boot", exact.data(), 3, false), -1);
  EXPECT_EQ(SearchBytes(std::string_view("bo\0", 3), exact.data(), 3, false), 1);
  EXPECT_EQ(SearchBytes("bo", exact.data(), 3, true), 1);
  // A short window in a longer buffer: the match may start inside and continue outside it.
  std::vector<uint8_t> longer = {'x', 'x', 'b', 'o', 'o', 't'};
  EXPECT_EQ(SearchBytes("boot", longer.data(), 3, false, longer.size()), 2);
  EXPECT_EQ(SearchBytes("boot", longer.data(), 2, false, longer.size()), -1);
}

TEST(ByteRoutines, BoundedView) {
  const uint8_t b[] = {1, 2, 3, 4, 'a', 'b'};
  ByteView v(b, sizeof b);
  EXPECT_TRUE(v.Has(0, 6));
  EXPECT_TRUE(v.Has(6, 0));
  EXPECT_FALSE(v.Has(5, 2));
  EXPECT_FALSE(v.Has(UINT64_MAX, 2));
  EXPECT_FALSE(v.Has(2, UINT64_MAX));
  EXPECT_EQ(v.LE(0, 4), 0x04030201u);
  EXPECT_EQ(v.BE(0, 2), 0x0102u);
  EXPECT_EQ(v.LE(4, 4), 0x6261u);  // past the end reads zeros
  EXPECT_EQ(v.LE(UINT64_MAX - 1, 4), 0u);
  EXPECT_EQ(v.Str(4, 12), "ab");
  EXPECT_EQ(v.Str(100, 12), "");
}

TEST(ByteRoutines, AsciiCaseOnly) {
  EXPECT_EQ(AsciiLower("LoGo.IM0\xC9"), "logo.im0\xC9");
  EXPECT_EQ(AsciiUpper("canal_p.rcu\xE9"), "CANAL_P.RCU\xE9");
}

}  // namespace
}  // namespace tessera
