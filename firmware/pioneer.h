#pragma once

#include "firmware/imagefs.h"

namespace tessera {

class TFirmware;

// The Pioneer images (types 1, 2, 3, 10, 20, 22 and 30): the file tables of the first section
// follow the root table and end at the table of their addresses.
const FileSystemFamily& PioneerFamily();
// The Pioneer images with their file tables at the start of the image (types 12, 27 and 31).
const FileSystemFamily& PioneerFixedFamily();

// With the type's search start 0 the root table is found by the image's first name, otherwise by
// "boot" searched from it. Type 30 takes its base address from the image.
bool LoadPioneer(TFirmware& fw);
// The root table is found by "boot" searched from the type's search start.
bool LoadPioneerFixed(TFirmware& fw);

}  // namespace tessera
