#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessera {

// Numbers of N bytes (0 to 4). With N above 4, ReadLE takes the first four bytes and ReadBE the
// last four; the writers put zero bytes in the positions beyond the fourth.
uint32_t ReadLE(const uint8_t* p, int n);
uint32_t ReadBE(const uint8_t* p, int n);
void WriteLE(uint8_t* p, uint32_t v, int n);
void WriteBE(uint8_t* p, uint32_t v, int n);

// The characters at p up to the first zero byte, at most n of them.
std::string BytesToStr(const uint8_t* p, int n);
// Copies the first min(|s|, n) characters of s to p and zero-fills the rest of the n bytes.
void StrToBytes(uint8_t* p, std::string_view s, int n);

// Value of upper-case hexadecimal text; -1 when any character is not one of 0-9, A-F.
int64_t HexStrToInt64(std::string_view s);

// Offset of the first occurrence of pattern that starts within the first len bytes of buffer, or
// -1. With needNul the byte after the match must be 0. The comparison may continue past len but
// never past `available` bytes from buffer: positions at or beyond it read as 0, which stands for
// the zero byte that follows an image's last byte. `available` below len is raised to len.
int64_t SearchBytes(std::string_view pattern, const uint8_t* buffer, uint32_t len, bool needNul,
                    size_t available = 0);

// A read-only window on bytes that never reads outside them: a read that would pass the end
// reports it (Has) or yields zeros (the numeric readers).
class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // True when the n bytes at offset lie inside the view (no overflow for any arguments).
  bool Has(uint64_t offset, uint64_t n) const { return offset <= size_ && n <= size_ - offset; }
  uint8_t At(uint64_t offset) const { return offset < size_ ? data_[offset] : 0; }
  // Numbers of n bytes (0 to 4); bytes outside the view read as 0.
  uint32_t LE(uint64_t offset, int n) const;
  uint32_t BE(uint64_t offset, int n) const;
  // Name of at most n characters ended by a zero byte; the end of the view ends it too.
  std::string Str(uint64_t offset, int n) const;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Lower-cases the ASCII letters only, so that name comparisons do not depend on a locale.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);

}  // namespace tessera
