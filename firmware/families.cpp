/*
 * Maps an image family to the row that holds its loader and its writer, so that callers choose by
 * family and need not know the format functions.
 */
#include "firmware/families.h"

#include <array>

#include "firmware/nokia.h"
#include "firmware/patch.h"
#include "firmware/patch_writer.h"
#include "firmware/pioneer.h"
#include "firmware/pioneer_writer.h"
#include "firmware/sony.h"
#include "firmware/strong.h"

namespace tessera {

namespace {

using L = ImageFamily;

// The count is part of the type: a further row does not compile until 14 is raised.
const std::array<FamilyRow, 14> kFamilies = {{
    {.Family = L::Pioneer, .Load = LoadPioneer, .Save = SavePioneer},
    {.Family = L::PioneerFixed, .Load = LoadPioneerFixed, .Save = SavePioneerFixed},
    {.Family = L::Compact},
    {.Family = L::ModuleFlash},
    {.Family = L::Strong, .Load = LoadStrong, .Save = SaveStrong},
    {.Family = L::Nokia, .Load = LoadNokia, .Save = SaveNokia},
    {.Family = L::Asscom, .Load = LoadAsscom, .Save = SaveAsscom},
    {.Family = L::SonyTS1A, .Load = LoadSonyTS1A, .Save = SaveSonyTS1A},
    {.Family = L::SonyTS2, .Load = LoadSonyTS2, .Save = SaveSonyTS2},
    {.Family = L::SonyTS3, .Load = LoadSonyTS3, .Save = SaveSonyTS3},
    {.Family = L::PatchPioneer, .Load = LoadPatchPioneer, .Save = SavePatchPioneer},
    {.Family = L::PatchPhilips, .Load = LoadPatchPhilips, .Save = SavePatchPhilips},
    {.Family = L::PatchSony, .Load = LoadPatchSony, .Save = SavePatchSony},
    {.Family = L::PatchStrong, .Load = LoadPatchStrong, .Save = SavePatchStrong},
}};

}  // namespace

// The result refers to a row in static storage, so it stays valid after the call.
const FamilyRow& FamilyOf(ImageFamily family) {
  for (const FamilyRow& row : kFamilies) {
    // Rows are matched by their Family value, so their order need not follow the enumeration; if a
    // family stood twice, the first row would win.
    if (row.Family == family) return row;
  }
  // Every family has its row; this one stands for a family without one.
  static const FamilyRow kUnknown{.Family = family};
  return kUnknown;
}

}  // namespace tessera
