#pragma once

// The icon collection resource: a list of small named 4-bit pictures that panels name. The file
// (".ico", or ".icz" on disk), unpacked, with N icons:
//
//   offset 0        2 bytes   total length of the file minus 4, big-endian
//   offset 2        2 bytes   N, big-endian
//   offset 4        2 x N     position of each icon, relative to the end of this table
//   offset 4 + 2N             the icons
//
// Each icon: its name, a zero byte, width, height (one byte each), a reserved zero byte and the
// rows as in the image resource (see resources/pixels.h). Any table order and gaps are read; the
// writer lays the icons out in index order without gaps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "resources/palette.h"
#include "resources/resource.h"

namespace tessera {

// Message positions of the icon imports.
inline constexpr int kMsgIconBitmapReplace = 15;  // "¡ El Bitmap tiene que tener 16 colores y..."
inline constexpr int kMsgIconBitmapInsert = 16;   // "¡ El Bitmap tiene que tener 16 colores, ..."
inline constexpr int kMsgIconBitmapInsert2 = 17;  // "y no debe haber ningun icono con ese ..."

// Our own text for an icon number that the collection does not have.
inline constexpr char kNoSuchIconMessage[] = "\xA1 No existe ese icono !";

struct TIconEntry {
  std::string Name;
  uint8_t Width = 0;
  uint8_t Height = 0;
  std::vector<uint8_t> Data;  // Height x (Width div 2) pixel bytes
};

class TMHWIconLib : public TMHWResource {
 public:
  // The collection of a file node, or none when the node cannot be unpacked or the file does not
  // hold what its table promises: an icon past the end, a name without its zero byte, fewer
  // pixel bytes than the icon's size asks for (why: a text of our own).
  static std::unique_ptr<TMHWIconLib> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Encodes the icons and stores them, packed, in the node. Refused, with the node untouched,
  // when a count, a position or the length does not fit its 16 bits, or a name is longer than
  // 255 characters.
  ResourceStatus SaveToNode();

  // The icons in file order; the index is the icon number.
  const std::vector<TIconEntry>& Icons() const { return icons_; }
  int Count() const { return static_cast<int>(icons_.size()); }

  // Removes the icon at index; the following icons move down by one.
  ResourceStatus DeleteIcon(int index);
  // Makes an icon of a 4-bit BMP file and inserts it at afterIndex + 1 (-1: at the front). The
  // name comes from the file name (see IconNameOfFile). A bitmap of another depth,
  // or 256 pixels or more wide or high, refuses with the two texts "¡ El Bitmap tiene que tener 16
  // colores, ser menor de 256x256" and "y no debe haber ningun icono con ese mismo nombre !".
  ResourceStatus InsertIconFromBmp(const std::string& fileName, int afterIndex);
  // Replaces name, size and pixels of the icon at index from a 4-bit BMP file; a bitmap that does
  // not qualify refuses with "¡ El Bitmap tiene que tener 16 colores y ser menor de 256x256 !".
  ResourceStatus ReplaceIconFromBmp(const std::string& fileName, int index);
  // Renders the icon into bitmap, which becomes Width x Height at 24 bits, as an image is drawn.
  ResourceStatus DrawIconToBitmap(int index, Bitmap& bitmap, const TMHWPalette& palette) const;
  // Writes the icon as an uncompressed 4-bit BMP file whose colour table is the palette.
  ResourceStatus ExportIconBmp(const std::string& fileName, int index,
                               const TMHWPalette& palette) const;

  // The name an icon takes from a file name: the part after the last directory separator up to
  // the first ".", in Windows-1252 ("?" for characters it lacks); empty when there is no ".".
  static std::string IconNameOfFile(const std::string& fileName);

 private:
  TMHWIconLib(TTreeNode* node, std::vector<TIconEntry> icons)
      : TMHWResource(node), icons_(std::move(icons)) {}
  bool HasIndex(int index) const { return index >= 0 && index < Count(); }
  // The icon of a qualifying BMP file, or the refusal (refusal names the caller's texts).
  static ResourceStatus IconFromBmp(const std::string& fileName, const ResourceStatus& refusal,
                                    TIconEntry& icon);

  std::vector<TIconEntry> icons_;
};

}  // namespace tessera
