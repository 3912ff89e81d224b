/*
 * Checks the conversion between Windows-1252 and UTF-8 over all 256 byte values, with iconv as an
 * independent reference, then the handling of text that has no Windows-1252 form and the
 * comparison that ignores case. The strict and the lossy conversion run on the same inputs, so
 * their verdicts must agree.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace tessera {
namespace {

// The bytes to which the code page assigns no character. They are kept away from iconv and
// expected to map to the code point of the same number.
bool Undefined(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// The C library's own converter, as an independent reference for the defined bytes.
std::string LibcToUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no converter>";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "<error>";
  // iconv counts outLeft down, so the difference is the length written: 3 bytes for the euro, 8 -
  // 5.
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp1252Test, EveryByteSurvivesTheRoundTripAndMatchesTheLibrary) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  const auto back = Utf8ToCp1252(utf8);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);

  for (int b = 0; b < 256; ++b) {
    const std::string one = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
    if (Undefined(b)) {
      EXPECT_EQ(Cp1252ToCodePoint(static_cast<unsigned char>(b)), static_cast<char32_t>(b));
      EXPECT_EQ(one, std::string({static_cast<char>(0xC2), static_cast<char>(b)})) << b;
    } else {
      EXPECT_EQ(one, LibcToUtf8(static_cast<unsigned char>(b))) << "byte " << b;
    }
  }
}

TEST(Cp1252Test, TextsOutsideTheCodePageAreRefusedOrReplaced) {
  // A valid character outside the page costs one question mark, a malformed sequence one per byte.
  struct Case {
    const char* name;
    std::string utf8;
    const char* lossy;
  };
  const Case cases[] = {
      {"euro and n tilde", "\xE2\x82\xAC \xC3\xB1", "\x80 \xF1"},
      {"letter outside the page", "a\xC4\x80z", "a?z"},
      {"control U+0080 has no byte (0x80 is the euro)", "\xC2\x80", "?"},
      {"emoji, four bytes", "\xF0\x9F\x98\x80!", "?!"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"lone continuation byte", "x\x80y", "x?y"},
      {"cut sequence at the end", "ok\xE2\x82", "ok??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp1252Lossy(c.utf8), c.lossy);
    // Works only while no input contains a question mark itself.
    const bool clean = std::string(c.lossy).find('?') == std::string::npos;
    EXPECT_EQ(Utf8ToCp1252(c.utf8).has_value(), clean);
  }
}

TEST(Cp1252Test, CaseBlindComparisonKnowsTheAccentedLetters) {
  EXPECT_TRUE(Cp1252EqualNoCase("ESPA\xD1OL", "espa\xF1ol"));
  // The last pair, 0x9F and 0xFF, is 0x60 apart, so no single case offset covers the row.
  EXPECT_TRUE(Cp1252EqualNoCase("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"));
  EXPECT_FALSE(Cp1252EqualNoCase("\xD7", "\xF7"));  // multiplication and division signs
  EXPECT_FALSE(Cp1252EqualNoCase("[", "{"));
  EXPECT_FALSE(Cp1252EqualNoCase("abc", "abcd"));
}

}  // namespace
}  // namespace tessera
