#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// The bytes of a hex document, kept in chunks of a few tens of kilobytes so that an insert or a
// delete anywhere in a file of many megabytes moves only the bytes of one chunk and the small
// table of chunk offsets, never the whole file.
class HexBytes {
 public:
  HexBytes() = default;
  explicit HexBytes(std::span<const uint8_t> bytes) { Insert(0, bytes); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The byte at pos (below size()).
  uint8_t At(size_t pos) const;
  // Copies the bytes from pos on, at most count of them and never past the end.
  std::vector<uint8_t> Copy(size_t pos, size_t count) const;
  std::vector<uint8_t> All() const { return Copy(0, size_); }

  // pos may be size() (appends). Offsets beyond are an error of the caller (std::out_of_range).
  void Insert(size_t pos, std::span<const uint8_t> bytes);
  // Removes up to count bytes from pos on (fewer when the end comes first).
  void Erase(size_t pos, size_t count);
  void Set(size_t pos, uint8_t value);
  void Clear();

  // First position p with start <= p and p + |pattern| - 1 <= last at which the whole pattern
  // lies, or -1. With ignoreCase both sides compare after lower-casing the letters of the
  // Windows-1252 code page. An empty pattern finds nothing; last beyond the end counts as the
  // last byte.
  int64_t Find(std::span<const uint8_t> pattern, size_t start, size_t last, bool ignoreCase) const;

  // Number of chunks, for tests that check the storage keeps its shape.
  size_t ChunkCount() const { return chunks_.size(); }

 private:
  // Index of the chunk that holds pos (pos below size()).
  size_t Locate(size_t pos) const;
  void Restart(size_t fromChunk);
  void MergeAround(size_t chunk);
  bool MatchesAt(size_t chunk, size_t offset, std::span<const uint8_t> pattern,
                 const uint8_t* fold) const;

  std::vector<std::vector<uint8_t>> chunks_;
  std::vector<size_t> starts_;  // offset of each chunk's first byte
  size_t size_ = 0;
};

// Value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

// Bytes as the clipboard holds them: two upper-case hexadecimal digits per byte, high nibble
// first, with nothing between them.
std::string BytesToHexText(std::span<const uint8_t> bytes);
// Every hexadecimal digit of the text, in either case, is taken and everything else skipped; two
// digits taken make one byte, high nibble first; a last digit without its pair is dropped.
std::vector<uint8_t> HexTextToBytes(std::string_view text);

}  // namespace tessera
