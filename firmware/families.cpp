#include "firmware/families.h"

#include <array>

#include "firmware/patch.h"
#include "firmware/patch_writer.h"
#include "firmware/pioneer.h"
#include "firmware/pioneer_writer.h"

namespace tessera {

namespace {

using L = ImageFamily;

const std::array<FamilyRow, 14> kFamilies = {{
    {.Family = L::Pioneer, .Load = LoadPioneer, .Save = SavePioneer},
    {.Family = L::PioneerFixed, .Load = LoadPioneerFixed, .Save = SavePioneerFixed},
    {.Family = L::Compact},
    {.Family = L::ModuleFlash},
    {.Family = L::Strong},
    {.Family = L::Nokia},
    {.Family = L::Asscom},
    {.Family = L::SonyTS1A},
    {.Family = L::SonyTS2},
    {.Family = L::SonyTS3},
    {.Family = L::PatchPioneer, .Load = LoadPatchPioneer, .Save = SavePatchPioneer},
    {.Family = L::PatchPhilips, .Load = LoadPatchPhilips, .Save = SavePatchPhilips},
    {.Family = L::PatchSony, .Load = LoadPatchSony, .Save = SavePatchSony},
    {.Family = L::PatchStrong, .Load = LoadPatchStrong, .Save = SavePatchStrong},
}};

}  // namespace

const FamilyRow& FamilyOf(ImageFamily family) {
  for (const FamilyRow& row : kFamilies) {
    if (row.Family == family) return row;
  }
  // Every family has its row; this one stands for a family without one.
  static const FamilyRow kUnknown{.Family = family};
  return kUnknown;
}

}  // namespace tessera
