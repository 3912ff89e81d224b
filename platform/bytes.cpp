/*
 * Reads and writes numbers and fixed-width text in raw bytes, searches buffers and changes the
 * case of ASCII text. The functions on plain pointers leave the bounds to the caller. The ByteView
 * readers fetch each byte through ByteAt, which gives 0 outside the view, so offsets taken from a
 * file need no check first.
 */
#include "platform/bytes.h"

#include <algorithm>
#include <cstring>

namespace tessera {

uint32_t ReadLE(const uint8_t* p, int n) {
  uint32_t v = 0;
  // The loop runs from the highest byte down, so p[0] ends up lowest: bytes 34 12 give 0x1234.
  const int k = std::min(n, 4);
  for (int i = k - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint32_t ReadBE(const uint8_t* p, int n) {
  uint32_t v = 0;
  // With n = 6 reading starts at byte 2, leaving the last four bytes as the number.
  const int first = n > 4 ? n - 4 : 0;
  for (int i = first; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

void WriteLE(uint8_t* p, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) {
    // The test on i also keeps the shift below 32, since shifting a 32-bit value by its full width
    // or more is undefined.
    p[i] = i < 4 ? static_cast<uint8_t>(v >> (8 * i)) : 0;
  }
}

void WriteBE(uint8_t* p, uint32_t v, int n) {
  // The low byte goes last; positions beyond the fourth (counted from the end) are zeros.
  for (int i = 0; i < n; ++i) {
    const int shift = n - 1 - i;
    p[i] = shift < 4 ? static_cast<uint8_t>(v >> (8 * shift)) : 0;
  }
}

std::string BytesToStr(const uint8_t* p, int n) {
  std::string s;
  for (int i = 0; i < n && p[i] != 0; ++i) s.push_back(static_cast<char>(p[i]));
  return s;
}

void StrToBytes(uint8_t* p, std::string_view s, int n) {
  // A negative n counts as 0 and writes nothing. Text that fills all n bytes gets no zero byte
  // after it.
  const size_t k = std::min(s.size(), static_cast<size_t>(std::max(n, 0)));
  for (size_t i = 0; i < k; ++i) p[i] = static_cast<uint8_t>(s[i]);
  for (size_t i = k; i < static_cast<size_t>(std::max(n, 0)); ++i) p[i] = 0;
}

// Empty text gives 0 and lower-case digits give -1. "1F" becomes 1 * 16 + 15 = 31.
int64_t HexStrToInt64(std::string_view s) {
  uint64_t v = 0;
  for (char c : s) {
    unsigned d;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return -1;
    }
    v = (v << 4) | d;
  }
  return static_cast<int64_t>(v);
}

int64_t SearchBytes(std::string_view pattern, const uint8_t* buffer, uint32_t len, bool needNul,
                    size_t available) {
  if (pattern.empty() || buffer == nullptr) return -1;
  available = std::max<size_t>(available, len);
  auto at = [&](size_t i) -> uint8_t { return i < available ? buffer[i] : 0; };
  const auto first = static_cast<uint8_t>(pattern[0]);
  for (size_t i = 0; i < len; ++i) {
    // memchr finds the next candidate start quickly in images of several megabytes.
    const void* hit = std::memchr(buffer + i, first, len - i);
    if (hit == nullptr) break;
    // Jumps to the candidate; after a failed comparison the loop goes on just one byte later, so
    // matches that overlap a failed start are still found.
    i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - buffer);
    size_t k = 1;
    while (k < pattern.size() && at(i + k) == static_cast<uint8_t>(pattern[k])) ++k;
    if (k < pattern.size()) continue;
    if (needNul && at(i + pattern.size()) != 0) continue;
    return static_cast<int64_t>(i);
  }
  return -1;
}

namespace {
// Byte i of the n at offset, or 0 outside the view; offset + i never wraps around.
uint8_t ByteAt(const uint8_t* data, size_t size, uint64_t offset, int i) {
  // Comparing i with the bytes left after offset avoids a sum that could overflow. The first test
  // guarantees that the subtraction does not go below 0.
  if (offset >= size || static_cast<uint64_t>(i) >= size - offset) return 0;
  return data[offset + static_cast<uint64_t>(i)];
}
}  // namespace

uint32_t ByteView::LE(uint64_t offset, int n) const {
  uint32_t v = 0;
  // A missing byte keeps its place as 0: a view of AA BB read with n = 4 gives 0x0000BBAA here and
  // 0xAABB0000 in BE.
  for (int i = std::min(n, 4) - 1; i >= 0; --i) v = (v << 8) | ByteAt(data_, size_, offset, i);
  return v;
}

uint32_t ByteView::BE(uint64_t offset, int n) const {
  uint32_t v = 0;
  // For n above 4 this takes the first four bytes, unlike ReadBE, which takes the last four.
  for (int i = 0; i < std::min(n, 4); ++i) v = (v << 8) | ByteAt(data_, size_, offset, i);
  return v;
}

std::string ByteView::Str(uint64_t offset, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const uint8_t c = ByteAt(data_, size_, offset, i);
    if (c == 0) break;
    s.push_back(static_cast<char>(c));
  }
  return s;
}

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

std::string AsciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

}  // namespace tessera
