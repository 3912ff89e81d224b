#pragma once

#include "firmware/imagefs.h"

namespace tessera {

class TFirmware;

// The compact images (types 7, 8, 11 and 28): directory records of 16 bytes (a name and the data
// address, counted as if the data began behind all records), one data section below the root
// table, and the base address taken from the image.
const FileSystemFamily& CompactFamily();
// The module-flash images (type 19): the root table behind the text "MODULE ADD.FLASH", file-table
// addresses counted from a second base taken from the image, and two data sections behind the
// file tables.
const FileSystemFamily& ModuleFlashFamily();

// Both loaders read the file under the type's size rule and search the root table from the type's
// search start ("boot" followed by a zero byte, or the marker). They blank nothing in Image and
// accept an image without files.
bool LoadCompact(TFirmware& fw);
bool LoadModuleFlash(TFirmware& fw);

}  // namespace tessera
