#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "firmware/fslayout.h"

namespace tessera {

class TFirmware;

// The sums the big-endian writers' space checks use: over the root's directories, their files'
// stored bytes each rounded up to 4 (SumSizesAligned with mask 3) and their number of files.
struct TreeSums {
  int64_t Data = 0;
  int64_t Files = 0;
};
TreeSums SumTree(const TFirmware& fw);

// The end of a big-endian image writer, after its own checks and the layout: puts the fonts into
// the laid copy (unless they come from the font files), makes the file to write from the laid
// image (`toFile`; without it the image is the file), reads that file back with the type's loader
// and writes it through a temporary file. A refusal or failed write is shown and gives false;
// then nothing of fw has changed. On success the fonts follow the new layout and, where the file
// is not the image, fw.RawFile holds the file written.
bool FinishSave(
    TFirmware& fw, const FileSystemFamily& family, LaidImage& laid,
    const std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)>& toFile = nullptr);

}  // namespace tessera
