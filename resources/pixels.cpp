/*
 * Converts between packed 4-bit rows and bitmaps, and carries bitmaps to and from BMP files. Both
 * drawing directions take their rows from StoredRow, which shortens or empties a row when the data
 * runs out, so their loops need no bounds checks of their own. Import turns read and decode
 * failures into a ResourceStatus.
 */
#include "resources/pixels.h"

#include <algorithm>

namespace tessera {

namespace {

// The stored bytes of row y, as many as pixels holds of them.
std::span<const uint8_t> StoredRow(std::span<const uint8_t> pixels, int width, int y) {
  // The offset is worked out in 64 bits so that a large width times y cannot overflow int. With
  // width 6 and 7 bytes of pixels, row 2 starts at 6 and gets one byte, while row 3 would start at
  // 9 and is empty.
  const uint64_t rowBytes = static_cast<uint64_t>(width) / 2;
  const uint64_t start = rowBytes * static_cast<uint64_t>(y);
  if (start >= pixels.size()) return {};
  return pixels.subspan(static_cast<size_t>(start),
                        static_cast<size_t>(std::min<uint64_t>(rowBytes, pixels.size() - start)));
}

RgbColor ColourOf(const TPaletteEntry& e) { return {e.R, e.G, e.B}; }

}  // namespace

void DrawPixels(Bitmap& bitmap, int width, int height, std::span<const uint8_t> pixels,
                const PaletteEntries& palette) {
  bitmap = Bitmap(width, height, 24);
  for (int y = 0; y < height; ++y) {
    const std::span<const uint8_t> row = StoredRow(pixels, width, y);
    uint8_t* out = bitmap.ScanLine(y);
    // One stored byte makes two 3-byte pixels, hence the step of 6. With width 5 a full row has 2
    // bytes and fills output bytes 0 to 11, leaving the fifth pixel as the new bitmap had it.
    for (size_t k = 0; k < row.size(); ++k) {
      const RgbColor left = ColourOf(palette[row[k] >> 4]);
      const RgbColor right = ColourOf(palette[row[k] & 0x0F]);
      uint8_t* p = out + 6 * k;
      p[0] = left.B;
      p[1] = left.G;
      p[2] = left.R;
      p[3] = right.B;
      p[4] = right.G;
      p[5] = right.R;
    }
  }
}

Bitmap PixelsToBitmap(int width, int height, std::span<const uint8_t> pixels,
                      const PaletteEntries& palette) {
  Bitmap bitmap(width, height, 4);
  std::vector<RgbColor> table;
  for (const TPaletteEntry& e : palette) table.push_back(ColourOf(e));
  bitmap.SetColorTable(std::move(table));
  for (int y = 0; y < height; ++y) {
    const std::span<const uint8_t> row = StoredRow(pixels, width, y);
    std::copy(row.begin(), row.end(), bitmap.ScanLine(y));
  }
  return bitmap;
}

std::vector<uint8_t> PixelsOfBitmap(const Bitmap& bitmap) {
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) / 2;
  std::vector<uint8_t> pixels;
  pixels.reserve(rowBytes * static_cast<size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    // Copying row by row leaves out whatever a scan line holds past width div 2 bytes, such as the
    // half-used byte of an odd width.
    pixels.insert(pixels.end(), row, row + rowBytes);
  }
  return pixels;
}

ResourceStatus LoadBmpForImport(const std::string& fileName, BmpPicture& picture) {
  std::vector<uint8_t> bytes;
  // An oversized file is given the same refusal as one that does not decode.
  if (ResourceStatus read = ReadImportFile(fileName, kMaxBmpFileSize,
                                           ResourceStatus::Refused(kNotABitmapMessage), bytes);
      !read) {
    return read;
  }
  try {
    // The assignment happens after decoding succeeds, so picture keeps its old value on a
    // BmpError. Exceptions of other types pass through to the caller.
    picture = DecodeBmp(ByteView(bytes.data(), bytes.size()));
  } catch (const BmpError&) {
    return ResourceStatus::Refused(kNotABitmapMessage);
  }
  return ResourceStatus::Ok();
}

ResourceStatus SaveBmpForExport(const std::string& fileName, const Bitmap& bitmap) {
  return WriteExportFile(fileName, EncodeBmp(bitmap));
}

}  // namespace tessera
