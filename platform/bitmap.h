#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessera {

struct RgbColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr RgbColor kBlack{0, 0, 0};
inline constexpr RgbColor kWhite{255, 255, 255};

// The program passes colours around as 32-bit values with red in the low byte (0x00BBGGRR).
inline RgbColor ColorFromValue(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16)};
}
inline uint32_t ColorValue(RgbColor c) {
  return static_cast<uint32_t>(c.R) | static_cast<uint32_t>(c.G) << 8 |
         static_cast<uint32_t>(c.B) << 16;
}

// A picture in memory at 1, 4, 8 or 24 bits per pixel. Rows are kept top row first and packed
// as in a BMP file without the padding: at 24 bits each pixel is three bytes, blue, green, red;
// at 1, 4 and 8 bits each pixel is an index into the colour table, the leftmost pixel in the most
// significant bits of the first byte. Positions outside the picture throw std::out_of_range.
class Bitmap {
 public:
  static constexpr int kMaxDimension = 65535;

  Bitmap() = default;
  // Every pixel starts 0: black at 24 bits, colour-table index 0 otherwise. The colour table of an
  // indexed bitmap starts empty.
  Bitmap(int width, int height, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool IsIndexed() const { return bitsPerPixel_ != 24; }
  // Bytes of one packed row.
  size_t RowBytes() const { return rowBytes_; }
  bool Contains(int64_t x, int64_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  // At most 2^bits entries; a pixel whose index has no entry shows black.
  const std::vector<RgbColor>& ColorTable() const { return colorTable_; }
  void SetColorTable(std::vector<RgbColor> table);

  uint8_t PixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, uint8_t index);
  // The colour shown at (x, y), through the colour table for an indexed bitmap.
  RgbColor PixelColor(int x, int y) const;
  // 24-bit bitmaps only.
  void SetPixelColor(int x, int y, RgbColor c);
  void Fill(RgbColor c);
  // Indexed bitmaps only.
  void FillIndex(uint8_t index);

 private:
  void CheckPosition(int x, int y) const;
  void RequireIndexed(bool indexed) const;

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 24;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<RgbColor> colorTable_;
};

}  // namespace tessera
