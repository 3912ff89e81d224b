#pragma once

#include <string>

#include "firmware/messagetable.h"

namespace tessera {

// The filter of the firmware open dialog: one "description|pattern" pair per receiver type, in
// type order, so that the filter index the user chooses is the type. Each pair is the type's own
// filter text in the language loaded; a text that is not exactly one pair, or that repeats an
// earlier entry, gives way to the built-in one (with the type's number where even that repeats
// an entry), so that no language file can shift the entries
// onto other types.
std::string FirmwareOpenFilter(const MessageTable& messages);

// The filter of the compare window's open dialogs: the same pairs for the 26 image types, in
// type order without the five patch types (4, 14, 15, 17 and 18), built the same way.
std::string CompareOpenFilter(const MessageTable& messages);
// The receiver type of a 1-based index of that filter; 0 for an index outside 1 to 26.
int TypeOfCompareFilterIndex(int index);

}  // namespace tessera
