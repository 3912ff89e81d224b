/*
 * Computes CRC-32 one byte at a time through a lookup table, and from it the big-endian checksum
 * table of a blocked image.
 */
#include "firmware/crc32.h"

#include <array>

#include "platform/bytes.h"

namespace tessera {

namespace {

std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Eight shifts, one for each bit of the index; the polynomial is applied when a set bit drops
    // out.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

const std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32(size_t len, const uint8_t* buffer) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < len; ++i) c = kTable[(c ^ buffer[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> Crc32BlockTable(const uint8_t* image, size_t imageSize, int blocks) {
  if (blocks < 1 || blocks > kMaxCrcBlocks) return {};
  const size_t tableOffset = CrcTableOffsetFor(blocks);
  const size_t tableBytes = 4 * static_cast<size_t>(blocks);
  if (image == nullptr || imageSize < tableOffset + tableBytes) return {};
  std::vector<uint8_t> table(tableBytes);
  for (int b = 0; b < blocks; ++b) {
    const size_t start = static_cast<size_t>(b) * kCrcBlockSize;
    // With 2 blocks, block 1 runs from 0x10000 to the table at 0x1FC00, so its length is 0xFC00;
    // the stored checksums never cover themselves.
    const size_t len = b + 1 < blocks ? kCrcBlockSize : tableOffset - start;
    WriteBE(&table[4 * static_cast<size_t>(b)], Crc32(len, image + start), 4);
  }
  return table;
}

}  // namespace tessera
