#pragma once

#include "firmware/receivertypes.h"

namespace tessera {

class TFirmware;

// One row per family of layouts: the loader that reads a file of the family into the tree, and
// the writer that lays the tree back and writes the file. Both read what differs between the
// family's types (the search start, the sizes, the base address...) from the type's row. A family
// not built yet has neither; the firmware object then refuses its files with a message that
// names the type.
struct FamilyRow {
  ImageFamily Family;
  bool (*Load)(TFirmware& fw) = nullptr;
  bool (*Save)(TFirmware& fw) = nullptr;
};

// The row of a family.
const FamilyRow& FamilyOf(ImageFamily family);

}  // namespace tessera
