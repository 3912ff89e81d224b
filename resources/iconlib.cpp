/*
 * Reads a collection of named 4-bit pictures from a node into a list in memory, edits that list
 * and writes it back. Create checks every icon before an object exists, so the other methods start
 * from complete entries. Deleting, inserting and replacing change only the list; SaveToNode must
 * follow for the node to receive the result. Insert and replace share one conversion from BMP,
 * while drawing and export colour the pixels with a palette from the caller.
 */
#include "resources/iconlib.h"

#include "platform/cp1252.h"
#include "resources/pixels.h"
#include "resources/resourcebytes.h"

namespace tessera {

namespace {

constexpr int kMaxIconSide = 255;
constexpr size_t kMaxIconName = 255;

ResourceStatus Malformed() { return ResourceStatus::Refused(kMalformedResourceMessage); }

}  // namespace

std::unique_ptr<TMHWIconLib> TMHWIconLib::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  std::vector<TIconEntry> icons;
  if (status) {
    ResourceReader reader(raw, 2);  // the length field is not needed to read the file
    const uint16_t count = reader.U16();
    // With 2 icons the table ends at 4 + 2 x 2 = 8, and a table entry of 14 puts its icon at byte
    // 22. The whole table must be present before the loop takes positions from it.
    const size_t tableEnd = 4 + 2 * size_t{count};
    if (reader.Failed() || !reader.Has(2 * uint64_t{count})) status = Malformed();
    for (size_t i = 0; status && i < count; ++i) {
      ResourceReader table(raw, 4 + 2 * i);
      ResourceReader icon(raw);
      icon.Seek(tableEnd + table.U16());
      TIconEntry entry;
      entry.Name = icon.ZeroEnded();
      entry.Width = icon.U8();
      entry.Height = icon.U8();
      icon.Skip(1);
      const auto pixels = icon.Bytes(PixelBytesOf(entry.Width, entry.Height));
      // One check after the last read covers the position, the name, the size bytes and the
      // pixels; the entry joins the list only after it.
      if (icon.Failed()) {
        status = Malformed();
        break;
      }
      entry.Data.assign(pixels.begin(), pixels.end());
      icons.push_back(std::move(entry));
    }
  }
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  return std::unique_ptr<TMHWIconLib>(new TMHWIconLib(node, std::move(icons)));
}

ResourceStatus TMHWIconLib::SaveToNode() {
  const size_t count = icons_.size();
  const size_t tableEnd = 4 + 2 * count;
  ResourceWriter file;
  file.U16(0, "la longitud");  // filled in below
  file.U16(count, "el n\xFAmero de iconos");
  file.Zeros(2 * count);
  for (size_t i = 0; i < count; ++i) {
    const TIconEntry& icon = icons_[i];
    if (icon.Name.size() > kMaxIconName) {
      return ResourceStatus::FieldTooLarge("el nombre del icono " + icon.Name.substr(0, 32));
    }
    // The position is known only now, when the earlier icons are written. With 2 icons the first
    // gets 0; if it is named "AB" and measures 8 x 2, it takes 3 + 3 + 8 = 14 bytes, and the
    // second gets 14.
    file.U16At(4 + 2 * i, file.Size() - tableEnd, "la posici\xF3n del icono " + icon.Name);
    // The pixel bytes always match the size: every icon comes from a file read or a bitmap.
    file.ZeroEnded(icon.Name);
    file.U8(icon.Width, "la anchura");
    file.U8(icon.Height, "la altura");
    file.U8(0, "reservado");
    file.Bytes(icon.Data);
  }
  file.U16At(0, file.Size() - 4, "la longitud de la colecci\xF3n");
  // The writer is asked once for a field that did not fit; returning here keeps an incomplete file
  // out of the node.
  if (file.Failed()) return ResourceStatus::FieldTooLarge(file.FailedField());
  return StoreInOwnNode(file.Data());
}

