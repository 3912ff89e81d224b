// The font readers and writers on the open image: what they take from the firmware object and
// the program state, and the messages they show.
#include "firmware/firmware.h"
#include "firmware/fontlayout.h"
#include "firmware/fonts.h"

namespace tessera {

namespace {

FontImageInfo ImageInfoOf(const TFirmware& firmware) {
  FontImageInfo info;
  info.FirmwareType = firmware.FirmwareType;
  info.BaseAddress = firmware.BaseAddress;
  info.FileSize = firmware.FileSize;
  info.ImageSize = firmware.ImageSize;
  info.AddrTable = firmware.AddrTable;
  info.DirCount = firmware.DirCount;
  return info;
}

bool Report(const TFirmware& firmware, FontReadError error) {
  if (error == FontReadError::None) return true;
  ShowError(*firmware.App().UserPrompt, fontlayout::kNoFontsMessage);
  return false;
}

}  // namespace

bool TMHWFont::LoadFromFirmwareLE(const TFirmware& firmware) {
  return Report(firmware, ReadImageLE(firmware.Image, ImageInfoOf(firmware)));
}

bool TMHWFont::LoadFromFirmwareBE(const TFirmware& firmware) {
  return Report(firmware, ReadImageBE(firmware.Image, ImageInfoOf(firmware)));
}

bool TMHWFont::LoadForFirmware(const TFirmware& firmware) {
  FormatContext& app = firmware.App();
  const ReceiverType* type = firmware.Receiver();
  // An image without the blocks of its fonts (a Strong 8000 record file) reads the font files.
  if (app.Usararchivosexternos1 || firmware.FontsFromFiles || type == nullptr ||
      type->Fonts == FontReaderKind::ExternalFiles) {
    return LoadFromFiles(app);
  }
  return type->Fonts == FontReaderKind::LittleEndian ? LoadFromFirmwareLE(firmware)
                                                     : LoadFromFirmwareBE(firmware);
}

bool TMHWFont::WriteToImage(const TFirmware& firmware, std::span<uint8_t> out) {
  FormatContext& app = firmware.App();
  if (app.Usararchivosexternos1 || firmware.FontsFromFiles) return true;
  const std::optional<std::string> refusal =
      CheckAndWrite(out, ImageInfoOf(firmware), firmware.HasFonts, app.Messages);
  if (!refusal) return true;
  ShowError(*app.UserPrompt, *refusal);
  return false;
}

}  // namespace tessera
