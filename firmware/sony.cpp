#include "firmware/sony.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "firmware/blockheaders.h"
#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/fslayout.h"
#include "firmware/nodes.h"

namespace tessera {

namespace {

// The file as read becomes RawFile when it carries block headers; the image is its payload.
bool UnblockOnRead(TFirmware& fw) {
  fw.Image.resize(fw.FileSize);
  if (!IsBlockedFile(fw.Image)) {
    fw.RawFile.clear();
    fw.Image.push_back(0);
    return true;
  }
  fw.RawFile = std::move(fw.Image);
  fw.Image = UnblockedImage(fw.RawFile);
  // The image buffer keeps the file's length; what the blocks do not fill is zero.
  fw.ImageSize = fw.FileSize;
  fw.Image.push_back(0);
  return true;
}

// The fonts go into the laid copy, on a copy of the fonts whose glyph offsets follow the new
// layout only once the file is written. Nothing to do without fonts read from this image.
bool WriteFonts(const TFirmware& fw, std::vector<uint8_t>& bytes, std::optional<TMHWFont>& relaid) {
  FormatContext& app = fw.App();
  if (app.CurrentFonts == nullptr) return true;
  relaid = *app.CurrentFonts;
  return relaid->WriteToImage(fw, bytes);
}

bool SaveWalked(TFirmware& fw, const FileSystemFamily& family) {
  // The tree's redrawing stays suspended while the writer runs.
  std::optional<TreeUpdate> update;
  if (fw.Tree != nullptr) update.emplace(*fw.Tree);
  LayoutGeometry g = LoadedGeometry(fw);
  const bool blocked = !fw.RawFile.empty();
  uint32_t payload = fw.FileSize;
  if (blocked) {
    // Only the bytes between the headers reach the file: the layout stays inside them.
    UnblockedImage(fw.RawFile, &payload);
    g.Section2End = std::min(g.Section2End, payload);
    if (g.Section2Start >= g.Section2End) g.Section2Start = g.Section2End = 0;
  }
  LaidImage laid = LayOutFileSystem(fw, family, g);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  std::optional<TMHWFont> relaid;
  if (!WriteFonts(fw, laid.Bytes, relaid)) return false;
  std::vector<uint8_t> file;
  if (blocked) {
    // Whatever the layout or the fonts changed past the payload would be lost.
    const auto changed =
        std::mismatch(laid.Bytes.begin() + payload, laid.Bytes.end(), fw.Image.begin() + payload);
    if (changed.first != laid.Bytes.end()) {
      return fw.RefuseText(
          "\xA1 Los datos quedar\xED"
          "an fuera de los bloques del fichero (" +
          HexOffset(static_cast<uint32_t>(changed.first - laid.Bytes.begin())) + ") !");
    }
    // The walk over the headers takes every occurrence of their word for one.
    for (const LaidImage::PlacedFile& placed : laid.Files) {
      const std::vector<uint8_t>& data = placed.Node->Data().Data;
      if (std::search(data.begin(), data.end(), kBlockWord, kBlockWord + kBlockWordLength) !=
          data.end()) {
        return fw.RefuseText("\xA1 El archivo " + QuotedPath(placed.Node) + " contiene " +
                             QuotedText(kBlockWord) +
                             ", que el fichero usa para separar sus bloques !");
      }
    }
    file = fw.RawFile;
    ReblockImage(file, laid.Bytes);
  }
  if (!ConfirmReadBack(fw, family, laid, blocked ? &file : nullptr)) return false;
  // The kept file receives the image before it is written.
  if (blocked) fw.RawFile = file;
  if (!WriteImageToTarget(fw, blocked ? file : laid.Bytes)) return false;
  if (relaid) *fw.App().CurrentFonts = std::move(*relaid);
  return true;
}

}  // namespace

const FileSystemFamily& SonyTS1AFamily() {
  static const FileSystemFamily kFamily{.Name = "Sony TS1A",
                                        .Order = ByteOrder::Big,
                                        .RefusesEmptyImage = false,
                                        .MarkerBeforeRecords = true,
                                        .WalkStepsOverFF = true,
                                        .BlanksFirstTablesAlways = true};
  return kFamily;
}

const FileSystemFamily& SonyTS2Family() {
  static const FileSystemFamily kFamily{.Name = "Sony TS2",
                                        .Order = ByteOrder::Big,
                                        .RecordSize = 30,
                                        .NameLength = 10,
                                        .Tables = TablePlacement::TogetherAfterCounts,
                                        .Move = SectionMove::Never,
                                        .KeepsMarkers = false,
                                        .Opens = Section2Opener::None,
                                        .FindsRootByBoot = true,
                                        .DataAlign = 2};
  return kFamily;
}

const FileSystemFamily& SonyTS3Family() {
  static const FileSystemFamily kFamily{.Name = "Sony TS3",
                                        .Order = ByteOrder::Big,
                                        .RefusesEmptyImage = false,
                                        .BlanksFirstTablesAlways = true};
  return kFamily;
}

bool LoadSonyTS1A(TFirmware& fw) { return LoadImageFileSystem(fw, SonyTS1AFamily()); }
bool LoadSonyTS2(TFirmware& fw) { return LoadImageFileSystem(fw, SonyTS2Family()); }
bool LoadSonyTS3(TFirmware& fw) {
  if (!ReadImageFile(fw) || !UnblockOnRead(fw)) return false;
  return LoadFileSystemFromImage(fw, SonyTS3Family());
}

bool SaveSonyTS1A(TFirmware& fw) { return SaveWalked(fw, SonyTS1AFamily()); }
bool SaveSonyTS3(TFirmware& fw) { return SaveWalked(fw, SonyTS3Family()); }

bool SaveSonyTS2(TFirmware& fw) {
  // The tree's redrawing stays suspended while the writer runs.
  std::optional<TreeUpdate> update;
  if (fw.Tree != nullptr) update.emplace(*fw.Tree);
  const TTreeNode* root = fw.Tree != nullptr ? fw.Tree->GetFirstNode() : nullptr;
  int64_t files = 0;
  int64_t data = 0;
  for (int i = 0; root != nullptr && i < root->Count(); ++i) {
    files += root->Child(i)->Count();
    data += SumSizesAligned(root->Child(i), 1);
  }
  if (int64_t{fw.FirstFileTable} + int64_t{kFileEntrySize} * files > fw.Section2End ||
      int64_t{fw.Section1Start} + data > fw.RootTable) {
    return fw.RefuseText(TooManyFilesRefusal(fw.App().Messages));
  }
  const FileSystemFamily& family = SonyTS2Family();
  LaidImage laid = LayOutFileSystem(fw, family, LoadedGeometry(fw));
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  if (!ConfirmReadBack(fw, family, laid)) return false;
  return WriteImageToTarget(fw, laid.Bytes);
}

}  // namespace tessera
