#include "firmware/pioneer.h"

#include "firmware/firmware.h"
#include "firmware/imagefs.h"

namespace tessera {

namespace {

// The BCT-16xx images are the ones with the CRC table of 18 blocks.
constexpr uint8_t kBct16CrcBlocks = 18;
constexpr uint32_t kBct16FullSize = 0x180000;

// The BCT-16xx software names its platform "/TS6/" outside the file system; the other Pioneer
// images must not carry it, and a full-size BCT-16xx image must.
bool PassesPlatformTest(const TFirmware& fw) {
  const int64_t at = SearchBytes("/TS6/", fw.Image.data(), fw.FileSize, false, fw.Image.size());
  if (fw.CrcBlockCount != kBct16CrcBlocks) return at <= 0;
  if (fw.FileSize == kBct16FullSize) return at > 0;
  return true;
}

}  // namespace

const FileSystemFamily& PioneerFamily() {
  static const FileSystemFamily kFamily{.Name = "Pioneer"};
  return kFamily;
}

const FileSystemFamily& PioneerFixedFamily() {
  // The data move to the area of the tables only from a directory above the first 64 KB.
  static const FileSystemFamily kFamily{.Name = "Pioneer con tablas al principio",
                                        .Tables = TablePlacement::Together,
                                        .Move = SectionMove::AboveFloor,
                                        .MoveFloor = 0xFFFF,
                                        .KeepsMarkers = false};
  return kFamily;
}

bool LoadPioneer(TFirmware& fw) {
  if (!LoadImageFileSystem(fw, PioneerFamily())) return false;
  if (!PassesPlatformTest(fw)) return fw.Refuse(kMsgNotOfType);
  return true;
}

bool LoadPioneerFixed(TFirmware& fw) { return LoadImageFileSystem(fw, PioneerFixedFamily()); }

}  // namespace tessera
