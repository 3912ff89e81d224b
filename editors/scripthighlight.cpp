/*
 * Splits a line into words and yields one token for a word that is a keyword or begins with a
 * number. Other words yield nothing, and the scan resumes after the whole word in each case.
 */
#include "editors/scripthighlight.h"

#include <array>

#include "platform/cp1252.h"

namespace tessera {

namespace {

constexpr std::array<std::string_view, 3> kKeywords = {"class", "return", "script"};

// The cast keeps bytes from 128 up positive where char is signed; without it accented letters
// would separate words.
bool IsWordChar(char c) { return static_cast<unsigned char>(c) > 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the number a word begins with; 0 when it begins with none.
size_t NumberLength(std::string_view word) {
  // A hexadecimal digit must follow the prefix; otherwise "0x;" falls through and only its 0
  // counts.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X') &&
      IsHexDigit(word[2])) {
    size_t n = 2;
    while (n < word.size() && IsHexDigit(word[n])) ++n;
    return n;
  }
  size_t n = 0;
  while (n < word.size() && IsDigit(word[n])) ++n;
  return n;
}

}  // namespace

std::vector<ScriptToken> ScriptTokens(std::string_view line) {
  std::vector<ScriptToken> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (!IsWordChar(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && IsWordChar(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    bool keyword = false;
    // The whole word must match, so "return;" is no keyword.
    for (std::string_view k : kKeywords) keyword = keyword || Cp1252EqualNoCase(word, k);
    if (keyword) {
      tokens.push_back(
          {static_cast<int>(i), static_cast<int>(word.size()), ScriptTokenKind::Keyword});
    } else if (const size_t n = NumberLength(word); n > 0) {
      tokens.push_back({static_cast<int>(i), static_cast<int>(n), ScriptTokenKind::Number});
    }
    // Skipping the rest of the word leaves later digits plain: "12+34" colours only 12.
    i = end;
  }
  return tokens;
}

}  // namespace tessera
