#pragma once

#include <array>
#include <cstdint>

namespace tessera {

// Number of receiver types; a type is the 1-based filter index of the open dialog.
inline constexpr int kReceiverTypeCount = 31;

// The family of image or patch layouts a type belongs to: it picks the loader that reads the file
// into a tree and the writer that lays the tree back.
enum class ImageFamily : uint8_t {
  Pioneer,
  PioneerFixed,
  Compact,
  ModuleFlash,
  Strong,
  Nokia,
  Asscom,
  SonyTS1A,
  SonyTS2,
  SonyTS3,
  PatchPioneer,
  PatchPhilips,
  PatchSony,
  PatchStrong,
};

// Where the main window reads the fonts from after an open (unless the external font files are
// chosen in the options): the little-endian or big-endian reader of the image, or the files.
enum class FontReaderKind : uint8_t { LittleEndian, BigEndian, ExternalFiles };

// A closed range of file sizes in bytes.
struct SizeRange {
  uint32_t Min = 0;
  uint32_t Max = 0;
};

// One receiver type: its filter text, the constants the firmware object starts with, and the
// family that reads and writes it.
struct ReceiverType {
  int Type;
  // Position of "description|pattern" in the message table; the texts below are the built-in
  // Spanish ones.
  int MessagePosition;
  const char* Description;
  const char* Pattern;
  uint32_t BaseAddress;
  uint32_t BaseAddress2;
  // The loader replaces BaseAddress from the image (BaseAddress above is then 0 or a first guess).
  bool BaseFromImage;
  // The loader takes BaseAddress2 from the image.
  bool BaseAddress2FromImage;
  uint32_t CrcTableOffset;  // 0: no CRC-32 block table
  uint8_t CrcBlockCount;
  bool HasFonts;
  bool IsPatch;
  ImageFamily Family;
  // The loader's arguments: the search start of the root table and the like; unused ones are 0.
  std::array<uint32_t, 3> LoaderArgs;
  FontReaderKind Fonts;
  // File sizes that the loader accepts (a size in either range). A family whose files are checked
  // otherwise leaves both ranges at {0, 0}; its loader then applies its own rule.
  std::array<SizeRange, 2> Sizes;
};

// The 31 types in the order of the open dialog's filter list.
const std::array<ReceiverType, kReceiverTypeCount>& ReceiverTypes();

// The row of a type, or null for a type outside 1 to 31.
const ReceiverType* FindReceiverType(int type);

// True when the size lies in one of the type's ranges.
bool SizeAllowed(const ReceiverType& type, uint64_t size);
// The largest size of the type's ranges (0 when it has none).
uint32_t LargestAllowedSize(const ReceiverType& type);

}  // namespace tessera
