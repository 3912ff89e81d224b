#pragma once

// The 16-colour palette of the receiver's screens. A 4-bit pixel value of an image, an icon or a
// panel selects the palette entry of that number.

#include <array>
#include <cstdint>

namespace tessera {

// How the receiver draws a palette colour. The palette editor offers 3, 4 and 5 as well, which
// carry no meaning; any stored value is kept as it is.
inline constexpr uint8_t kModeTransparent = 0;
inline constexpr uint8_t kModeOpaque = 1;
inline constexpr uint8_t kModeHalfTransparent = 2;

// One colour of a palette.
struct TPaletteEntry {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t Mode = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

inline constexpr int kPaletteEntries = 16;
using PaletteEntries = std::array<TPaletteEntry, kPaletteEntries>;

}  // namespace tessera
