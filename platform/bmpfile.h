#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bytes.h"

namespace tessera {

// A BMP file that cannot be opened, read or written, or whose contents are not a picture we can
// read. The text is meant for the user.
class BmpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture read from a BMP file. The resource and glyph imports decide by the depth the file
// stores, so that depth is kept apart from the bitmap: files of 1, 4, 8 and 24 bits load at their
// own depth with their colour table; 16- and 32-bit files load as 24-bit bitmaps.
struct BmpPicture {
  int FileBitsPerPixel = 0;
  Bitmap Image;
};

// Largest BMP file we read: far above any picture of a receiver's screens.
inline constexpr size_t kMaxBmpFileSize = 256u * 1024 * 1024;

// Reads the Windows and OS/2 BMP layouts: the 12-byte core header and the 40-byte information
// header with its longer versions, rows bottom-up or top-down, uncompressed or (16 and 32 bits)
// with bit-field masks. Anything malformed, truncated or compressed throws BmpError.
BmpPicture DecodeBmp(ByteView file);
BmpPicture LoadBmpFile(const std::string& fileName);

// An uncompressed BMP file of the bitmap's own depth with the 40-byte information header; an
// indexed bitmap writes a full colour table of 2^bits entries, black where the bitmap's table
// has none. Rows are written bottom-up, each padded to 4 bytes.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
// Replaces an existing file; throws BmpError when the file cannot be written.
void SaveBmpFile(const std::string& fileName, const Bitmap& bitmap);

}  // namespace tessera
