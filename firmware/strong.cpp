#include "firmware/strong.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "firmware/bigendian_save.h"
#include "firmware/firmware.h"
#include "firmware/fslayout.h"

namespace tessera {

namespace {

constexpr int kMsgMissingBlocks = 229;  // "\xA1 Faltan bloques en ese archivo !"

// The address the records carry for block b of the image: the blocks of the first region from
// BaseAddress on, those of the second (where the type has one) from BaseAddress2 on.
uint32_t BlockAddress(const TFirmware& fw, uint32_t b) {
  if (b < fw.Region1Blocks) return fw.BaseAddress + kStrongAddressBias + b * kStrongBlockSize;
  return fw.BaseAddress2 + kStrongAddressBias + (b - fw.Region1Blocks) * kStrongBlockSize;
}

uint32_t ImageBlocks(const TFirmware& fw) {
  const bool region2 = fw.BaseAddress2 != 0 && fw.Region2Blocks >= 1;
  return fw.Region1Blocks + (region2 ? fw.Region2Blocks : 0u);
}

// Offset of the first record of the file that carries the block with this address. Records are
// looked at for each 64 KB the file holds; one whose address word the file cuts off carries none.
std::optional<uint64_t> RecordOf(const uint8_t* file, uint64_t fileSize, uint32_t address) {
  const uint64_t records = fileSize / kStrongBlockSize;
  for (uint64_t u = 0; u < records; ++u) {
    const uint64_t at = u * kStrongRecordSize;
    if (at + kStrongRecordHeader > fileSize) break;
    const uint8_t* a = file + at + 4;
    const uint32_t word =
        (uint32_t{a[0]} << 24) | (uint32_t{a[1]} << 16) | (uint32_t{a[2]} << 8) | uint32_t{a[3]};
    if (word == address) return at;
  }
  return std::nullopt;
}

// The bytes of a record's block that the file holds: 64 KB, or what a last record cut short has.
uint64_t RecordBytes(uint64_t record, uint64_t fileSize) {
  return std::min<uint64_t>(kStrongBlockSize, fileSize - (record + kStrongRecordHeader));
}

void AssembleImage(TFirmware& fw) {
  const uint32_t blocks = ImageBlocks(fw);
  fw.BlocksPresent.assign(uint64_t{fw.Region1Blocks} + fw.Region2Blocks, false);
  for (uint32_t b = 0; b < blocks; ++b) {
    const std::optional<uint64_t> record =
        RecordOf(fw.RawFile.data(), fw.FileSize, BlockAddress(fw, b));
    if (!record) continue;
    std::memcpy(fw.Image.data() + uint64_t{b} * kStrongBlockSize,
                fw.RawFile.data() + *record + kStrongRecordHeader,
                RecordBytes(*record, fw.FileSize));
    fw.BlocksPresent[b] = true;
  }
}

// Every block from the one holding the root table to the one holding the first file table must
// have come with the file. A Strong 8000 image without a block of its second region has no fonts
// of its own: they come from the font files.
bool CheckBlocks(TFirmware& fw) {
  if (fw.FirmwareType == 5) {
    for (uint32_t b = fw.Region1Blocks; b < ImageBlocks(fw); ++b) {
      if (!fw.BlocksPresent[b]) fw.FontsFromFiles = true;
    }
  }
  const uint32_t first = fw.RootTable / kStrongBlockSize;
  const uint32_t last = fw.FirstFileTable / kStrongBlockSize;
  for (uint32_t b = first; b <= last; ++b) {
    if (b >= fw.BlocksPresent.size() || !fw.BlocksPresent[b]) return fw.Refuse(kMsgMissingBlocks);
  }
  return true;
}

// Copies every block of the image into the first record that carries it; records of no block
// stay as read, as do the first words of every record.
std::vector<uint8_t> RecordFileOf(const TFirmware& fw, const std::vector<uint8_t>& image) {
  std::vector<uint8_t> file(fw.RawFile.begin(), fw.RawFile.begin() + fw.FileSize);
  const uint32_t blocks = ImageBlocks(fw);
  for (uint32_t b = 0; b < blocks; ++b) {
    const std::optional<uint64_t> record = RecordOf(file.data(), file.size(), BlockAddress(fw, b));
    if (!record) continue;
    std::memcpy(file.data() + *record + kStrongRecordHeader,
                image.data() + uint64_t{b} * kStrongBlockSize, RecordBytes(*record, file.size()));
  }
  return file;
}

}  // namespace

const FileSystemFamily& StrongFamily() {
  static const FileSystemFamily kFamily{.Name = "Strong",
                                        .Order = ByteOrder::Big,
                                        .Tables = TablePlacement::AfterData,
                                        .FreeRun = 0,
                                        .KeepsMarkers = false,
                                        .Opens = Section2Opener::AboveFirstFileTable,
                                        .RefusesEmptyImage = false,
                                        .CheckRootTable = CheckBlocks};
  return kFamily;
}

const FileSystemFamily& Strong8100Family() {
  static const FileSystemFamily kFamily{.Name = "Strong 8100",
                                        .Order = ByteOrder::Big,
                                        .Tables = TablePlacement::AfterData,
                                        .FreeRun = 0x10000,
                                        .KeepsMarkers = false,
                                        .Opens = Section2Opener::AboveFirstFileTable,
                                        .RefusesEmptyImage = false,
                                        .CheckRootTable = CheckBlocks};
  return kFamily;
}

namespace {

const FileSystemFamily& FamilyOfType(const TFirmware& fw) {
  return fw.FirmwareType == 6 ? Strong8100Family() : StrongFamily();
}

}  // namespace

bool LoadStrong(TFirmware& fw) {
  const ReceiverType& type = *fw.Receiver();
  const std::optional<uint64_t> size = fw.InputFileSize();
  if (!size) return fw.Refuse(kMsgCannotOpen);
  // The records of a file are bounded by the type's size rule before anything is read.
  if (!SizeAllowed(type, *size)) return fw.Refuse(kMsgWrongLength);
  fw.Region1Blocks = type.Region1Blocks;
  fw.Region2Blocks = type.Region2Blocks;
  fw.Image.clear();
  fw.RawFile.clear();
  if (!fw.ReadInputFile(fw.RawFile, 1, *size)) return fw.Refuse(kMsgCannotOpen);
  fw.FileSize = static_cast<uint32_t>(*size);
  fw.ImageSize = (uint32_t{fw.Region1Blocks} + fw.Region2Blocks) * kStrongBlockSize;
  fw.Image.assign(uint64_t{fw.ImageSize} + 1, 0);
  AssembleImage(fw);
  return LoadFileSystemFromImage(fw, FamilyOfType(fw));
}

bool SaveStrong(TFirmware& fw) {
  const FileSystemFamily& family = FamilyOfType(fw);
  LayoutGeometry g = LoadedGeometry(fw);
  if (fw.FirmwareType == 6) {
    // The first section keeps the directories whose data and tables stay below its end.
    g.Section1End = fw.Section1End > 0 ? fw.Section1End - 1 : 0;
  } else {
    // Everything stays below the end of the first region, and within what the open found as
    // the first section.
    const uint32_t region1End = uint32_t{fw.Region1Blocks} * kStrongBlockSize;
    g.Section1End = std::min(fw.Section1End, region1End - 1);
  }
  LaidImage laid = LayOutFileSystem(fw, family, g);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  return FinishSave(fw, family, laid,
                    [&fw](const std::vector<uint8_t>& image) { return RecordFileOf(fw, image); });
}

}  // namespace tessera
