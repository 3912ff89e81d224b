#pragma once

// The 4-bit pixels that images and icons share, and their exchange with BMP files. Rows come top
// row first, each of width div 2 bytes with nothing between rows; byte k holds pixel 2k in its
// high four bits and pixel 2k + 1 in its low four bits. With an odd width the last column is not
// stored. Every pixel value is an index into a 16-colour palette.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmpfile.h"
#include "resources/palette.h"
#include "resources/resource.h"

namespace tessera {

// Bytes of the rows of a width x height picture.
inline uint64_t PixelBytesOf(uint64_t width, uint64_t height) { return height * (width / 2); }

// Renders a picture into bitmap, which becomes width x height at 24 bits, all black. Each pixel
// gets the R, G and B of its palette entry, whatever the entry's mode. Rows past the end of
// pixels are left black, as is the last column of an odd width.
void DrawPixels(Bitmap& bitmap, int width, int height, std::span<const uint8_t> pixels,
                const PaletteEntries& palette);

// A width x height bitmap of 4 bits whose colour table is the palette (mode aside) and whose rows
// are the stored rows as they stand: the nibble order is that of a 4-bit BMP row. Rows past the
// end of pixels, and the last column of an odd width, are pixel value 0.
Bitmap PixelsToBitmap(int width, int height, std::span<const uint8_t> pixels,
                      const PaletteEntries& palette);

// The stored rows of a 4-bit bitmap: the first width div 2 bytes of each row, top row first. The
// bitmap's own colour table plays no part: pixel value i shows palette entry i.
std::vector<uint8_t> PixelsOfBitmap(const Bitmap& bitmap);

// Reads a BMP file for an import. A file that cannot be read gives "¡ El fichero no se ha podido
// abrir !", one that is no readable BMP picture kNotABitmapMessage.
ResourceStatus LoadBmpForImport(const std::string& fileName, BmpPicture& picture);

// Writes bitmap as an uncompressed BMP file, replacing an existing one; refused, with the file as
// it was, when it is marked read-only or cannot be written.
ResourceStatus SaveBmpForExport(const std::string& fileName, const Bitmap& bitmap);

}  // namespace tessera
