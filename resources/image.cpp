#include "resources/image.h"

#include "resources/pixels.h"
#include "resources/resourcebytes.h"

namespace tessera {

std::unique_ptr<TMHWImage> TMHWImage::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  if (status) {
    // A header that promises more rows than the file holds is refused before anything is sized
    // from it: a damaged header would otherwise ask for a bitmap of up to 65535 x 65535.
    ResourceReader reader(raw);
    const uint16_t width = reader.U16();
    const uint16_t height = reader.U16();
    if (reader.Failed() || !reader.Has(PixelBytesOf(width, height))) {
      status = ResourceStatus::Refused(kMalformedResourceMessage);
    }
  }
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  return std::unique_ptr<TMHWImage>(new TMHWImage(node, std::move(raw)));
}

ResourceStatus TMHWImage::SaveToNode() { return StoreInOwnNode(buffer_); }

int TMHWImage::Width() const { return ResourceReader(buffer_, 0).U16(); }

int TMHWImage::Height() const { return ResourceReader(buffer_, 2).U16(); }

std::span<const uint8_t> TMHWImage::Pixels() const {
  return std::span<const uint8_t>(buffer_).subspan(kHeaderSize);
}

void TMHWImage::DrawToBitmap(Bitmap& bitmap, const TMHWPalette& palette) const {
  DrawPixels(bitmap, Width(), Height(), Pixels(), palette.Entries);
}

ResourceStatus TMHWImage::ExportBmp(const std::string& fileName, const TMHWPalette& palette) const {
  return SaveBmpForExport(fileName, PixelsToBitmap(Width(), Height(), Pixels(), palette.Entries));
}

ResourceStatus TMHWImage::ImportBmp(const std::string& fileName) {
  BmpPicture picture;
  if (ResourceStatus loaded = LoadBmpForImport(fileName, picture); !loaded) return loaded;
  if (picture.FileBitsPerPixel != 4) return ResourceStatus::Refused(kMsgBitmapNot16Colours);
  const Bitmap& bitmap = picture.Image;
  // The bitmap layer holds no picture wider or higher than 65535, so the header takes both.
  ResourceWriter file(kHeaderSize + PixelBytesOf(bitmap.Width(), bitmap.Height()));
  file.U16(static_cast<uint64_t>(bitmap.Width()), "la anchura de la imagen");
  file.U16(static_cast<uint64_t>(bitmap.Height()), "la altura de la imagen");
  if (file.Failed()) return ResourceStatus::FieldTooLarge(file.FailedField());
  file.Bytes(PixelsOfBitmap(bitmap));
  buffer_ = std::move(file).Take();
  return ResourceStatus::Ok();
}

}  // namespace tessera
