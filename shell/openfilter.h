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

}  // namespace tessera
