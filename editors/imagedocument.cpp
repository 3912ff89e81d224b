/*
 * Holds the edit state of the image and icon editors and moves pictures between a tree node, the
 * view and BMP files. Each Open parses the node first and creates a document only if that
 * succeeds. Pictures are drawn with the palette in use, either a loaded palette object or the
 * plain entries of PaletteInUse. User commands report refusals in an error box, while saving,
 * deleting and drawing an icon throw them as exceptions.
 */
#include "editors/imagedocument.h"

#include <stdexcept>

#include "firmware/firmware.h"
#include "platform/cp1252.h"
#include "resources/pixels.h"
#include "shell/appstate.h"

namespace tessera {

namespace {

constexpr int kMsgBmpFilter = 39;  // "Archivo Bitmap (BMP)|*.bmp"

// A status counts as true on success; a refused one becomes an exception carrying its text from
// the message table.
void ThrowIfRefused(const ResourceStatus& status, const MessageTable& messages) {
  if (!status) throw std::runtime_error(status.Text(messages));
}

}  // namespace

PictureDocument::PictureDocument(EditorContext& context, EditorKind kind, TTreeNode& node)
    : EditorDocument(context, kind, node) {
  const TFirmware* firmware = context.Firmware();
  // Without a firmware the patch flag is passed as false.
  palettes_.Choose(node, firmware != nullptr && firmware->IsPatch);
}

bool PictureDocument::ChoosePalette(int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. With
  // three entries, 0 to 2 pass and 3 is refused.
  if (index < 0 || static_cast<size_t>(index) >= palettes_.List().size()) return false;
  if (palettes_.List()[static_cast<size_t>(index)].empty()) return false;
  // Select has to come before Load, which takes no index of its own.
  palettes_.Select(index);
  palettes_.Load();
  return true;
}

std::unique_ptr<ImageDocument> ImageDocument::Open(EditorContext& context, TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWImage> image = TMHWImage::Create(&node, &why);
  if (image == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  std::unique_ptr<ImageDocument> doc(new ImageDocument(context, node));
  // The constructor leaves image_ null and the other methods dereference it unchecked, so it must
  // be filled before the document is handed out.
  doc->image_ = std::move(image);
  return doc;
}

Bitmap ImageDocument::Picture() const {
  Bitmap bitmap;
  if (const TMHWPalette* palette = Palettes().Palette()) {
    image_->DrawToBitmap(bitmap, *palette);
  } else {
    // Without a palette object the pixels are drawn straight from the buffer, which starts with
    // kHeaderSize bytes of header that subspan skips.
    const std::vector<uint8_t>& b = image_->Buffer();
    DrawPixels(bitmap, image_->Width(), image_->Height(),
               std::span<const uint8_t>(b).subspan(TMHWImage::kHeaderSize), Palettes().Entries());
  }
  return bitmap;
}

void ImageDocument::Export() {
  const std::string file = AskFileToSave(App().Messages[kMsgBmpFilter], "bmp", true);
  if (file.empty()) return;
  ResourceStatus status;
  // Makes the same palette choice as Picture, so the file gets the colours on view.
  if (const TMHWPalette* palette = Palettes().Palette()) {
    status = image_->ExportBmp(file, *palette);
  } else {
    const std::vector<uint8_t>& b = image_->Buffer();
    status = SaveBmpForExport(
        file, PixelsToBitmap(image_->Width(), image_->Height(),
                             std::span<const uint8_t>(b).subspan(TMHWImage::kHeaderSize),
                             Palettes().Entries()));
  }
  if (!status) ShowError(status.Text(App().Messages));
}

bool ImageDocument::Import() {
  const std::string file = AskFileToOpen(App().Messages[kMsgBmpFilter], "bmp");
  if (file.empty()) return false;
  const ResourceStatus status = image_->ImportBmp(file);
  if (!status) {
    ShowError(status.Text(App().Messages));
    return false;
  }
  // Reached only after a successful import; a cancelled dialog or a refused file leaves Modified
  // as it was.
  Modified = true;
  return true;
}

void ImageDocument::SaveToNode() { ThrowIfRefused(image_->SaveToNode(), App().Messages); }

std::unique_ptr<IconDocument> IconDocument::Open(EditorContext& context, TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWIconLib> icons = TMHWIconLib::Create(&node, &why);
  if (icons == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  std::unique_ptr<IconDocument> doc(new IconDocument(context, node));
  doc->icons_ = std::move(icons);
  // -1 marks a collection without icons; Picture, Export and Replace test for it before they use
  // current_ as an index.
  doc->current_ = doc->icons_->Count() > 0 ? 0 : -1;
  return doc;
}

std::vector<std::string> IconDocument::Names() const {
  std::vector<std::string> names;
  // The names keep the order of the collection, so a position in this list is a valid argument for
  // SelectIcon.
  for (const TIconEntry& icon : icons_->Icons()) names.push_back(icon.Name);
  return names;
}

void IconDocument::SelectIcon(int index) {
  // An index outside the collection is ignored and the current icon stays.
  if (index >= 0 && index < icons_->Count()) current_ = index;
}

Bitmap IconDocument::Picture() const {
  Bitmap bitmap;
  // Without a current icon the caller gets a default-constructed bitmap.
  if (current_ < 0) return bitmap;
  if (const TMHWPalette* palette = Palettes().Palette()) {
    ThrowIfRefused(icons_->DrawIconToBitmap(current_, bitmap, *palette), App().Messages);
  } else {
    const TIconEntry& icon = icons_->Icons()[static_cast<size_t>(current_)];
    DrawPixels(bitmap, icon.Width, icon.Height, icon.Data, Palettes().Entries());
  }
  return bitmap;
}

void IconDocument::Export() {
  if (current_ < 0) return;
  const std::string file = AskFileToSave(App().Messages[kMsgBmpFilter], "bmp", true);
  if (file.empty()) return;
  ResourceStatus status;
  if (const TMHWPalette* palette = Palettes().Palette()) {
    status = icons_->ExportIconBmp(file, current_, *palette);
  } else {
    const TIconEntry& icon = icons_->Icons()[static_cast<size_t>(current_)];
    status = SaveBmpForExport(
        file, PixelsToBitmap(icon.Width, icon.Height, icon.Data, Palettes().Entries()));
  }
  if (!status) ShowError(status.Text(App().Messages));
}

bool IconDocument::Replace() {
  if (current_ < 0) return false;
  const std::string file = AskFileToOpen(App().Messages[kMsgBmpFilter], "bmp");
  if (file.empty()) return false;
  const ResourceStatus status = icons_->ReplaceIconFromBmp(file, current_);
  if (!status) {
    ShowError(status.Text(App().Messages));
    return false;
  }
  Modified = true;
  return true;
}

bool IconDocument::NewIcon() {
  const std::string file =
      AskFileToOpen(App().Messages[kMsgBmpFilter], "bmp", /*startInLastOpened=*/false);
  if (file.empty()) return false;
  // The icon's name comes from the file's name, so the test for a duplicate can run before the
  // bitmap is read.
  const std::string name = TMHWIconLib::IconNameOfFile(file);
  bool taken = false;
  for (const TIconEntry& icon : icons_->Icons())
    taken = taken || Cp1252EqualNoCase(icon.Name, name);
  // A name taken gives the same two lines as a bitmap that does not qualify.
  const ResourceStatus status =
      taken ? ResourceStatus::Refused({kMsgIconBitmapInsert, kMsgIconBitmapInsert2})
            : icons_->InsertIconFromBmp(file, current_);
  if (!status) {
    ShowError(status.Text(App().Messages));
    return false;
  }
  // The new icon sits right after the old current one, so one step forward selects it: 2 becomes
  // 3, and in an empty collection -1 becomes 0.
  ++current_;
  Modified = true;
  return true;
}

bool IconDocument::Delete() {
  // The last icon cannot be deleted, so a collection that has icons never becomes empty here.
  if (icons_->Count() < 2) return false;
  // A refusal throws at this point, before current_ or Modified changes.
  ThrowIfRefused(icons_->DeleteIcon(current_), App().Messages);
  // With three icons and current_ at 2, two remain and current_ drops to 1. With current_ at 0 it
  // stays, now naming the icon that followed.
  if (current_ >= icons_->Count()) current_ = icons_->Count() - 1;
  Modified = true;
  return true;
}

void IconDocument::SaveToNode() { ThrowIfRefused(icons_->SaveToNode(), App().Messages); }

}  // namespace tessera
