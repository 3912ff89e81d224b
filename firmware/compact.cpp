#include "firmware/compact.h"

#include "firmware/imagefs.h"

namespace tessera {

const FileSystemFamily& CompactFamily() {
  // The file tables follow the file counts and are found by walking them, as in the Pioneer
  // images; the address table holds a word for every slot.
  static const FileSystemFamily kFamily{.Name = "compacto",
                                        .RecordSize = 16,
                                        .Move = SectionMove::Never,
                                        .DataBehindRecords = true,
                                        .Sections = SectionRule::BelowRootTable,
                                        .Overflow = OverflowMessage::TooManyFiles,
                                        .RefusesEmptyImage = false};
  return kFamily;
}

const FileSystemFamily& ModuleFlashFamily() {
  // Records of 32 bytes as in the Pioneer images; the file tables lie together ahead of the data.
  static const FileSystemFamily kFamily{.Name = "MODULE ADD.FLASH",
                                        .Tables = TablePlacement::AheadOfSection2,
                                        .Move = SectionMove::WhenSection1Full,
                                        .KeepsMarkers = false,
                                        .Root = RootTableRule::BehindMarker,
                                        .RootMarker = "MODULE ADD.FLASH",
                                        .Sections = SectionRule::ByFileEnds,
                                        .Overflow = OverflowMessage::TooManyFiles,
                                        .RefusesEmptyImage = false};
  return kFamily;
}

bool LoadCompact(TFirmware& fw) { return LoadImageFileSystem(fw, CompactFamily()); }

bool LoadModuleFlash(TFirmware& fw) { return LoadImageFileSystem(fw, ModuleFlashFamily()); }

}  // namespace tessera
