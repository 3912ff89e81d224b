#include "firmware/nokia.h"

#include "firmware/bigendian_save.h"
#include "firmware/firmware.h"
#include "firmware/fslayout.h"

namespace tessera {

const FileSystemFamily& NokiaFamily() {
  // The open leaves the first section's data as they are.
  static const FileSystemFamily kFamily{.Name = "Nokia",
                                        .Order = ByteOrder::Big,
                                        .FreeRun = 0xA000,
                                        .BlanksSection1Data = false,
                                        .RefusesEmptyImage = false};
  return kFamily;
}

const FileSystemFamily& AsscomFamily() {
  static const FileSystemFamily kFamily{.Name = "Asscom",
                                        .Order = ByteOrder::Big,
                                        .Tables = TablePlacement::AfterData,
                                        .FreeRun = 0,
                                        .KeepsMarkers = false,
                                        .Opens = Section2Opener::None,
                                        .RefusesEmptyImage = false,
                                        .TablesAtFirstFileTable = true};
  return kFamily;
}

bool LoadNokia(TFirmware& fw) { return LoadImageFileSystem(fw, NokiaFamily()); }

bool LoadAsscom(TFirmware& fw) { return LoadImageFileSystem(fw, AsscomFamily()); }

bool SaveNokia(TFirmware& fw) {
  LayoutGeometry g = LoadedGeometry(fw);
  if (fw.FirmwareType == 13) {
    // The 9701s keeps every directory in the first section: its data below the root table, its
    // entries before the address table.
    const TreeSums sums = SumTree(fw);
    if (int64_t{fw.Section1Start} + sums.Data > fw.RootTable ||
        int64_t{fw.FirstFileTable} + kFileEntrySize * sums.Files > fw.AddrTable) {
      return fw.RefuseText(TooManyFilesRefusal(fw.App().Messages));
    }
    g.Section2Start = 0;
    g.Section2End = 0;
  }
  LaidImage laid = LayOutFileSystem(fw, NokiaFamily(), g);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  return FinishSave(fw, NokiaFamily(), laid);
}

bool SaveAsscom(TFirmware& fw) {
  LayoutGeometry g = LoadedGeometry(fw);
  // The file tables stay below the end of the tables' fill words; the data end at the first file
  // table, where the tables begin.
  g.Section1End = fw.Section2End > 0 ? fw.Section2End - 1 : 0;
  LaidImage laid = LayOutFileSystem(fw, AsscomFamily(), g);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  return FinishSave(fw, AsscomFamily(), laid);
}

}  // namespace tessera
