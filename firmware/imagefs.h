#pragma once

#include <cstdint>
#include <optional>

#include "platform/bytes.h"

namespace tessera {

class TFirmware;

// The receiver's file system, as every image family shares it:
//
//   RootTable                      DirCount
//   RootTable + 4 + R * i          directory record i (R bytes: name, data address, ...)
//   RootTable + 4 + R * Slots + 4i number of files of directory i
//   ...                            file tables: 20-byte entries (name 12, offset 4, size 4)
//   AddrTable + 4 * i              address of directory i's file table
//
// Every pointer is a receiver address: image offset + BaseAddress. Spare records follow the used
// ones; a "NqNq" marker may stand between two directories' file tables.

// Message positions of the common load steps.
inline constexpr int kMsgNotOfType = 4;         // "¡ El fichero no es del tipo seleccionado !"
inline constexpr int kMsgWrongLength = 5;       // "¡ El fichero no tiene la longitud adecuada !"
inline constexpr int kMsgCannotOpen = 6;        // "¡ El fichero no se ha podido abrir !"
inline constexpr int kMsgBlocksNotFound = 220;  // "¡ No se han encontrado todos los bloques ..."

inline constexpr uint32_t kFileEntrySize = 20;
inline constexpr int kEntryNameLength = 12;

// Scan routines. Each works on the bytes [from, from + len) of the image, cut at the image's end:
// a record or word that would pass the end stops the walk. Results are offsets from `from` or
// counts.

// Steps over file entries (20 bytes each, whose first four bytes are name characters or 0xFF) and
// the "NqNq" markers after them. The stopping offset, or 0 when the walk reached len.
uint32_t SkipFileEntries(ByteView image, uint64_t from, uint64_t len);
// Steps over "NqNq" markers, single 0xFF bytes and 20-byte entries whose first four bytes are
// name characters. The stopping offset, or 0 when the walk reached len.
uint32_t SkipFileEntriesFF(ByteView image, uint64_t from, uint64_t len);
// True when the 12 bytes at `at` are name characters, 0xFF or blanks.
bool IsValidName(ByteView image, uint64_t at);
// Steps over 20-byte entries with a valid name whose two numbers have a high byte of 0x00 or 0xFF
// (big-endian entries). The stopping offset, or 0 when the walk reached len.
uint32_t SkipEntries(ByteView image, uint64_t from, uint64_t len);
// Image offset of the first 4-byte word at or after `from` (in steps of 4) that is not filler
// (every byte 0x00 or 0xFF) or would reach past `limit`. Returns `from` itself when that already
// lies beyond the limit, so callers check the result against the image.
uint64_t SkipFiller(ByteView image, uint64_t from, uint64_t limit);
// Offset i (a multiple of 4, below len) of the first run of `run` bytes of 0xFF; a run that
// reaches len counts as long enough. Nothing when there is none. One pass over the bytes.
std::optional<uint32_t> FirstFreeRun(ByteView image, uint64_t from, uint64_t len, uint32_t run);
// The same with 0 for none (a run at offset 0 also gives 0).
uint32_t FindFreeRun(ByteView image, uint64_t from, uint64_t len, uint32_t run);
// Number of records of `step` bytes before the first whose little-endian first word is above
// (greater) or below (not greater) the limit.
uint32_t CountWhile(ByteView image, uint64_t from, uint64_t len, uint32_t limit, uint32_t step,
                    bool greater);
// Number of leading records of `step` bytes that look like directory records: a name (first byte
// not 0 and a name character among the first four), or a spare slot (first four bytes all 0x00 or
// all 0xFF).
uint32_t CountDirSlots(ByteView image, uint64_t from, uint64_t len, uint32_t step);

enum class ByteOrder : uint8_t { Little, Big };

// How a family finds and reads its root table; the common load procedure does the rest.
struct LoadProfile {
  ByteOrder Order = ByteOrder::Little;
  // Bytes of a directory record and of its name; the data address follows the name.
  uint32_t RecordSize = 32;
  int NameLength = kEntryNameLength;
  // The root table is where "boot" (ended by a zero byte) stands 4 bytes after it, searched from
  // this offset; 0 searches for the image's first name instead (the image begins with the name of
  // its first directory, and the root table is where that name stands again).
  uint32_t SearchStart = 0;
  // The file tables of section 1 follow the file counts and end at the address table; otherwise
  // (fixed layout) the address table follows the counts and the tables lie at the image's start.
  bool TablesAfterCounts = true;
  // The base address is the first file table's stored address minus its image offset.
  bool BaseFromImage = false;
  // Length of the run of 0xFF above the root table that serves as section 2 when no directory lies
  // there.
  uint32_t FreeRun = 0x10000;
};

// Reads the file into Image (FileSize bytes and a zero byte) under the size rule of the type's
// row, taken from the file's size before anything is read. Shows the message and returns false on
// failure.
bool ReadImageFile(TFirmware& fw);

// The common load procedure: reads the file, finds the root table, builds one directory node per
// used record and one file node per entry whose data lie inside the file, records the layout in
// the firmware's fields and blanks the file-system areas of Image to 0xFF. Refuses an image
// without any file table entries. Every offset read from the image is checked before use.
bool LoadImageFileSystem(TFirmware& fw, const LoadProfile& profile);

}  // namespace tessera
