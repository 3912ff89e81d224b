#include "firmware/compact_writer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "firmware/compact.h"
#include "firmware/firmware.h"
#include "firmware/fslayout.h"
#include "firmware/nodes.h"

namespace tessera {

namespace {

// The files of all directories: each directory's children.
int64_t AllFiles(const TNodeTree& tree) {
  const TTreeNode* root = tree.GetFirstNode();
  int64_t files = 0;
  for (int i = 0; root != nullptr && i < root->Count(); ++i) files += root->Child(i)->Count();
  return files;
}

// The compact section and tables as the loader left them, unblanked: the gaps between the
// directories' data become 0x00 and the rest of the section up to the root table 0xFF (the free
// room of the tables is laid by the engine). The record, the count and the address of every slot
// that this save frees become 0xFF; slots that were spare already keep their bytes.
Refusal ClearCompactAreas(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t laid = static_cast<int64_t>(job.Dirs.size());
  const int64_t loaded = fw.DirCount;
  job.Fills.push_back({{fw.Section1Start, job.Section1DataEnd}, 0x00});
  job.Fills.push_back({{job.Section1DataEnd, fw.RootTable}, 0xFF});
  if (laid < loaded) {
    const int64_t record = job.Family.RecordSize;
    job.Fills.push_back({{job.RecordsAt + record * laid, job.RecordsAt + record * loaded}, 0xFF});
    job.Fills.push_back({{job.CountsAt + 4 * laid, job.CountsAt + 4 * loaded}, 0xFF});
    job.Fills.push_back(
        {{int64_t{fw.AddrTable} + 4 * laid, int64_t{fw.AddrTable} + 4 * loaded}, 0xFF});
  }
  return std::nullopt;
}

// Behind the marker, the open steps over fill words (bytes 0x00 and 0xFF) to find the file
// counts, the first file table and the end of each section, so whatever the file system no longer
// uses must read as fill. In the root table's area up to the end of the second section, and in
// the first section, every byte that the layout does not lay and that is not fill already becomes
// 0x00; fill keeps its value. Kept as they are: bytes 16 to 31 of every record laid, which nothing
// reads, and, while the number of directories stays, the spare records and fill words behind the
// records.
Refusal ClearModuleFlashAreas(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t laid = static_cast<int64_t>(job.Dirs.size());
  const int64_t record = job.Family.RecordSize;
  std::vector<ImageSpan> kept;
  for (int64_t i = 0; i < laid; ++i) {
    kept.push_back({job.RecordsAt + record * i + 16, job.RecordsAt + record * (i + 1)});
  }
  if (laid == fw.DirCount) kept.push_back({job.RecordsAt + record * laid, job.CountsAt});
  int64_t from = fw.RootTable;
  for (const ImageSpan& k : kept) {
    job.Fills.push_back({{from, std::min<int64_t>(k.Begin, fw.Section2End)}, 0x00, true});
    from = std::max(from, k.End);
  }
  job.Fills.push_back({{from, fw.Section2End}, 0x00, true});
  job.Fills.push_back({{fw.Section1Start, fw.Section1End}, 0x00, true});
  return std::nullopt;
}

bool WriteLaid(TFirmware& fw, const FileSystemFamily& family, const LaidImage& laid) {
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  if (!ConfirmReadBack(fw, family, laid)) return false;
  return WriteImageToTarget(fw, laid.Bytes);
}

LaidImage Refused(std::string text) {
  LaidImage laid;
  laid.Refusal = std::move(text);
  return laid;
}

// The end of the file tables of the tree, where the second section of a module-flash image
// begins.
int64_t ModuleFlashTablesEnd(const TFirmware& fw) {
  return int64_t{fw.FirstFileTable} + int64_t{kFileEntrySize} * AllFiles(*fw.Tree);
}

}  // namespace

LaidImage LayOutCompact(const TFirmware& fw) {
  // The check of the whole: the data must fit below the root table and the entries before the
  // address table.
  const int64_t data = TotalDataSize(*fw.Tree, 3);
  const int64_t files = AllFiles(*fw.Tree);
  if (int64_t{fw.Section1Start} + data > fw.RootTable ||
      int64_t{fw.FirstFileTable} + int64_t{kFileEntrySize} * files > fw.AddrTable) {
    return Refused(TooManyFilesRefusal(fw.App().Messages));
  }
  return LayOutFileSystem(fw, CompactFamily(), LoadedGeometry(fw), ClearCompactAreas);
}

LaidImage LayOutModuleFlash(const TFirmware& fw) {
  // The second section begins behind the new file tables; the first ends where the loader found
  // its data and their fill to end. Both together must hold the data, and the tables must not
  // pass the second section's end.
  const int64_t tablesEnd = ModuleFlashTablesEnd(fw);
  const int64_t room1 = std::max<int64_t>(0, int64_t{fw.Section1End} - fw.Section1Start);
  const int64_t room2 = int64_t{fw.Section2End} - tablesEnd;
  if (room2 < 0 || room1 + room2 < TotalDataSize(*fw.Tree, 3)) {
    return Refused(TooManyFilesRefusal(fw.App().Messages));
  }
  LayoutGeometry g = LoadedGeometry(fw);
  g.Section2Start = static_cast<uint32_t>(tablesEnd);
  g.Section1End = fw.Section1End;
  return LayOutFileSystem(fw, ModuleFlashFamily(), g, ClearModuleFlashAreas);
}

bool SaveCompact(TFirmware& fw) { return WriteLaid(fw, CompactFamily(), LayOutCompact(fw)); }

bool SaveModuleFlash(TFirmware& fw) {
  if (!WriteLaid(fw, ModuleFlashFamily(), LayOutModuleFlash(fw))) return false;
  fw.Section2Start = static_cast<uint32_t>(ModuleFlashTablesEnd(fw));
  return true;
}

}  // namespace tessera
