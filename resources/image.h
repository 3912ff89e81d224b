#pragma once

// The image resource: one picture of the receiver's screens, 4-bit pixels that index a palette
// chosen by whoever draws it. The file (".ima", or ".imz" on disk), unpacked:
//
//   offset 0   2 bytes   width in pixels, big-endian
//   offset 2   2 bytes   height in pixels, big-endian
//   offset 4   the rows, top row first, each of width div 2 bytes (see resources/pixels.h)
//
// Nothing follows the rows and the file holds no palette.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "resources/palette.h"
#include "resources/resource.h"

namespace tessera {

class TMHWImage : public TMHWResource {
 public:
  static constexpr int32_t kHeaderSize = 4;

  // The image of a file node, or none when the node cannot be unpacked or its header promises
  // more pixel bytes than follow it (why: a text of our own). Bytes after the rows are kept.
  static std::unique_ptr<TMHWImage> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Stores the kept bytes, packed, in the node.
  ResourceStatus SaveToNode();

  int Width() const;
  int Height() const;

  // Renders the image into bitmap, which becomes Width x Height at 24 bits; each pixel shows the
  // R, G and B of its palette entry whatever the entry's mode. The last column of an odd width,
  // which the file does not store, stays black.
  void DrawToBitmap(Bitmap& bitmap, const TMHWPalette& palette) const;

  // Writes the image as an uncompressed 4-bit BMP file whose colour table is the palette; the
  // stored rows go over unchanged. The last column of an odd width is pixel value 0.
  ResourceStatus ExportBmp(const std::string& fileName, const TMHWPalette& palette) const;
  // Replaces size and pixels by those of a 4-bit BMP file, its pixel values as they stand (the
  // file's colour table plays no part). Another depth refuses with "¡ El Bitmap tiene que tener
  // 16 colores solamente !"; a file that cannot be read or is no BMP picture refuses too. A
  // refusal changes nothing.
  ResourceStatus ImportBmp(const std::string& fileName);

  // The unpacked image file: header and rows.
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  int32_t DataSize() const { return static_cast<int32_t>(buffer_.size()); }

 private:
  TMHWImage(TTreeNode* node, std::vector<uint8_t> buffer)
      : TMHWResource(node), buffer_(std::move(buffer)) {}
  std::span<const uint8_t> Pixels() const;

  std::vector<uint8_t> buffer_;
};

}  // namespace tessera
