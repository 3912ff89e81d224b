#pragma once

// How the Pioneer loader fuzz target turns an input into a file, shared with its seed program.
// Byte 0 picks the type. With bit 0 of byte 1 clear, the rest is the file as it is, so the size
// rule applies. With it set, the rest is laid at FitOffset into an image of the type's smallest
// size whose other bytes hold the builder's code pattern: the seeds are fixture images with that
// pattern cut off at both ends, small enough for the fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fixtures/pioneerimage.h"

namespace tessera::fuzzing {

inline constexpr int kPioneerFuzzTypes[] = {1, 2, 3, 10, 20, 22, 30, 12, 27, 31};
inline constexpr size_t kPioneerFuzzTypeCount = sizeof(kPioneerFuzzTypes) / sizeof(int);

// Where a fitted input begins: a little below the root table's search start, except for the
// types whose tables lie at the image's start.
inline uint32_t FitOffset(int type) {
  const uint32_t start = fixtures::PioneerSearchStart(type);
  if (fixtures::IsFixedPioneerType(type) || start <= 0x8000) return 0;
  return start - 0x8000;
}

inline std::vector<uint8_t> PioneerFuzzFile(const uint8_t* data, size_t size, int& type) {
  type = kPioneerFuzzTypes[data[0] % kPioneerFuzzTypeCount];
  if ((data[1] & 1) == 0) return std::vector<uint8_t>(data + 2, data + size);
  // The largest image of the code pattern, made once; a file takes its first bytes.
  static const std::vector<uint8_t> code = [] {
    std::vector<uint8_t> c(0x200000);
    for (size_t i = 0; i < c.size(); ++i) c[i] = fixtures::CodeFillByte(i);
    return c;
  }();
  std::vector<uint8_t> file(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(
                                                             fixtures::SmallestPioneerSize(type)));
  const size_t at = FitOffset(type);
  const size_t n = std::min(size - 2, file.size() - at);
  std::copy(data + 2, data + 2 + n, file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

// The fitted input that gives back an image of the type's smallest size.
inline std::vector<uint8_t> PioneerFuzzInput(size_t typeIndex, const std::vector<uint8_t>& image) {
  const int type = kPioneerFuzzTypes[typeIndex];
  size_t end = image.size();
  while (end > 0 && image[end - 1] == fixtures::CodeFillByte(end - 1)) --end;
  const size_t at = std::min<size_t>(FitOffset(type), end);
  std::vector<uint8_t> input = {static_cast<uint8_t>(typeIndex), 1};
  input.insert(input.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
               image.begin() + static_cast<std::ptrdiff_t>(end));
  return input;
}

}  // namespace tessera::fuzzing
