#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/imagesave.h"

namespace tessera {

class TFirmware;
class TNodeTree;

// Files that no longer fit the first section: over the root's directories in order, the data
// (each directory rounded up to 4 bytes) must stay within [Section1Start, RootTable) and the file
// entries within [FirstFileTable, AddrTable). From the first directory that passes either bound,
// the files of it and of every directory after it are counted; 0 when everything fits.
uint32_t CountFilesBeyondCapacity(const TFirmware& fw, const TNodeTree& tree);

// The bounds an image is laid out with: those of the loaded image, or those left by the offer to
// cut the file to the length the receiver's transfer expects.
struct PioneerGeometry {
  uint32_t FileSize = 0;
  uint32_t Section2Start = 0;
  uint32_t Section2End = 0;
};

// The image laid out in memory, or why it cannot be.
struct PioneerLayout {
  std::vector<uint8_t> Bytes;
  // The message to show when the layout is refused; empty when Bytes holds the image.
  std::string Refusal;
  // What the laid image must read back as.
  ExpectedLayout Expected;
  // Where each file's bytes were laid: for naming a file when the image does not read back.
  struct PlacedFile {
    const TTreeNode* Node;
    uint32_t Offset;
  };
  std::vector<PlacedFile> Files;
  // The areas [from, to) that the layout treats as file system: the only ones the next open may
  // blank.
  std::vector<std::pair<uint32_t, uint32_t>> Areas;
};

// Lays the firmware's tree into a copy of its image: directory records, file counts, the table of
// file-table addresses, file tables and data, moving the later directories to the second section
// when the first is full. `fixed` selects the layout with the file tables at the start of the
// image. Every region is checked against its bounds before a byte is placed; nothing of fw
// changes.
PioneerLayout LayOutPioneer(const TFirmware& fw, const PioneerGeometry& geometry, bool fixed);

// The writers of the Pioneer family. They write the file chosen in the save dialog and return true
// when it was written; a refusal or a failed write is shown and gives false, the target file then
// being as it was.
bool SavePioneer(TFirmware& fw);
bool SavePioneerFixed(TFirmware& fw);

}  // namespace tessera
