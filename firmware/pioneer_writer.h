#pragma once

#include <cstdint>

namespace tessera {

class TFirmware;
class TNodeTree;

// Files that no longer fit the first section: over the root's directories in order, the data
// (each directory rounded up to 4 bytes) must stay within [Section1Start, RootTable) and the file
// entries within [FirstFileTable, AddrTable). From the first directory that passes either bound,
// the files of it and of every directory after it are counted; 0 when everything fits.
uint32_t CountFilesBeyondCapacity(const TFirmware& fw, const TNodeTree& tree);

// The writers of the Pioneer family: the layout engine with the family's description, and the
// family's own steps around it (the offer to cut the file to the receiver's transfer length, the
// check of the whole space, the fonts and the CRC-32 block table). They write the file chosen in
// the save dialog and return true when it was written; a refusal or a failed write is shown and
// gives false, the target file then being as it was.
bool SavePioneer(TFirmware& fw);
bool SavePioneerFixed(TFirmware& fw);

}  // namespace tessera
