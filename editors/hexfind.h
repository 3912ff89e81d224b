#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

class HexDocument;

// The find dialog searches either for a text (its characters as Windows-1252 bytes, letters
// compared without regard to case) or for a sequence of byte values written as hexadecimal
// digits, compared exactly.
enum class FindMode : uint8_t { Text, Hexadecimal };

// What the search field keeps in hexadecimal mode: its hexadecimal digits, nothing else.
std::string FilterHexField(std::string_view text);
// The field as a hexadecimal search is run on it: upper-cased and, with an odd count of digits,
// a "0" in front (so "f" searches for 0F).
std::string PrepareHexField(std::string_view text);
// The bytes searched for: the characters themselves in text mode; in hexadecimal mode one byte
// per pair of characters from the left, a last single character left out.
std::vector<uint8_t> SearchPattern(std::string_view field, FindMode mode);

// Where the next search begins: with a selection, just after its end unless that end is the last
// byte, in which case at the caret; with nothing selected, at the caret itself, so that a pattern
// standing at the caret is found.
size_t FindStart(const HexDocument& doc);
// Searches from FindStart to the last byte and selects the hit. False, with the selection as it
// was, when there is none (or the pattern is empty).
bool FindNext(HexDocument& doc, const std::vector<uint8_t>& pattern, FindMode mode);

}  // namespace tessera
