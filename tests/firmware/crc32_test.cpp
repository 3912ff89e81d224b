/*
 * Checks the firmware CRC-32 code against zlib as an independent reference. The plain checksum is
 * compared over several lengths, then the per-block table of an image, entry by entry, and finally
 * the block counts and image sizes that give an empty table. Test data is random but seeded with
 * fixed numbers, so a failure repeats on the next run.
 */
#include "firmware/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "platform/bytes.h"

namespace tessera {
namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

TEST(Crc32, AgreesWithZlib) {
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // 0xCBF43926 is the standard CRC-32 check value for the digits 1 to 9, so this line holds even
  // without zlib.
  EXPECT_EQ(Crc32(9, check), 0xCBF43926u);
  for (size_t len : {size_t{0}, size_t{1}, size_t{3}, size_t{255}, size_t{4096}, size_t{65537}}) {
    const auto data = RandomBytes(len, static_cast<uint32_t>(len));
    const uLong expected = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(len));
    EXPECT_EQ(Crc32(len, data.data()), static_cast<uint32_t>(expected)) << len;
  }
}

// The table of an 18-block image: the last block stops where the 72-byte table begins, and
// nothing from the table on is covered.
TEST(Crc32, BlockTableGeometry) {
  auto image = RandomBytes(0x11FC80, 7);
  const auto table = Crc32BlockTable(image.data(), image.size(), 18);
  ASSERT_EQ(table.size(), 72u);
  EXPECT_EQ(CrcTableOffsetFor(18), 0x11FC00u);
  for (int b = 0; b < 18; ++b) {
    const size_t start = static_cast<size_t>(b) * 0x10000;
    const size_t len = b < 17 ? 0x10000 : 0xFC00;
    const uLong z = crc32(crc32(0L, Z_NULL, 0), image.data() + start, static_cast<uInt>(len));
    // Entries are four bytes, big-endian, in block order: block 17 sits at table bytes 68 to 71.
    EXPECT_EQ(ReadBE(&table[4 * static_cast<size_t>(b)], 4), static_cast<uint32_t>(z)) << b;
  }
  // Bytes of the last kilobyte (table and after) change nothing.
  for (size_t at :
       {size_t{0x11FC00}, size_t{0x11FC47}, size_t{0x11FFFF - 0x380}, image.size() - 1}) {
    image[at] ^= 0xFF;
  }
  EXPECT_EQ(Crc32BlockTable(image.data(), image.size(), 18), table);
  // The last covered byte, one before the table; a single flipped bit must alter the entry of
  // block 17.
  image[0x11FBFF] ^= 1;
  EXPECT_NE(Crc32BlockTable(image.data(), image.size(), 18), table);
}

TEST(Crc32, BlockTableRefusesWhatItCannotCover) {
  const auto image = RandomBytes(0x140002, 3);
  EXPECT_EQ(Crc32BlockTable(image.data(), image.size(), 20).size(), 80u);
  EXPECT_TRUE(Crc32BlockTable(image.data(), image.size(), 0).empty());
  EXPECT_TRUE(Crc32BlockTable(image.data(), image.size(), 25).empty());
  // One byte short: 20 blocks need an 80-byte table.
  EXPECT_TRUE(Crc32BlockTable(image.data(), CrcTableOffsetFor(20) + 79, 20).empty());
}

}  // namespace
}  // namespace tessera
