/*
 * Converts between BMP files and Bitmap objects. DecodeBmp first takes size, depth, compression
 * and masks from the header, checks them, reads the colour table, and makes sure that all pixel
 * rows lie inside the file before it allocates the bitmap and copies them. Indexed and 24-bit rows
 * are copied as bytes, while 16- and 32-bit pixels go through one Channel per colour. EncodeBmp
 * builds a complete file in memory in one fixed layout. LoadBmpFile and SaveBmpFile add the disk
 * access and turn its failures into BmpError.
 */
#include "platform/bmpfile.h"

#include <bit>

#include "platform/files.h"

namespace tessera {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

[[noreturn]] void Fail(const std::string& why) { throw BmpError("Invalid BMP file: " + why); }

// Bytes of one stored row: rows are padded to whole 32-bit words.
uint64_t StoredRowBytes(uint64_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

// One colour channel of a 16- or 32-bit pixel under its mask, scaled to 8 bits.
struct Channel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;

  // A zero mask leaves Max at 0, which makes the channel read as 0. Otherwise the low zeros are
  // shifted out, and the rest is one unbroken run of ones exactly when adding 1 to it leaves no
  // bit in common. Mask 0x03E0 gives Shift 5 and Max 31.
  explicit Channel(uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    const uint32_t bits = mask >> Shift;
    if ((bits & (bits + 1)) != 0) Fail("colour mask bits are not contiguous");
    Max = bits;
  }
  uint8_t Of(uint32_t pixel) const {
    if (Max == 0) return 0;
    const uint64_t v = (pixel & Mask) >> Shift;
    // Adding half of Max rounds to the nearest value: 16 out of 31 becomes (4080 + 15) / 31 = 132.
    // The 64-bit v keeps the product from overflowing under wide masks.
    return static_cast<uint8_t>((v * 255 + Max / 2) / Max);
  }
};

}  // namespace

BmpPicture DecodeBmp(ByteView file) {
  // The four bytes past the file header hold the size of the next header, which is read below to
  // tell the layouts apart.
  if (!file.Has(0, kFileHeaderSize + 4) || file.At(0) != 'B' || file.At(1) != 'M') {
    Fail("no BMP signature");
  }
  const uint32_t pixelOffset = file.LE(10, 4);
  const uint32_t headerSize = file.LE(14, 4);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) Fail("unknown header");
  if (!file.Has(kFileHeaderSize, headerSize)) Fail("truncated header");

  int64_t width;
  int64_t height;
  uint32_t bits;
  uint32_t compression = kCompressionNone;
  uint32_t colorsUsed = 0;
  uint32_t entrySize = 4;
  uint64_t tableStart = kFileHeaderSize + uint64_t{headerSize};
  uint32_t masks[3] = {0, 0, 0};
  if (headerSize == kCoreHeaderSize) {
    width = file.LE(18, 2);
    height = file.LE(20, 2);
    bits = file.LE(24, 2);
    entrySize = 3;
  } else {
    width = static_cast<int32_t>(file.LE(18, 4));
    // Read as signed, because a negative height marks a file whose top row comes first. The core
    // header's 16-bit sizes above are unsigned, so such files are taken as bottom-up.
    height = static_cast<int32_t>(file.LE(22, 4));
    bits = file.LE(28, 2);
    compression = file.LE(30, 4);
    colorsUsed = file.LE(46, 4);
    if (compression == kCompressionBitFields) {
      // The masks follow the 40-byte header, or are part of the longer ones.
      const uint64_t maskAt = kFileHeaderSize + kInfoHeaderSize;
      // After a 40-byte header the masks are stored separately and push the colour table 12 bytes
      // further. From 52 bytes on, the header contains them. In both cases they start at offset
      // 54.
      if (headerSize < kInfoHeaderSize + 12) tableStart += 12;
      if (!file.Has(maskAt, 12)) Fail("truncated colour masks");
      for (int i = 0; i < 3; ++i) masks[i] = file.LE(maskAt + 4 * static_cast<uint64_t>(i), 4);
    }
  }

  const bool topDown = height < 0;
  // In 64 bits even the lowest 32-bit height can be negated; the range check below then rejects
  // it.
  if (topDown) height = -height;
  if (width < 0 || width > Bitmap::kMaxDimension || height > Bitmap::kMaxDimension) {
    Fail("picture size out of range");
  }
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (!indexed && bits != 16 && bits != 24 && bits != 32) Fail("unsupported depth");
  // Bit fields go with 16 or 32 bits only; every other depth must be stored uncompressed.
  if (compression == kCompressionBitFields ? (bits != 16 && bits != 32)
                                           : compression != kCompressionNone) {
    Fail("compressed pictures are not supported");
  }
  if (compression == kCompressionNone && bits == 16) {
    // Without masks in the file, 16-bit pixels hold five bits per colour with red highest, and
    // 32-bit pixels hold eight.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (compression == kCompressionNone && bits == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }

  std::vector<RgbColor> table;
  if (indexed) {
    const uint32_t most = 1u << bits;
    // A count of 0 stands for the full table, 256 entries at 8 bits. Capping larger counts keeps
    // the table within what SetColorTable accepts.
    const uint32_t count = (colorsUsed == 0 || colorsUsed > most) ? most : colorsUsed;
    if (!file.Has(tableStart, uint64_t{count} * entrySize)) Fail("truncated colour table");
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t at = tableStart + uint64_t{i} * entrySize;
      // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
      table.push_back({file.At(at + 2), file.At(at + 1), file.At(at)});
    }
  }

  const uint64_t stride = StoredRowBytes(static_cast<uint64_t>(width), bits);
  if (pixelOffset < kFileHeaderSize + uint64_t{headerSize}) Fail("pixel data inside the header");
  // This one check covers every row, so the loop below can read through raw pointers. The size
  // limits above keep the product well within 64 bits.
  if (!file.Has(pixelOffset, stride * static_cast<uint64_t>(height))) Fail("truncated pixel data");

  BmpPicture picture;
  picture.FileBitsPerPixel = static_cast<int>(bits);
  picture.Image = Bitmap(static_cast<int>(width), static_cast<int>(height), indexed ? bits : 24);
  Bitmap& image = picture.Image;
  if (indexed) image.SetColorTable(std::move(table));
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  for (int64_t y = 0; y < height; ++y) {
    // In a bottom-up file of 3 rows, picture row 0 comes from file row 2.
    const uint64_t fileRow = static_cast<uint64_t>(topDown ? y : height - 1 - y);
    const uint8_t* src = file.data() + pixelOffset + fileRow * stride;
    uint8_t* dst = image.ScanLine(static_cast<int>(y));
    if (indexed || bits == 24) {
      std::copy(src, src + image.RowBytes(), dst);
      // Bits beyond the last pixel of the row are padding, whatever the file holds there.
      const uint64_t usedBits = static_cast<uint64_t>(width) * bits;
      // For 10 pixels at 1 bit, two bits of the last byte are used: 0xFF00 >> 2 is 0x3FC0, whose
      // low byte 0xC0 keeps just those two.
      if (usedBits % 8 != 0)
        dst[image.RowBytes() - 1] &= static_cast<uint8_t>(0xFF00 >> usedBits % 8);
      continue;
    }
    const int bytesPerPixel = static_cast<int>(bits / 8);
    for (int64_t x = 0; x < width; ++x) {
      const uint32_t pixel = ReadLE(src + x * bytesPerPixel, bytesPerPixel);
      dst[3 * x] = blue.Of(pixel);
      dst[3 * x + 1] = green.Of(pixel);
      dst[3 * x + 2] = red.Of(pixel);
    }
  }
  return picture;
}

