#pragma once

// The class resource: the variables that the receiver's scripts use, declared under a class name.
// Scripts name a class by that internal name (not by its file name) and a variable by its number
// in the class.
//
// After unpacking, numbers big-endian:
//   0    2  the number of variables
//   2    6  reserved, written back as they were read
//   8    2  D, the bytes of the descriptor area
//   10   2  the length of the class name + 1
//   12   2  the sum of (the length of each variable's name + 1)
//   14   D  one descriptor per variable
//   then    the class name and a zero byte, each variable's name and a zero byte, and 2 zero bytes
// A descriptor is a byte (bits 3-0 the type, bit 6 set unless the type is 2 or 3, bit 7 set for
// an array), the type's parameters (types 0, 1, 4, 6, 7, 8, 9: a byte Len2 and 16-bit Len1;
// types 2 and 5: a byte Len1; types 3 and 10: one byte, Len2 in the high and Len1 in the low
// four bits) and, for an array, 16-bit Dim1 and Dim2.

#include <memory>
#include <string>
#include <vector>

#include "firmware/messagetable.h"
#include "resources/resource.h"
#include "resources/scripttables.h"

namespace tessera {

// Message positions of the class resource.
inline constexpr int kMsgNewVariableName = 240;  // "NUEVA_VAR"

// Our own text for a name that the file cannot hold: names end at a zero byte.
inline constexpr char kNameWithZeroByteMessage[] =
    "\xA1 Un nombre no puede llevar el car\xE1"
    "cter 0 !";

// Types of the file's descriptors; the four bits of the type field could hold 15, but no encoding
// is known past this one.
inline constexpr int kLastStoredVariableType = 10;

struct TClassVariable {
  std::string Name;
  uint8_t Type = 0;  // an index into the variable-type table
  int32_t Dims = 0;  // 0 for a single value, 1 or 2 for an array
  int32_t Dim1 = 1;
  int32_t Dim2 = 1;
  int32_t Len1 = 0;  // the type's first length parameter
  // The second parameter: a "lower case allowed" flag (1) for types 0, 1, 6 and 8, the precision
  // for type 3; kept but not listed for types 4, 7, 9 and 10.
  int32_t Len2 = 0;
  friend bool operator==(const TClassVariable&, const TClassVariable&) = default;
};

class TMHWClass : public TMHWResource {
 public:
  // The class of a file node. Refused as malformed (kMalformedResourceMessage) when the node
  // cannot be unpacked, the file is shorter than its 14 header bytes, or a descriptor or a name
  // runs past its end. Names are read whole, up to their zero byte.
  static std::unique_ptr<TMHWClass> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Encodes the class, with the reserved header bytes as first read, and stores it, packed, in
  // the node. Refused, and nothing stored, when a value does not fit its field (a type above 10,
  // a length or dimension too large for its bytes, more than 65535 variables, a descriptor area
  // or name total past 16 bits) or a name holds a zero byte.
  ResourceStatus SaveToNode();

  // A new variable: the name of message 240, type 2, a single value, Len1 10, Len2 0.
  static void InitVariable(TClassVariable& variable, const MessageTable& messages);
  // Inserts a new variable at AfterIndex + 1 (-1: at the front).
  bool InsertVariable(int32_t AfterIndex, const MessageTable& messages);
  bool DeleteVariable(int32_t Index);
  // Takes the variable at From out and puts it at To; the others keep their order.
  bool MoveVariable(int32_t From, int32_t To);
  // The index operations give false, and change nothing, for an index outside the list.

  // Appends the description of the class for the code listing: the directory, file and class
  // names, the count, and a block per variable with its number in three hexadecimal digits.
  void WriteListing(std::vector<std::string>& Lines, const MessageTable& messages,
                    const TVariableTypeTable& variableTypes) const;

  // The variables in file order; the index is the number that scripts use. Read and written
  // directly by the class editor.
  std::vector<TClassVariable> Vars;
  // The internal name by which scripts refer to the class.
  std::string ClassName;
  int32_t VarCount() const { return static_cast<int32_t>(Vars.size()); }

  // The unpacked file as first read; the reserved header bytes of every save come from here.
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  // Its length, and after a save the length of the bytes last written.
  int32_t DataSize() const { return dataSize_; }

 private:
  TMHWClass(TTreeNode* node, std::vector<uint8_t> buffer);

  std::vector<uint8_t> buffer_;
  int32_t dataSize_;
};

}  // namespace tessera
