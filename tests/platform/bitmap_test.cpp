/*
 * Pins down how Bitmap packs pixels of 1, 4 and 24 bits into rows, how colours are looked up or
 * stored, and which uses throw. The first two tests write through the setters and compare the raw
 * bytes copied by Row, so a wrong order cannot hide behind a getter with the same mistake.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tessera {
namespace {

std::vector<uint8_t> Row(const Bitmap& b, int y) {
  return {b.ScanLine(y), b.ScanLine(y) + b.RowBytes()};
}

TEST(Bitmap, IndexedPixelsPackLeftmostPixelInTheHighBits) {
  Bitmap mono(10, 2, 1);
  EXPECT_EQ(mono.RowBytes(), 2u);
  mono.SetPixelIndex(0, 0, 1);
  mono.SetPixelIndex(9, 0, 1);
  mono.SetPixelIndex(8, 1, 1);
  mono.SetPixelIndex(8, 1, 0);
  mono.SetPixelIndex(1, 1, 1);
  // Pixel 0 is the top bit of byte 0, 0x80; pixel 9 is the second bit from the top of byte 1,
  // 0x40.
  EXPECT_EQ(Row(mono, 0), (std::vector<uint8_t>{0x80, 0x40}));
  EXPECT_EQ(Row(mono, 1), (std::vector<uint8_t>{0x40, 0x00}));
  EXPECT_EQ(mono.PixelIndex(9, 0), 1);
  EXPECT_EQ(mono.PixelIndex(8, 0), 0);

  Bitmap nibbles(3, 1, 4);
  EXPECT_EQ(nibbles.RowBytes(), 2u);
  nibbles.SetPixelIndex(0, 0, 0xA);
  nibbles.SetPixelIndex(1, 0, 0x3);
  nibbles.SetPixelIndex(2, 0, 0xF);
  EXPECT_EQ(Row(nibbles, 0), (std::vector<uint8_t>{0xA3, 0xF0}));
  EXPECT_EQ(nibbles.PixelIndex(1, 0), 0x3);
  nibbles.FillIndex(5);
  // The third pixel fills only the high half of byte 1, and filling leaves the unused half zero.
  EXPECT_EQ(Row(nibbles, 0), (std::vector<uint8_t>{0x55, 0x50}));
}

TEST(Bitmap, ColoursGoThroughTheTableOrAreStoredBlueGreenRed) {
  Bitmap indexed(2, 1, 4);
  indexed.SetColorTable({{10, 20, 30}, {40, 50, 60}});
  indexed.SetPixelIndex(0, 0, 1);
  indexed.SetPixelIndex(1, 0, 7);  // no entry 7 in the table
  EXPECT_EQ(indexed.PixelColor(0, 0), (RgbColor{40, 50, 60}));
  EXPECT_EQ(indexed.PixelColor(1, 0), kBlack);

  Bitmap rgb(2, 2, 24);
  rgb.Fill(kWhite);
  rgb.SetPixelColor(1, 1, ColorFromValue(0x00332211));
  // The value 0x00332211 has red in its low byte, while the row stores blue first.
  EXPECT_EQ(Row(rgb, 1), (std::vector<uint8_t>{255, 255, 255, 0x33, 0x22, 0x11}));
  EXPECT_EQ(rgb.PixelColor(1, 1), (RgbColor{0x11, 0x22, 0x33}));
  EXPECT_EQ(ColorValue(rgb.PixelColor(1, 1)), 0x00332211u);
}

TEST(Bitmap, RefusesPositionsAndUsesOutsideItsFormat) {
  Bitmap mono(4, 3, 1);
  EXPECT_THROW(mono.PixelIndex(4, 0), std::out_of_range);
  EXPECT_THROW(mono.PixelIndex(-1, 0), std::out_of_range);
  EXPECT_THROW(mono.SetPixelIndex(0, 3, 1), std::out_of_range);
  EXPECT_THROW(mono.ScanLine(3), std::out_of_range);
  EXPECT_THROW(mono.SetPixelIndex(0, 0, 2), std::out_of_range);
  // One bit can address two colours, so a third entry is refused.
  EXPECT_THROW(mono.SetColorTable({kBlack, kWhite, kBlack}), std::invalid_argument);
  EXPECT_THROW(mono.SetPixelColor(0, 0, kBlack), std::logic_error);
  Bitmap rgb(1, 1, 24);
  EXPECT_THROW(rgb.SetColorTable({kBlack}), std::logic_error);
  EXPECT_THROW(rgb.PixelColor(0, 1), std::out_of_range);
  EXPECT_THROW(Bitmap(1, 1, 2), std::invalid_argument);
  EXPECT_THROW(Bitmap(Bitmap::kMaxDimension + 1, 1, 1), std::out_of_range);
  EXPECT_EQ(Bitmap(0, 5, 1).RowBytes(), 0u);
}

}  // namespace
}  // namespace tessera
