#include "shell/imageinformation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "firmware/pioneer_writer.h"
#include "platform/bytes.h"

namespace tessera {

namespace {

constexpr int64_t kEntrySize = 20;  // one file entry of a file table
constexpr int64_t kPatchSection = 65536;
constexpr int64_t kSlotsPerSection = 16;

bool OneOf(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The room between two offsets of the layout; -1 when the end lies before the start, which
// leaves the capacity unknown rather than a number that wrapped around.
int64_t Span(uint32_t from, uint32_t to) { return to >= from ? int64_t{to} - from : -1; }

// The sum of two spans, unknown when either is.
int64_t Spans(int64_t a, int64_t b) { return a < 0 || b < 0 ? -1 : a + b; }

std::string Decimal(double value, std::chars_format format, int precision) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

UsageFigure Directories(TFirmware& fw, const TTreeNode& root) {
  UsageFigure f;
  if (fw.IsPatch) {
    // The code section holds no directories of its own; the others take 16 each.
    for (int i = 0; i < root.Count(); ++i) {
      const TTreeNode* section = root.Child(i);
      if (section->HasChildren() && AsciiUpper(section->GetFirstChild()->Text()) != "CANAL_P.RCU") {
        f.Used += section->Count();
      }
    }
    fw.DirSlots = static_cast<uint32_t>(kSlotsPerSection * root.Count());
  } else {
    f.Used = root.Count();
  }
  f.Capacity = fw.DirSlots;
  return f;
}

UsageFigure Files(const TFirmware& fw, int64_t files) {
  UsageFigure f;
  f.Used = files;
  const int type = fw.FirmwareType;
  if (OneOf(type, {7, 8, 11, 13, 24, 25, 26, 28})) {
    const int64_t room = Span(fw.FirstFileTable, type == 24 ? fw.Section2End : fw.AddrTable);
    f.Capacity = room < 0 ? 0 : room / kEntrySize;
  }
  return f;
}

int64_t SpaceUsed(const TFirmware& fw, const TNodeTree& tree, int64_t files) {
  const int type = fw.FirmwareType;
  if (OneOf(type, {1, 2, 3, 10, 16, 20, 23, 29, 30})) {
    return TotalDataSize(tree, 3) + kEntrySize * int64_t{CountFilesBeyondCapacity(fw, tree)};
  }
  if (OneOf(type, {5, 6, 9, 12, 21, 27, 31})) return TotalDataSize(tree, 3) + kEntrySize * files;
  if (OneOf(type, {4, 14, 15, 17, 18})) return TotalUsedSpace(tree);
  if (type == 24) return TotalDataSize(tree, 1);
  if (OneOf(type, {7, 8, 11, 13, 19, 22, 25, 26, 28})) return TotalDataSize(tree, 3);
  return 0;
}

int64_t SpaceCapacity(TFirmware& fw, const TTreeNode& root, int64_t files) {
  const int type = fw.FirmwareType;
  if (OneOf(type, {1, 2, 3, 10, 12, 16, 20, 22, 23, 27, 29, 30, 31})) {
    return Spans(Span(fw.Section1Start, fw.RootTable), Span(fw.Section2Start, fw.Section2End));
  }
  if (OneOf(type, {5, 6, 9, 21})) return Span(fw.Section1Start, fw.Section2End);
  if (OneOf(type, {7, 8, 11, 13, 24, 25, 26, 28})) return Span(fw.Section1Start, fw.RootTable);
  if (OneOf(type, {4, 15, 17, 18})) return kPatchSection * root.Count();
  if (type == 14) return 7 * kPatchSection;
  if (type == 19) {
    // The second data area begins where the file tables end.
    const int64_t tablesEnd = int64_t{fw.FirstFileTable} + kEntrySize * files;
    fw.Section2Start = static_cast<uint32_t>(std::min<int64_t>(tablesEnd, UINT32_MAX));
    return Spans(Span(fw.Section1Start, fw.Section1End), Span(fw.Section2Start, fw.Section2End));
  }
  return 0;
}

}  // namespace

double UsageFigure::Percent() const {
  return Known() ? static_cast<double>(Used) / static_cast<double>(Capacity) * 100.0 : 0.0;
}

namespace {

// Wide enough for any count times 10000.
__extension__ using Wide = __int128;

// n / d rounded to a whole number, exactly; a half goes away from zero, or with halfToEven to
// the even neighbour. d is above 0.
Wide RoundedQuotient(Wide n, Wide d, bool halfToEven) {
  const bool negative = n < 0;
  if (negative) n = -n;
  Wide q = n / d;
  const Wide twice = 2 * (n % d);
  if (twice > d || (twice == d && (!halfToEven || q % 2 != 0))) ++q;
  return negative ? -q : q;
}

}  // namespace

std::string UsageFigure::Text(std::string_view decimalSeparator) const {
  std::string text = std::to_string(Used) + " / ";
  if (!Known()) return text + "???";
  text += std::to_string(Capacity) + "  (";
  // Hundredths of a percent, from the numbers themselves rather than from a rounded quotient.
  const Wide hundredths = RoundedQuotient(Wide{Used} * 10000, Capacity, false);
  const Wide whole = hundredths / 100;
  if (whole < 100000 && whole > -100000) {
    const auto frac = static_cast<int>(hundredths < 0 ? -(hundredths % 100) : hundredths % 100);
    if (hundredths < 0) text += '-';
    text += std::to_string(static_cast<int64_t>(whole < 0 ? -whole : whole));
    text += decimalSeparator;
    text += static_cast<char>('0' + frac / 10);
    text += static_cast<char>('0' + frac % 10);
  } else {
    for (const char c : Decimal(Percent(), std::chars_format::scientific, 4)) {
      if (c == '.') {
        text += decimalSeparator;
      } else {
        text += c == 'e' ? 'E' : c;
      }
    }
  }
  return text + "%)";
}

int UsageFigure::Position() const {
  if (!Known()) return 0;
  const Wide p = RoundedQuotient(Wide{Used} * 100, Capacity, true);
  return static_cast<int>(std::clamp<Wide>(p, 0, 100));
}

ImageInformation ComputeImageInformation(TFirmware& fw) {
  ImageInformation info;
  const TTreeNode* root = fw.Tree != nullptr ? fw.Tree->GetFirstNode() : nullptr;
  if (root == nullptr) return info;
  const int64_t files = CountFiles(root);
  info.Directories = Directories(fw, *root);
  info.Files = Files(fw, files);
  info.Space.Used = SpaceUsed(fw, *fw.Tree, files);
  info.Space.Capacity = std::max<int64_t>(SpaceCapacity(fw, *root, files), 0);
  return info;
}

}  // namespace tessera