BmpPicture LoadBmpFile(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  switch (ReadFileLimited(fileName, kMaxBmpFileSize, bytes)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::CannotOpen:
      throw BmpError("Cannot open file \"" + fileName + "\"");
    case ReadStatus::TooLarge:
      throw BmpError("File \"" + fileName + "\" is too large for a BMP picture");
  }
  return DecodeBmp(ByteView(bytes.data(), bytes.size()));
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const auto bits = static_cast<uint32_t>(bitmap.BitsPerPixel());
  const uint32_t entries = bitmap.IsIndexed() ? 1u << bits : 0;
  const auto stride =
      static_cast<uint32_t>(StoredRowBytes(static_cast<uint64_t>(bitmap.Width()), bits));
  const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * entries;
  const uint32_t imageSize = stride * static_cast<uint32_t>(bitmap.Height());
  // The zero fill supplies the row padding, the missing table entries and the header fields not
  // written below. Among these is the colour count, where 0 means a full table and so matches the
  // 2^bits entries reserved here.
  std::vector<uint8_t> out(pixelOffset + size_t{imageSize}, 0);

  out[0] = 'B';
  out[1] = 'M';
  WriteLE(&out[2], pixelOffset + imageSize, 4);
  WriteLE(&out[10], pixelOffset, 4);
  uint8_t* info = &out[kFileHeaderSize];
  WriteLE(info, kInfoHeaderSize, 4);
  WriteLE(info + 4, static_cast<uint32_t>(bitmap.Width()), 4);
  // A positive height declares the rows bottom-up, which the row loop below must match.
  WriteLE(info + 8, static_cast<uint32_t>(bitmap.Height()), 4);
  WriteLE(info + 12, 1, 2);  // planes
  WriteLE(info + 14, bits, 2);
  WriteLE(info + 16, kCompressionNone, 4);
  WriteLE(info + 20, imageSize, 4);

  const std::vector<RgbColor>& table = bitmap.ColorTable();
  for (uint32_t i = 0; i < entries && i < table.size(); ++i) {
    uint8_t* e = &out[kFileHeaderSize + kInfoHeaderSize + 4 * i];
    e[0] = table[i].B;
    e[1] = table[i].G;
    e[2] = table[i].R;
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    const size_t at = pixelOffset + size_t{stride} * static_cast<size_t>(bitmap.Height() - 1 - y);
    std::copy(row, row + bitmap.RowBytes(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

void SaveBmpFile(const std::string& fileName, const Bitmap& bitmap) {
  if (!WriteFileReplacing(fileName, EncodeBmp(bitmap))) {
    throw BmpError("Cannot write file \"" + fileName + "\"");
  }
}

}  // namespace tessera
