// Any bytes given to the BMP reader either load or raise BmpError, and whatever loads writes a
// file that reads back to the same picture.
#include <algorithm>
#include <cstdlib>

#include "platform/bmpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  BmpPicture picture;
  try {
    picture = DecodeBmp(ByteView(data, size));
  } catch (const BmpError&) {
    return 0;
  }
  const std::vector<uint8_t> again = EncodeBmp(picture.Image);
  const BmpPicture back = DecodeBmp(ByteView(again.data(), again.size()));
  const Bitmap& a = picture.Image;
  const Bitmap& b = back.Image;
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitsPerPixel() != b.BitsPerPixel()) {
    std::abort();
  }
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.RowBytes(), b.ScanLine(y))) std::abort();
  }
  for (size_t i = 0; i < a.ColorTable().size(); ++i) {
    if (!(a.ColorTable()[i] == b.ColorTable()[i])) std::abort();
  }
  return 0;
}
