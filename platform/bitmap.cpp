/*
 * Keeps a picture as one byte vector of packed rows and gives checked access to it by row, by
 * pixel index or by colour. The constructor fixes size and depth, and the depth decides which
 * calls work: RequireIndexed turns away the index calls on a 24-bit bitmap and the colour writers
 * on an indexed one. PixelColor reads at every depth. ScanLine checks the row number alone, so a
 * caller writing through its pointer must stay within RowBytes.
 */
#include "platform/bitmap.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tessera {

Bitmap::Bitmap(int width, int height, int bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) {
    throw std::invalid_argument("unsupported bitmap depth " + std::to_string(bitsPerPixel));
  }
  if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension) {
    throw std::out_of_range("bitmap size out of range");
  }
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  // Rounds up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes, and 3 pixels at 4
  // bits also take 2.
  rowBytes_ = (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 7) / 8;
  pixels_.assign(rowBytes_ * static_cast<size_t>(height), 0);
}

void Bitmap::CheckPosition(int x, int y) const {
  if (!Contains(x, y)) throw std::out_of_range("Range check error");
}

void Bitmap::RequireIndexed(bool indexed) const {
  if (IsIndexed() != indexed) {
    throw std::logic_error(indexed ? "bitmap has no colour table" : "bitmap is not 24-bit");
  }
}

uint8_t* Bitmap::ScanLine(int y) {
  if (y < 0 || y >= height_) throw std::out_of_range("Range check error");
  return pixels_.data() + static_cast<size_t>(y) * rowBytes_;
}

const uint8_t* Bitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_) throw std::out_of_range("Range check error");
  return pixels_.data() + static_cast<size_t>(y) * rowBytes_;
}

void Bitmap::SetColorTable(std::vector<RgbColor> table) {
  RequireIndexed(true);
  if (table.size() > (size_t{1} << bitsPerPixel_)) {
    throw std::invalid_argument("colour table too large for the bitmap's depth");
  }
  colorTable_ = std::move(table);
}

uint8_t Bitmap::PixelIndex(int x, int y) const {
  RequireIndexed(true);
  CheckPosition(x, y);
  const uint8_t* row = ScanLine(y);
  switch (bitsPerPixel_) {
    case 1:
      // For x = 10 this takes byte 1 and shifts it right by 7 - 2 = 5, which brings the third bit
      // from the left down to bit 0.
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    default:
      return row[x];
  }
}

void Bitmap::SetPixelIndex(int x, int y, uint8_t index) {
  RequireIndexed(true);
  CheckPosition(x, y);
  // Without this check a large index at 4 bits could spill into the neighbouring pixel's half of
  // the byte. At 8 bits the limit is 256, so every uint8_t passes.
  if (index >= (1u << bitsPerPixel_)) throw std::out_of_range("Range check error");
  uint8_t* row = ScanLine(y);
  switch (bitsPerPixel_) {
    case 1: {
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      row[x / 8] = index ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
      break;
    }
    case 4:
      row[x / 2] = (x % 2 == 0) ? static_cast<uint8_t>((row[x / 2] & 0x0F) | (index << 4))
                                : static_cast<uint8_t>((row[x / 2] & 0xF0) | index);
      break;
    default:
      row[x] = index;
  }
}

RgbColor Bitmap::PixelColor(int x, int y) const {
  CheckPosition(x, y);
  if (!IsIndexed()) {
    const uint8_t* p = ScanLine(y) + 3 * static_cast<size_t>(x);
    return {p[2], p[1], p[0]};
  }
  const uint8_t index = PixelIndex(x, y);
  return index < colorTable_.size() ? colorTable_[index] : kBlack;
}

void Bitmap::SetPixelColor(int x, int y, RgbColor c) {
  RequireIndexed(false);
  CheckPosition(x, y);
  uint8_t* p = ScanLine(y) + 3 * static_cast<size_t>(x);
  p[0] = c.B;
  p[1] = c.G;
  p[2] = c.R;
}

void Bitmap::Fill(RgbColor c) {
  RequireIndexed(false);
  // Rows at 24 bits have no padding, so the pixels run on from row to row and the whole buffer can
  // be filled in steps of three.
  for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
    pixels_[i] = c.B;
    pixels_[i + 1] = c.G;
    pixels_[i + 2] = c.R;
  }
}

void Bitmap::FillIndex(uint8_t index) {
  RequireIndexed(true);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) SetPixelIndex(x, y, index);
  }
}

}  // namespace tessera
