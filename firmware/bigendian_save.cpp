#include "firmware/bigendian_save.h"

#include <optional>
#include <utility>

#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/nodes.h"

namespace tessera {

TreeSums SumTree(const TFirmware& fw) {
  TreeSums sums;
  const TTreeNode* root = fw.Tree != nullptr ? fw.Tree->GetFirstNode() : nullptr;
  if (root == nullptr) return sums;
  for (int i = 0; i < root->Count(); ++i) {
    sums.Data += SumSizesAligned(root->Child(i), 3);
    sums.Files += root->Child(i)->Count();
  }
  return sums;
}

bool FinishSave(TFirmware& fw, const FileSystemFamily& family, LaidImage& laid,
                const std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)>& toFile) {
  // The fonts go into the laid copy, on a copy of the fonts whose glyph offsets follow the new
  // layout only once the file is written.
  std::optional<TMHWFont> relaid;
  FormatContext& app = fw.App();
  if (fw.HasFonts && !fw.FontsFromFiles && app.CurrentFonts != nullptr) {
    relaid = *app.CurrentFonts;
    if (!relaid->WriteToImage(fw, laid.Bytes)) return false;
  }
  std::optional<std::vector<uint8_t>> file;
  if (toFile) {
    file = toFile(laid.Bytes);
    laid.Expected.FileSize = static_cast<uint32_t>(file->size());
  }
  if (!ConfirmReadBack(fw, family, laid, file ? &*file : nullptr)) return false;
  if (!WriteImageToTarget(fw, file ? *file : laid.Bytes)) return false;
  if (file) {
    fw.RawFile = std::move(*file);
    fw.RawFile.push_back(0);
  }
  if (relaid) *app.CurrentFonts = std::move(*relaid);
  return true;
}

}  // namespace tessera
