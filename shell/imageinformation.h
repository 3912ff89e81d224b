#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera {

class TFirmware;

// One figure of the information window: what is used against what the image has room for.
struct UsageFigure {
  int64_t Used = 0;
  // The room; 0 when the type keeps no such limit or the layout gives no room for it (a patch
  // without sections, fields that leave nothing between them).
  int64_t Capacity = 0;

  bool Known() const { return Capacity > 0; }
  // The share used in percent; 0 while the capacity is not known.
  double Percent() const;
  // "U / C  (P%)", P with two decimals (a half hundredth rounded up) and the given decimal
  // separator, or in exponent notation when it has more than five digits before the point;
  // "U / ???" while the capacity is not known.
  std::string Text(std::string_view decimalSeparator) const;
  // The gauge's position: the percentage rounded to a whole number, a half to the even
  // neighbour, within 0 to 100.
  int Position() const;
};

// How full the open image is: directories against the root table's slots, files against the
// file tables' room, and data bytes against the data areas. The rules depend on the receiver type.
struct ImageInformation {
  UsageFigure Directories;
  UsageFigure Files;
  UsageFigure Space;
};

// The three figures of the image that fw holds, over its tree. Two layout fields follow what
// this finds, as the program has always kept them: a patch's DirSlots becomes 16 slots per
// section, and a type-19 image's Section2Start the end of its file tables.
ImageInformation ComputeImageInformation(TFirmware& fw);

}  // namespace tessera
