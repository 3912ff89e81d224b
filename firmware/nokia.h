#pragma once

#include "firmware/imagefs.h"

namespace tessera {

class TFirmware;

// The Nokia 9701s and 9850 images (types 13 and 23): plain images with big-endian numbers, the
// file tables of the first section walked after the file counts as in the Pioneer images; a
// second section above the root table, or a free run of 0xA000 bytes there.
const FileSystemFamily& NokiaFamily();
// The Asscom images (type 9): big-endian, the root table above the first megabyte, the address
// table after the file counts, and one section: the data, then the file tables from the first
// file table on, up to the fill words after them.
const FileSystemFamily& AsscomFamily();

bool LoadNokia(TFirmware& fw);
bool LoadAsscom(TFirmware& fw);
bool SaveNokia(TFirmware& fw);
bool SaveAsscom(TFirmware& fw);

}  // namespace tessera
