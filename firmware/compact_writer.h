#pragma once

#include "firmware/fslayout.h"

namespace tessera {

class TFirmware;

// The writers of the compact and the module-flash images: the family's check of the whole space,
// then the layout engine with the family's description and its own step for the free areas (the
// loaders blank nothing, so the writer sets them itself). The laid image is read back with the
// type's loader before it is written to the file chosen in the save dialog; a refusal or a failed
// write is shown and gives false, the target file then being as it was. Neither family carries
// fonts or renews a CRC table; type 7's table stays as it was loaded.
bool SaveCompact(TFirmware& fw);
bool SaveModuleFlash(TFirmware& fw);

// What the writers lay before they read it back and write it: the tree laid into a copy of the
// image, or the refusal. Nothing of fw changes.
LaidImage LayOutCompact(const TFirmware& fw);
LaidImage LayOutModuleFlash(const TFirmware& fw);

}  // namespace tessera
