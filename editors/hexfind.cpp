/*
 * Turns the content of a search field into a byte pattern and selects its next occurrence in a
 * HexDocument. A hexadecimal field needs PrepareHexField before SearchPattern, which pairs
 * characters from the left. FindNext then searches from the place FindStart picks.
 */
#include "editors/hexfind.h"

#include "editors/hexbytes.h"
#include "editors/hexdocument.h"
#include "platform/bytes.h"

namespace tessera {

std::string FilterHexField(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (HexDigitValue(c) >= 0) out.push_back(c);
  }
  return out;
}

std::string PrepareHexField(std::string_view text) {
  std::string out = AsciiUpper(text);
  // "ABC" becomes "0ABC", so SearchPattern gives 0A BC; unpadded it would give AB and drop the C.
  if (out.size() % 2 != 0) out.insert(out.begin(), '0');
  return out;
}

std::vector<uint8_t> SearchPattern(std::string_view field, FindMode mode) {
  if (mode == FindMode::Text) return std::vector<uint8_t>(field.begin(), field.end());
  std::vector<uint8_t> out;
  out.reserve(field.size() / 2);
  for (size_t i = 0; i + 1 < field.size(); i += 2) {
    // Only the low byte of the pair's value counts; a pair that is not hexadecimal gives FF.
    out.push_back(static_cast<uint8_t>(HexStrToInt64(field.substr(i, 2)) & 0xFF));
  }
  return out;
}

size_t FindStart(const HexDocument& doc) {
  if (!doc.HasSelection()) return doc.GetCursorPosition();
  const size_t end = doc.GetSelEnd();
  const size_t size = doc.GetDataSize();
  // In 10 bytes, a selection ending at 4 starts the search at 5.
  return size > 0 && end < size - 1 ? end + 1 : doc.GetCursorPosition();
}

bool FindNext(HexDocument& doc, const std::vector<uint8_t>& pattern, FindMode mode) {
  const size_t size = doc.GetDataSize();
  // With size 0, size - 1 below would wrap.
  if (pattern.empty() || size == 0) return false;
  const int64_t hit = doc.Find(pattern, FindStart(doc), size - 1, mode == FindMode::Text);
  if (hit < 0) return false;
  const auto p = static_cast<size_t>(hit);
  doc.SetSelStart(p);
  // The end is inclusive: a 3-byte hit at 4 selects 4 to 6.
  doc.SetSelEnd(p + pattern.size() - 1);
  return true;
}

}  // namespace tessera
