#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessera {

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, result complemented).
uint32_t Crc32(size_t len, const uint8_t* buffer);

// Receivers that check their flash keep one CRC-32 per 64 KB block in the last kilobyte of the
// last block. Block b covers 0x10000 bytes from b * 0x10000, except the last one, which stops
// 0x400 bytes short, where the table itself begins.
inline constexpr int kMaxCrcBlocks = 24;
inline constexpr uint32_t kCrcBlockSize = 0x10000;

// Offset of the table in an image of `blocks` blocks.
inline constexpr uint32_t CrcTableOffsetFor(int blocks) {
  return static_cast<uint32_t>(blocks) * kCrcBlockSize - 0x400;
}

// The table for `blocks` blocks of image: 4 * blocks bytes, each entry most significant byte
// first. Empty when blocks is outside 1 to kMaxCrcBlocks or the image is too short to hold the
// covered bytes and the table.
std::vector<uint8_t> Crc32BlockTable(const uint8_t* image, size_t imageSize, int blocks);

}  // namespace tessera
