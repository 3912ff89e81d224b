#pragma once

// The Pack format: the receiver's own bit-level LZ77 with a short form for runs of one byte. Most
// files inside an image are stored this way. A stream has no header and no length: the stored size
// of a file is the length of its stream.
//
// Bits fill each byte from its most significant bit down and every number is written most
// significant bit first. A stream is a sequence of tokens:
//
//   flag           1 bit: 1 = a literal block follows, 0 = a match follows
//   literal block  3 bits C, then C + 1 bytes (1 to 8)
//   match          an offset code, then a length code
//   offset code    3 bits W, then W + 4 bits X; the distance is X + 1 (1 to 2048)
//   length code    2 bits V, then V + 3 bits Y; the length is Y + 1 (1 to 64)
//
// A flag starts the stream and follows every match and every block of 8 bytes; after a block of 1
// to 7 bytes a match follows without a flag. A match copies byte by byte from `distance` bytes
// back, so an overlapping source repeats itself (distance 1 repeats the last byte). Distance 1 with
// length 1 produces nothing: it is the end code, and the zero bits that fill the last byte decode
// as more end codes. A source that would begin before the first output byte produces zeros.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessera {

// Bits of the `flags` argument of PackData.
inline constexpr uint8_t kPackMatches = 1;  // look for back-references in the last 2048 bytes
inline constexpr uint8_t kPackRuns = 2;     // write runs of one byte as distance-1 matches
inline constexpr uint8_t kPackLateFlush =
    4;  // flush a full literal block at the ninth pending byte
// What every caller of the program passes.
inline constexpr uint8_t kPackAll = kPackMatches | kPackRuns | kPackLateFlush;

inline constexpr size_t kPackWindow = 2048;
inline constexpr size_t kPackMaxLength = 64;

// Most bytes a stream of srcLen bytes can decode to: a 16-bit token yields 64 bytes, and one token
// may reach past the last byte. Saturates instead of overflowing.
size_t UnpackBound(size_t srcLen);
// Most bytes PackData writes for len input bytes: all literals, 68 bits per block of eight, then a
// flag and the end code. Saturates instead of overflowing.
size_t PackBound(size_t len);

struct UnpackResult {
  std::vector<uint8_t> Data;
  // The stream would have produced more than the capacity; Data holds the first `capacity` bytes.
  bool Cut = false;
};

// Decodes every bit of src (bits past its end read as 0), producing at most `capacity` bytes.
UnpackResult UnpackData(std::span<const uint8_t> src, size_t capacity);
// The same with the capacity UnpackBound(src.size()), which no stream can exceed.
UnpackResult UnpackData(std::span<const uint8_t> src);

// Encodes src. The output is fully determined by the input and the low three bits of flags; an
// empty input gives an empty stream. The result never exceeds PackBound(src.size()).
std::vector<uint8_t> PackData(std::span<const uint8_t> src, uint8_t flags = kPackAll);

// Writes a stream token by token into a growing buffer.
class PackBitWriter {
 public:
  explicit PackBitWriter(size_t expectedBytes = 0);

  void WriteBit(bool bit) { WriteBits(bit ? 1u : 0u, 1); }
  // The low `width` bits of value (width 1 to 32), most significant first.
  void WriteBits(uint32_t value, unsigned width);
  // Distance 1 to 2048 and length 1 to 64, each in the smallest width that holds it.
  void WriteOffsetCode(size_t distance);
  void WriteLengthCode(size_t length);
  // Flag 1, the count and the 1 to 8 bytes.
  void EmitLiterals(const uint8_t* bytes, size_t count);
  void EmitMatch(size_t distance, size_t length) {
    WriteOffsetCode(distance);
    WriteLengthCode(length);
  }
  // Zero bits up to the next byte boundary.
  void PadToByte();

  // The stream so far; call after PadToByte.
  std::vector<uint8_t> Finish() &&;

 private:
  void Spill();

  std::vector<uint8_t> out_;
  size_t bytes_ = 0;      // whole bytes stored in out_
  uint64_t acc_ = 0;      // pending bits in its low end
  unsigned pending_ = 0;  // below 32 between calls
};

// Reads a stream; bits past the end of the input read as 0 and never touch memory there.
class PackBitReader {
 public:
  explicit PackBitReader(std::span<const uint8_t> src)
      : next_(src.data()), end_(src.data() + src.size()) {}

  // True while some bit of the input is still unread.
  bool HasInput() const { return next_ != end_ || avail_ > 8 * beyond_; }

  bool ReadBit() { return ReadBits(1) != 0; }
  // `width` bits (0 to 32), most significant first.
  uint32_t ReadBits(unsigned width) {
    if (width == 0) return 0;
    if (avail_ < width) Refill();
    const auto v = static_cast<uint32_t>(window_ >> (64 - width));
    Skip(width);
    return v;
  }

  // For the decoder's inner loop: after Refill at least 56 bits are buffered, Peek shows them from
  // the top bit down, Skip drops `width` (1 to 56) of them.
  void Refill();
  uint64_t Peek() const { return window_; }
  void Skip(unsigned width) {
    window_ <<= width;
    avail_ -= width;
  }

 private:
  const uint8_t* next_;  // first byte not yet counted in the window
  const uint8_t* end_;
  uint64_t window_ = 0;  // the next bits from the top; below them zeros or the true next bits
  unsigned avail_ = 0;   // bits of the window counted as read in
  size_t beyond_ = 0;    // zero bytes counted in past the end
};

}  // namespace tessera
