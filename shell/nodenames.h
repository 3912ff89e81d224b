#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

// The receiver keeps DOS names: at most eight characters, a dot and at most three more. Names of
// files from disk are cut to that form before they enter the tree: "verylongname.text" becomes
// "verylong.tex", "abcdefghij" becomes "abcdefgh". Only the first dot counts, and the three
// characters after it may hold another dot ("a.b.c" stays).
std::string RecortaNombre(std::string_view name);

// A label typed in the tree, brought to the 8.3 form as renaming does: the part before the first
// dot cut to eight characters, the part after it to three, a dot at the end dropped. Valid is
// false when a character is not a letter, a digit, "+", "." or "_", or when nothing is left
// before the first dot.
struct EditedName {
  std::string Name;
  bool Valid = false;
};
EditedName CutEditedName(std::string_view typed);

// Files named like a device (COM1..., LPT1...: three letters and a digit) cannot be made on
// some systems; they go to disk with a leading "~", which comes off again when they come back.
bool IsDeviceName(std::string_view name);

// The one way a node's name becomes an entry on disk: its text in the platform's encoding, a file
// named like a device with a leading "~". Nothing when the text could not stand as one entry of
// a folder: empty, "." or "..", or holding "/", "\\", ":" or a control character.
std::optional<std::string> DiskNameOfNode(std::string_view text, bool isFile);

// The same check for a name already in the platform's encoding (the root's folder, made from the
// image's own file name).
bool IsSafeDiskName(std::string_view name);

// The node name of a file from disk: in the code page of the tree (a character that it lacks
// becomes "?"), lower-cased when asked, cut to 8.3 and without the "~" that marks a device name.
std::string NodeNameOfDiskName(std::string_view diskName, bool lowerCase);

}  // namespace tessera
