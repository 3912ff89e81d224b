#pragma once

#include <cstdint>

namespace tessera {

class TFirmware;

// Pioneer images (types 1, 2, 3, 10, 20, 22 and 30): the file tables of the first section follow
// the root table. With start 0 the root table is found by the image's first name, otherwise by
// "boot" searched from start. Type 30 takes its base address from the image.
bool LoadPioneer(TFirmware& fw, uint32_t start);

// Pioneer images with the file tables at the start of the image (types 12, 27 and 31); the root
// table is found by "boot" searched from start.
bool LoadPioneerFixed(TFirmware& fw, uint32_t start);

}  // namespace tessera
