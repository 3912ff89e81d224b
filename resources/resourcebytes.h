#pragma once

// Reading and writing the bytes of an unpacked resource file. Inside resources every number is
// unsigned and big-endian; strings come as a length byte and the characters, a 16-bit length and
// the characters, or characters ended by a zero byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// Reads from a position that moves on with every read, never outside the bytes. A read that does
// not fit yields zeros (or an empty string), reads nothing and marks the reader failed; the mark
// stays, so a parser may read a whole record and test Failed() once at the end. Checks that must
// come before an allocation use Has().
class ResourceReader {
 public:
  explicit ResourceReader(std::span<const uint8_t> bytes, size_t position = 0)
      : bytes_(bytes), pos_(position) {}

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return pos_; }
  // Moves to an absolute position; one past the end marks the reader failed.
  void Seek(uint64_t position);
  // Bytes from the position to the end (0 when the position lies past it).
  size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
  // True when n more bytes can be read.
  bool Has(uint64_t n) const { return n <= Remaining(); }
  bool Failed() const { return failed_; }

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  void Skip(uint64_t n);
  // The next n bytes; an empty span when they do not fit.
  std::span<const uint8_t> Bytes(uint64_t n);
  // The characters up to the next zero byte, which is passed over; failed when the bytes end
  // before one.
  std::string ZeroEnded();
  // A length byte and that many characters.
  std::string ShortString();
  // A 16-bit length and that many characters.
  std::string LongString();

 private:
  bool Take(uint64_t n);  // true and moves on when n bytes fit; marks failure otherwise
  std::string CountedString(int lengthBytes);

  std::span<const uint8_t> bytes_;
  size_t pos_;
  bool failed_ = false;
};

// Appends the bytes of a resource file. A number that does not fit its field is not written
// wrapped: the writer remembers the first such field, by name, and the encoder refuses to store
// the result (see Failed() and FailedField()).
class ResourceWriter {
 public:
  ResourceWriter() = default;
  explicit ResourceWriter(size_t expectedSize) { out_.reserve(expectedSize); }

  size_t Size() const { return out_.size(); }
  bool Failed() const { return !failedField_.empty(); }
  // Name of the first field whose value did not fit; empty while all did.
  const std::string& FailedField() const { return failedField_; }

  void U8(uint64_t value, std::string_view field);
  void U16(uint64_t value, std::string_view field);
  void U32(uint64_t value, std::string_view field);
  // Replaces the 16-bit number at an earlier position (a length or offset known only later).
  void U16At(size_t position, uint64_t value, std::string_view field);
  void Bytes(std::span<const uint8_t> bytes);
  void Chars(std::string_view chars);
  void Zeros(size_t n);
  // The characters and a zero byte.
  void ZeroEnded(std::string_view chars);
  // A length byte or a 16-bit length, then the characters.
  void ShortString(std::string_view chars, std::string_view field);
  void LongString(std::string_view chars, std::string_view field);

  const std::vector<uint8_t>& Data() const { return out_; }
  std::vector<uint8_t> Take() && { return std::move(out_); }

 private:
  bool Fits(uint64_t value, uint64_t max, std::string_view field);

  std::vector<uint8_t> out_;
  std::string failedField_;
};

}  // namespace tessera
