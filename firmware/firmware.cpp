/*
 * Opens and saves one image file by handing the work to the loader or writer of its type's family.
 * Both constructors copy the type's constants into the public fields first and then run the
 * loader, whose result becomes Loaded. Input comes from disk or from bytes given in memory, and
 * InputFileSize and ReadInputFile hide the difference. Save fills in the dialog state held by the
 * program context before it runs the writer.
 */
#include "firmware/firmware.h"

#include <utility>

#include "firmware/families.h"
#include "platform/files.h"

namespace tessera {

namespace {

// The description part of a filter text ("description|pattern").
std::string FilterDescription(const std::string& filter) {
  return filter.substr(0, filter.find('|'));
}

}  // namespace

TFirmware::TFirmware(std::string fileName, int type, TNodeTree& tree, FormatContext& app)
    : FileName(std::move(fileName)), Tree(&tree), app_(&app) {
  SetTypeConstants(type);
  if (receiver_ != nullptr) Loaded = RunLoader();
}

TFirmware::TFirmware(std::string fileName, int type, TNodeTree& tree, FormatContext& app,
                     std::vector<uint8_t> fileBytes)
    : FileName(std::move(fileName)), Tree(&tree), app_(&app), fileBytes_(std::move(fileBytes)) {
  SetTypeConstants(type);
  if (receiver_ != nullptr) Loaded = RunLoader();
}

void TFirmware::SetTypeConstants(int type) {
  Loaded = false;
  // A type that does not fit a byte becomes 0 instead of wrapping: 257 would otherwise be stored
  // as 1. The row lookup below still gets the full number.
  FirmwareType = type >= 0 && type <= 255 ? static_cast<uint8_t>(type) : 0;
  IsPatch = false;
  HasFonts = true;
  FontsFromFiles = false;
  BlocksPresent.clear();
  CrcTableOffset = 0;
  CrcBlockCount = 0;
  BaseAddress = 0;
  BaseAddress2 = 0;
  receiver_ = FindReceiverType(type);
  if (receiver_ == nullptr) return;
  const ReceiverType& r = *receiver_;
  CrcTableOffset = r.CrcTableOffset;
  CrcBlockCount = r.CrcBlockCount;
  BaseAddress = r.BaseAddress;
  BaseAddress2 = r.BaseAddress2;
  HasFonts = r.HasFonts;
  IsPatch = r.IsPatch;
  // Taken now, so the save dialog keeps the language of the open.
  TypeFilter = app_->Messages[r.MessagePosition];
}

bool TFirmware::Refuse(int position) const { return RefuseText(app_->Messages[position]); }

bool TFirmware::RefuseText(const std::string& text) const {
  ShowError(*app_->UserPrompt, text);
  return false;
}

std::optional<uint64_t> TFirmware::InputFileSize() const {
  if (fileBytes_) return fileBytes_->size();
  const int64_t size = FileSizeOf(FileName);
  if (size < 0) return std::nullopt;
  return static_cast<uint64_t>(size);
}

bool TFirmware::ReadInputFile(std::vector<uint8_t>& buffer, size_t padding, uint64_t size) {
  if (fileBytes_) {
    // The bytes are moved out, not copied, so they can be taken once; after the reset, both input
    // methods go to the disk.
    buffer = std::move(*fileBytes_);
    fileBytes_.reset();
    buffer.resize(buffer.size() + padding, 0);
    return true;
  }
  // The file may have changed since it was measured: read no more than that size, and only a file
  // of exactly that size.
  if (ReadFileLimited(FileName, size, buffer, padding) != ReadStatus::Ok ||
      buffer.size() != size + padding) {
    // The expected length includes the padding: 100 bytes measured and 1 of padding must give 101.
    buffer.clear();
    return false;
  }
  return true;
}

bool TFirmware::RunLoader() {
  const FamilyRow& family = FamilyOf(receiver_->Family);
  if (family.Load != nullptr) return family.Load(*this);
  // The literal is split after \xED because a hex escape takes in every hex digit that follows,
  // and the letter a is one.
  return RefuseText(
      "\xA1 Todav\xED"
      "a no se pueden abrir los archivos del tipo " +
      FilterDescription(TypeFilter) + " !");
}

bool TFirmware::RunWriter() {
  const FamilyRow& family = FamilyOf(receiver_->Family);
  if (family.Save != nullptr) return family.Save(*this);
  return RefuseText(
      "\xA1 Todav\xED"
      "a no se pueden guardar los archivos del tipo " +
      FilterDescription(TypeFilter) + " !");
}

bool TFirmware::Save() {
  if (receiver_ == nullptr) return false;
  FileDialogState& dialog = app_->SaveDialog;
  dialog.Filter = TypeFilter;
  dialog.FilterIndex = 1;
  // The last three characters of the pattern: "X|*.bin" gives "bin". A shorter filter is used
  // whole, since size() - 3 would wrap and substr would throw.
  dialog.DefaultExt =
      TypeFilter.size() >= 3 ? TypeFilter.substr(TypeFilter.size() - 3) : TypeFilter;
  dialog.InitialDir = app_->LastSavedDirectory;
  // Emptied so that a name left from an earlier save cannot pass the test below.
  dialog.FileName.clear();
  if (!app_->RunSaveDialog() || dialog.FileName.empty()) return false;
  const bool written = RunWriter();
  // Also after a refused write: the user chose that directory.
  app_->LastSavedDirectory = DirectoryOfPath(dialog.FileName);
  return written;
}

std::string FileNameWithoutPath(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string DirectoryOfPath(const std::string& path) {
  // The colon counts here but not in FileNameWithoutPath: "C:fw.bin" gives "C:", while that
  // function returns the whole text.
  const size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace tessera
