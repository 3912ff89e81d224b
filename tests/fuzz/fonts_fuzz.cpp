// Any bytes taken as an image of a font-carrying receiver type: the readers find fonts or none,
// never reading outside the image, and fonts found write back into a copy without leaving it.
// The same bytes cut in three serve as font files.
#include <cstdlib>
#include <vector>

#include "firmware/fontlayout.h"
#include "firmware/fonts.h"
#include "firmware/messagetable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  if (size < 8) return 0;
  static const MessageTable messages = [] {
    MessageTable m;
    m.LoadBuiltins();
    return m;
  }();
  static const uint8_t kTypes[] = {1, 2, 30, 5, 6, 9, 13, 16, 21, 23, 26, 29};
  // The first 8 bytes choose the type and the base address; the rest is the image.
  const uint8_t type = kTypes[data[0] % sizeof kTypes];
  const uint32_t base = static_cast<uint32_t>(data[4]) << 24 | static_cast<uint32_t>(data[5]) << 16;
  std::vector<uint8_t> image(data + 8, data + size);
  image.push_back(0);
  FontImageInfo info;
  info.FirmwareType = type;
  info.BaseAddress = base;
  info.FileSize = static_cast<uint32_t>(image.size() - 1);
  info.ImageSize = info.FileSize;

  TMHWFont fonts;
  const FontReadError e = fontlayout::IsLittleEndianType(type) ? fonts.ReadImageLE(image, info)
                                                               : fonts.ReadImageBE(image, info);
  if (e == FontReadError::None) {
    if (fonts.Count < 1 || fonts.Count > kMaxFonts) std::abort();
    // Grow a glyph so that the writers' checks are exercised too.
    TGlyph& g = fonts.Fonts[0].Glyphs[data[1]];
    g.Width = data[2];
    g.Pixels.assign(static_cast<size_t>(g.Width) * fonts.Fonts[0].Height, kInk);
    std::vector<uint8_t> out(image.begin(), image.end() - 1);
    fonts.CheckAndWrite(out, info, true, messages);
  } else if (fonts.Count != 0) {
    std::abort();
  }

  std::array<std::optional<std::vector<uint8_t>>, 3> files;
  const size_t third = image.size() / 3;
  for (size_t i = 0; i < 3; ++i) {
    files[i] = std::vector<uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(i * third),
                                    image.begin() + static_cast<std::ptrdiff_t>((i + 1) * third));
  }
  TMHWFont fromFiles;
  fromFiles.ReadFontFiles(files, data[3] & 1);
  return 0;
}
