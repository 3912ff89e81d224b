#pragma once

// The 16-colour palette of the receiver's screens. A 4-bit pixel value of an image, an icon or a
// panel selects the palette entry of that number.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/resource.h"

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

// A palette file (".lut", or ".luz" on disk): 16 entries of four bytes, R, G, B and Mode, entry i
// at offset 4 x i; exactly 64 bytes, nothing before or after.
class TMHWPalette : public TMHWResource {
 public:
  static constexpr int32_t kFileSize = 4 * kPaletteEntries;

  // The palette of a file node, or none when the node does not unpack to exactly 64 bytes (why:
  // "¡ La paleta no tiene el tamaño correcto !") or cannot be unpacked.
  static std::unique_ptr<TMHWPalette> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Writes the entries into the kept bytes and stores them, packed, in the node.
  ResourceStatus SaveToNode();

  // Writes the colours as a JASC-PAL text file: "JASC-PAL", "0100", "16" and one line of R, G and
  // B in decimal for each entry, every line ended by CR LF. Modes are not written.
  ResourceStatus ExportJascPal(const std::string& fileName) const;
  // Replaces all 16 entries from a JASC-PAL file, each with mode 1 (opaque). The file must hold
  // exactly the three header lines and 16 colour lines of three integers separated by single
  // blanks; each value keeps its low 8 bits. Anything else refuses with "¡ Archivo PAL
  // incorrecto !" and changes nothing.
  ResourceStatus ImportJascPal(const std::string& fileName);
  // Replaces all 16 entries from the colour table of a 4-bit BMP file, each with mode 1; entries
  // that the table lacks become black. Another depth refuses with "¡ El Bitmap tiene que tener
  // 16 colores solamente !" and changes nothing. The pixels play no part.
  ResourceStatus ImportBmpPalette(const std::string& fileName);

  // The colours; entry i is pixel value i. Read and written directly by the editors.
  PaletteEntries Entries{};

  // The unpacked palette file as it was read or last saved.
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  int32_t DataSize() const { return static_cast<int32_t>(buffer_.size()); }

 private:
  TMHWPalette(TTreeNode* node, std::vector<uint8_t> buffer);

  std::vector<uint8_t> buffer_;
};

}  // namespace tessera
