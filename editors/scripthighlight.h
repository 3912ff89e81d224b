#pragma once

#include <string_view>
#include <vector>

namespace tessera {

// The colouring of the script viewer's text. A word is a run of characters of code 33 to 255:
// only blanks and control characters separate words, so "print(5);" is one word. A word that is
// one of the keywords CLASS, RETURN and SCRIPT, in any case, is a keyword; a word that begins
// with decimal digits, or with "0x" and hexadecimal digits, has those digits coloured as a
// number. The text has no comments.
enum class ScriptTokenKind { Keyword, Number };

struct ScriptToken {
  int Start = 0;
  int Length = 0;
  ScriptTokenKind Kind = ScriptTokenKind::Keyword;
  friend bool operator==(const ScriptToken&, const ScriptToken&) = default;
};

// The coloured pieces of one line of text (Windows-1252 bytes), in order.
std::vector<ScriptToken> ScriptTokens(std::string_view line);

}  // namespace tessera
