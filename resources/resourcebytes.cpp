/*
 * Reads and writes the big-endian numbers and the strings of resource files. The reader moves a
 * position through a span and the writer appends to a buffer. Neither throws on bad data of its
 * own accord: a failed read yields zero or an empty value and sets failed_, while a value too
 * large for its field is written as zero and the field's name is kept. A caller can thus run
 * through a whole layout and look at the outcome afterwards.
 */
#include "resources/resourcebytes.h"

#include <algorithm>

namespace tessera {

void ResourceReader::Seek(uint64_t position) {
  // A position equal to the size is allowed and leaves nothing to read; anything beyond fails and
  // parks the position at the end.
  if (position > bytes_.size()) {
    failed_ = true;
    pos_ = bytes_.size();
    return;
  }
  pos_ = static_cast<size_t>(position);
}

// On failure the position stays put. On success it has already moved on, which is why the callers
// index backwards from pos_.
bool ResourceReader::Take(uint64_t n) {
  if (!Has(n)) {
    failed_ = true;
    return false;
  }
  pos_ += static_cast<size_t>(n);
  return true;
}

uint8_t ResourceReader::U8() {
  if (!Take(1)) return 0;
  return bytes_[pos_ - 1];
}

uint16_t ResourceReader::U16() {
  if (!Take(2)) return 0;
  // The first byte is the high one: 0x12, 0x34 gives 0x1234.
  return static_cast<uint16_t>(bytes_[pos_ - 2] << 8 | bytes_[pos_ - 1]);
}

uint32_t ResourceReader::U32() {
  if (!Take(4)) return 0;
  const uint8_t* p = bytes_.data() + pos_ - 4;
  // Each byte is widened before its shift, because a promoted int could not hold a first byte of
  // 0x80 or more shifted by 24.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void ResourceReader::Skip(uint64_t n) { Take(n); }

std::span<const uint8_t> ResourceReader::Bytes(uint64_t n) {
  if (!Take(n)) return {};
  return bytes_.subspan(pos_ - static_cast<size_t>(n), static_cast<size_t>(n));
}

std::string ResourceReader::ZeroEnded() {
  const auto rest = bytes_.subspan(std::min(pos_, bytes_.size()));
  const auto zero = std::find(rest.begin(), rest.end(), uint8_t{0});
  if (zero == rest.end()) {
    failed_ = true;
    return {};
  }
  std::string s(rest.begin(), zero);
  // The terminator is consumed but not returned: "AB" and its zero advance the position by 3.
  // Without a terminator the position does not move.
  pos_ += s.size() + 1;
  return s;
}

std::string ResourceReader::CountedString(int lengthBytes) {
  const size_t start = pos_;
  if (!Has(lengthBytes)) {
    failed_ = true;
    return {};
  }
  const uint32_t n = lengthBytes == 1 ? U8() : U16();
  if (!Has(n)) {
    failed_ = true;
    // The length is given back too, so a failed string consumes nothing. For the bytes 05 41 42,
    // the length 5 exceeds the 2 bytes left and the position returns to the 05.
    pos_ = start;
    return {};
  }
  const auto chars = Bytes(n);
  return std::string(chars.begin(), chars.end());
}

std::string ResourceReader::ShortString() { return CountedString(1); }

std::string ResourceReader::LongString() { return CountedString(2); }

bool ResourceWriter::Fits(uint64_t value, uint64_t max, std::string_view field) {
  if (value <= max) return true;
  // The first failure is the one kept. An empty failedField_ means none so far, so field names
  // must not be empty.
  if (failedField_.empty()) failedField_ = std::string(field);
  return false;
}

void ResourceWriter::U8(uint64_t value, std::string_view field) {
  // A zero stands in for a value that does not fit, so later offsets stay the same: 300 is written
  // as 0.
  out_.push_back(Fits(value, 0xFF, field) ? static_cast<uint8_t>(value) : 0);
}

void ResourceWriter::U16(uint64_t value, std::string_view field) {
  if (!Fits(value, 0xFFFF, field)) value = 0;
  out_.push_back(static_cast<uint8_t>(value >> 8));
  out_.push_back(static_cast<uint8_t>(value));
}

void ResourceWriter::U32(uint64_t value, std::string_view field) {
  if (!Fits(value, 0xFFFFFFFF, field)) value = 0;
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
}

void ResourceWriter::U16At(size_t position, uint64_t value, std::string_view field) {
  // Both bytes must already have been written. Testing position first keeps the unsigned
  // subtraction from wrapping; with 10 bytes out, position 8 is accepted and 9 is not.
  if (position > out_.size() || out_.size() - position < 2) {
    // Only the encoders call this, with positions they wrote themselves.
    if (failedField_.empty()) failedField_ = std::string(field);
    return;
  }
  if (!Fits(value, 0xFFFF, field)) value = 0;
  out_[position] = static_cast<uint8_t>(value >> 8);
  out_[position + 1] = static_cast<uint8_t>(value);
}

void ResourceWriter::Bytes(std::span<const uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ResourceWriter::Chars(std::string_view chars) {
  out_.insert(out_.end(), chars.begin(), chars.end());
}

void ResourceWriter::Zeros(size_t n) { out_.insert(out_.end(), n, uint8_t{0}); }

// A zero inside chars would end the string early for ResourceReader::ZeroEnded.
void ResourceWriter::ZeroEnded(std::string_view chars) {
  Chars(chars);
  out_.push_back(0);
}

void ResourceWriter::ShortString(std::string_view chars, std::string_view field) {
  const bool fits = Fits(chars.size(), 0xFF, field);
  out_.push_back(fits ? static_cast<uint8_t>(chars.size()) : 0);
  // The characters are left out when the length did not fit, so the zero length still matches what
  // follows.
  if (fits) Chars(chars);
}

void ResourceWriter::LongString(std::string_view chars, std::string_view field) {
  // U16 returns no result, so the same limit is tested here to decide whether the characters
  // follow.
  const bool fits = chars.size() <= 0xFFFF;
  U16(chars.size(), field);
  if (fits) Chars(chars);
}

}  // namespace tessera
