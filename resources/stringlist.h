#pragma once

// The string list resource: the numbered texts that the receiver's screens show (menus,
// messages). After unpacking, the file is a table of 16-bit offsets, one per string, then the
// strings without gaps. The first offset is also the table's size, so the count is that offset
// divided by 2. Each string is its length and its characters (any byte values, line feeds
// included, no terminator); the length takes one byte in the short form of the file and two in
// the long form. The list is read in the form it was stored in and always written back in it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource.h"

namespace tessera {

// Our own text for a list without strings, which the file cannot hold: its form could not be told
// on reading.
inline constexpr char kEmptyStringListMessage[] =
    "\xA1 La lista de cadenas est\xE1 vac\xED"
    "a !";

class TMHWStringsList : public TMHWResource {
 public:
  // The list of a file node. Refused as malformed (kMalformedResourceMessage) when the node cannot
  // be unpacked, when the offset table does not fit the file, or when a string runs past its end.
  static std::unique_ptr<TMHWStringsList> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Encodes Strings in the form of LongLengths and stores them, packed, in the node. Refused, and
  // nothing stored, for an empty list, for a string longer than its length field holds (255 or
  // 65535 characters), and when a string would start past offset 65535.
  ResourceStatus SaveToNode();

  // Inserts an empty string at AfterIndex + 1 (-1: at the front). False, and nothing changed,
  // for an index outside -1 to the last string.
  bool InsertString(int32_t AfterIndex);
  // Removes the string at Index. False, and nothing changed, for an index outside the list.
  bool DeleteString(int32_t Index);

  // The strings in file order; the index is the string's number. Read and written directly by the
  // editor.
  std::vector<std::string> Strings;
  // The form of the file: 2-byte lengths when true, 1-byte lengths otherwise. Set on reading.
  bool LongLengths() const { return longLengths_; }

 private:
  TMHWStringsList(TTreeNode* node, std::vector<std::string> strings, bool longLengths);

  bool longLengths_;
};

// Replaces Lines by the lines that show S in a text box: a carriage return is put before each
// line feed but one in the last position, and then CR LF, a lone CR and a lone LF each end a line;
// a line end at the very end starts no further line. S itself is not changed.
void ShowInStrings(std::string_view S, std::vector<std::string>& Lines);

}  // namespace tessera