ResourceStatus TMHWIconLib::DeleteIcon(int index) {
  if (!HasIndex(index)) return ResourceStatus::Refused(kNoSuchIconMessage);
  icons_.erase(icons_.begin() + index);
  return ResourceStatus::Ok();
}

std::string TMHWIconLib::IconNameOfFile(const std::string& fileName) {
  // The directory goes first, so a dot in a directory name does not count: "pics/logo.small.bmp"
  // gives "logo".
  const size_t slash = fileName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = base.find('.');
  // A name without any dot gives an empty icon name.
  return dot == std::string::npos ? std::string() : Utf8ToCp1252Lossy(base.substr(0, dot));
}

ResourceStatus TMHWIconLib::IconFromBmp(const std::string& fileName, const ResourceStatus& refusal,
                                        TIconEntry& icon) {
  BmpPicture picture;
  if (ResourceStatus loaded = LoadBmpForImport(fileName, picture); !loaded) return loaded;
  const Bitmap& bitmap = picture.Image;
  // Tested before the casts to one byte below, where a width of 256 would become 0. Insert and
  // replace differ only in the refusal they pass in; a load error goes back as it is.
  if (picture.FileBitsPerPixel != 4 || bitmap.Width() > kMaxIconSide ||
      bitmap.Height() > kMaxIconSide) {
    return refusal;
  }
  icon.Name = IconNameOfFile(fileName);
  icon.Width = static_cast<uint8_t>(bitmap.Width());
  icon.Height = static_cast<uint8_t>(bitmap.Height());
  icon.Data = PixelsOfBitmap(bitmap);
  return ResourceStatus::Ok();
}

ResourceStatus TMHWIconLib::InsertIconFromBmp(const std::string& fileName, int afterIndex) {
  // In an empty collection only -1 passes.
  if (afterIndex < -1 || afterIndex >= Count()) return ResourceStatus::Refused(kNoSuchIconMessage);
  TIconEntry icon;
  const ResourceStatus made = IconFromBmp(
      fileName, ResourceStatus::Refused({kMsgIconBitmapInsert, kMsgIconBitmapInsert2}), icon);
  if (!made) return made;
  if (icons_.size() >= 0xFFFF) return ResourceStatus::FieldTooLarge("el n\xFAmero de iconos");
  icons_.insert(icons_.begin() + (afterIndex + 1), std::move(icon));
  return ResourceStatus::Ok();
}

ResourceStatus TMHWIconLib::ReplaceIconFromBmp(const std::string& fileName, int index) {
  if (!HasIndex(index)) return ResourceStatus::Refused(kNoSuchIconMessage);
  TIconEntry icon;
  const ResourceStatus made =
      IconFromBmp(fileName, ResourceStatus::Refused(kMsgIconBitmapReplace), icon);
  if (!made) return made;
  // Only a finished icon is moved in, so a failed load or a refusal leaves the old one in place.
  icons_[static_cast<size_t>(index)] = std::move(icon);
  return ResourceStatus::Ok();
}

ResourceStatus TMHWIconLib::DrawIconToBitmap(int index, Bitmap& bitmap,
                                             const TMHWPalette& palette) const {
  if (!HasIndex(index)) return ResourceStatus::Refused(kNoSuchIconMessage);
  const TIconEntry& icon = icons_[static_cast<size_t>(index)];
  DrawPixels(bitmap, icon.Width, icon.Height, icon.Data, palette.Entries);
  return ResourceStatus::Ok();
}

ResourceStatus TMHWIconLib::ExportIconBmp(const std::string& fileName, int index,
                                          const TMHWPalette& palette) const {
  if (!HasIndex(index)) return ResourceStatus::Refused(kNoSuchIconMessage);
  const TIconEntry& icon = icons_[static_cast<size_t>(index)];
  return SaveBmpForExport(fileName,
                          PixelsToBitmap(icon.Width, icon.Height, icon.Data, palette.Entries));
}

}  // namespace tessera
