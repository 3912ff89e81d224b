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
// family that reads and writes it. Rows are written with designated initialisers; a field left
// out has the value below.
struct ReceiverType {
  int Type = 0;
  // Position of "description|pattern" in the message table; the texts below are the built-in
  // Spanish ones.
  int MessagePosition = 0;
  const char* Description = "";
  const char* Pattern = "";
  uint32_t BaseAddress = 0;
  uint32_t BaseAddress2 = 0;
  // The loader replaces BaseAddress from the image (BaseAddress above is then 0 or a first guess).
  bool BaseFromImage = false;
  // The loader takes BaseAddress2 from the image.
  bool BaseAddress2FromImage = false;
  uint32_t CrcTableOffset = 0;  // 0: no CRC-32 block table
  uint8_t CrcBlockCount = 0;
  bool HasFonts = false;
  bool IsPatch = false;
  ImageFamily Family = ImageFamily::Pioneer;
  // Image offset from which the loader searches the root table ("boot", or the marker before it);
  // 0 for a Pioneer image means that it is found by the image's first name instead.
  uint32_t SearchStart = 0;
  // Record files: the 64 KB blocks of the first and of the second address region.
  uint8_t Region1Blocks = 0;
  uint8_t Region2Blocks = 0;
  FontReaderKind Fonts = FontReaderKind::ExternalFiles;
  // File sizes that the type accepts: a size in either range and, when SizeMultiple is not 0, a
  // multiple of it. A type whose files have no size rule of their own leaves both ranges at {0, 0}
  // (its family's loader bounds what it reads).
  std::array<SizeRange, 2> Sizes{};
  uint32_t SizeMultiple = 0;
};

// The 31 types in the order of the open dialog's filter list.
const std::array<ReceiverType, kReceiverTypeCount>& ReceiverTypes();

// The row of a type, or null for a type outside 1 to 31.
const ReceiverType* FindReceiverType(int type);

// True when the size lies in one of the type's ranges (and is a multiple of SizeMultiple).
bool SizeAllowed(const ReceiverType& type, uint64_t size);
// The largest size of the type's ranges (0 when it has none).
uint32_t LargestAllowedSize(const ReceiverType& type);

}  // namespace tessera
