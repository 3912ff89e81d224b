/*
 * Copies a bitmap pixel by pixel into a 32-bit QImage of the same size, with PixelColor giving the
 * colour of each pixel.
 */
#include "editors/windows/bitmapimage.h"

namespace tessera {

QImage ToQImage(const Bitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const RgbColor c = bitmap.PixelColor(x, y);
      row[x] = qRgb(c.R, c.G, c.B);
    }
  }
  return image;
}

}  // namespace tessera
