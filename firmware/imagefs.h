#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
// The marker that may stand after a file entry, between two directories' file tables.
inline constexpr char kTableMarker[] = "NqNq";
inline constexpr uint32_t kTableMarkerSize = 4;

// The characters of stored names: letters, digits, "+", "." and "_".
bool IsSlotNameChar(uint8_t c);
// The characters of a file entry's first four bytes that the table walk steps over: the name
// characters and 0xFF (entries erased by the receiver, and room left free).
bool IsEntryNameChar(uint8_t c);
// Whether the walk over a family's file tables steps over an entry whose first four bytes these
// are (its name, zero-padded).
bool WalkStepsOverEntry(const uint8_t* first4);
// Whether the directory-record count takes a record whose first four bytes these are for a slot:
// a name (first byte not 0 and a name character among the four), or a spare slot of four 0x00 or
// four 0xFF bytes.
bool CountsAsDirSlot(const uint8_t* first4);
// The "NqNq" marker at `at`.
bool IsTableMarker(ByteView image, uint64_t at);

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

// Where a family keeps its file tables, which decides how the loader finds the address table
// and where the writer lays the tables.
enum class TablePlacement : uint8_t {
  // The tables of the first section follow the file counts, and the loader finds the address
  // table by walking them (SkipFileEntries); the tables of directories in the second section
  // follow those directories' data.
  WalkedAfterCounts,
  // The tables of all directories follow the file counts in one run, in the only data section;
  // the address table lies elsewhere, and the loader finds it by searching the image for the
  // address of the first table.
  TogetherAfterCounts,
  // The address table follows the file counts; the tables of all directories lie together
  // elsewhere (from offset 16, or behind the data that moved to the second section).
  Together,
  // The tables of all directories lie together from the first file table on, after the table of
  // their addresses, and the second data section begins right behind them.
  AheadOfSection2,
  // The address table follows the file counts; the tables of each section follow that section's
  // data (or, with TablesAtFirstFileTable, stay where the image keeps them), and the section ends
  // with the fill words after them.
  AfterData,
};

// Which directory opens the second section: the first whose data lie above the root table, or
// above the first file table; or none, for a family of one section.
enum class Section2Opener : uint8_t { AboveRootTable, AboveFirstFileTable, None };

// When the writer lays the remaining directories into the second section.
enum class SectionMove : uint8_t {
  // From the first directory whose entries would pass the address table or whose data would
  // pass the root table.
  WhenFull,
  // From the first directory that starts above MoveFloor and whose data would pass the root
  // table.
  AboveFloor,
  // Never: the image has one data section (below the root table, or laid by the family's
  // section rule).
  Never,
  // From the first directory whose data would pass the end of the first section (or reach the
  // end of the file), while the data still lie above the start of the second.
  WhenSection1Full,
};

// How the loader finds the root table and what lies between its records and the file tables.
enum class RootTableRule : uint8_t {
  // Found by directory 0's name followed by a zero byte; the records are counted by their look
  // (CountDirSlots), and the file counts follow them.
  ByFirstName,
  // Found right behind the family's marker text. The records in use are counted while their data
  // address is not below BaseAddress; then come fill words, the file counts, the table of
  // file-table addresses (counted from BaseAddress2, which the loader derives), more fill words
  // and the file tables.
  BehindMarker,
};

// Where the data sections lie and what the loader does with them.
enum class SectionRule : uint8_t {
  // The first section below the root table, a second one above it (or, with the tables together,
  // from offset 16); the loader blanks both to 0xFF.
  AroundRootTable,
  // One section, from directory 0's data up to the root table; nothing is blanked.
  BelowRootTable,
  // Two sections behind the file tables, each ending where the data of its directories end and
  // the fill words after them; nothing is blanked.
  ByFileEnds,
};

// The refusal a layout that does not fit its sections gets.
enum class OverflowMessage : uint8_t {
  // "¡ Los archivos del firmware son más grandes que el espacio disponible ! ..."
  Space,
  // "Hay demasiados archivos dentro del firmware." ...
  TooManyFiles,
};

// One family of image layouts, as both its loader and its writer read it: the sizes of its
// records, how the tables lie, and the rules by which its receivers find them. The type's own
// constants (the root table's search start, whether the base address comes from the image) are
// in its row of the type table.
struct FileSystemFamily {
  const char* Name;
  ByteOrder Order = ByteOrder::Little;
  // Bytes of a directory record and of the name at its start; the data address follows the name.
  uint32_t RecordSize = 32;
  int NameLength = kEntryNameLength;
  // Distance from RootTable to the first directory record.
  uint32_t RecordOffset = 4;
  TablePlacement Tables = TablePlacement::WalkedAfterCounts;
  // Length of the run of 0xFF above the root table that serves as section 2 when no directory lies
  // there (walked layouts).
  uint32_t FreeRun = 0x10000;
  SectionMove Move = SectionMove::WhenFull;
  uint32_t MoveFloor = 0;
  // The writer keeps the "NqNq" markers of the walked tables after the directories that had one.
  bool KeepsMarkers = true;

  RootTableRule Root = RootTableRule::ByFirstName;
  // The text the root table follows (BehindMarker).
  const char* RootMarker = nullptr;
  // The data addresses of the records count from BaseAddress less the bytes of all records
  // (DirAreaSize), as if the data began behind them.
  bool DataBehindRecords = false;
  SectionRule Sections = SectionRule::AroundRootTable;
  OverflowMessage Overflow = OverflowMessage::Space;
  Section2Opener Opens = Section2Opener::AboveRootTable;
  // The loader blanks the first section's data ([Section1Start, RootTable)) in walked layouts.
  bool BlanksSection1Data = true;
  // An image whose directories hold no file table entries is refused as not of the type.
  bool RefusesEmptyImage = true;
  // AfterData: the writer lays the tables from FirstFileTable on, the data in front of them.
  bool TablesAtFirstFileTable = false;
  // The family's own check of the root table once it is read, before the tree is touched: shows
  // its message and returns false to refuse the image.
  bool (*CheckRootTable)(TFirmware& fw) = nullptr;
  // A "NqNq" marker may stand between the directory count and the first record, which then lies
  // 8 bytes after the root table instead of RecordOffset.
  bool MarkerBeforeRecords = false;
  // The walk that finds the address table also steps over single 0xFF bytes (SkipFileEntriesFF).
  bool WalkStepsOverFF = false;
  // The root table is found by "boot" also where the type's search start is 0 (from the image's
  // start on).
  bool FindsRootByBoot = false;
  // The loader blanks the first section's file tables also when the image has a second section.
  bool BlanksFirstTablesAlways = false;
  // The writer rounds each directory's data up to a multiple of this (a power of two).
  uint32_t DataAlign = 4;
};

// Image offset of the root table's file counts: behind the records, or, behind a marker, before
// the table of file-table addresses.
uint64_t FileCountsOffset(const TFirmware& fw, const FileSystemFamily& family);
// What a stored directory-data address is counted from: BaseAddress, less DirAreaSize where the
// data count from behind the records.
uint32_t DataAddressBase(const TFirmware& fw, const FileSystemFamily& family);
// What a stored file-table address is counted from: BaseAddress, or BaseAddress2 behind a marker.
uint32_t TableAddressBase(const TFirmware& fw, const FileSystemFamily& family);

// The name the loader searches to find the root table, as `searchStart` (the type's) asks: "boot"
// from that offset, or with 0 the text at image offset 0 up to its zero byte, cut to a name's
// length (empty when the image begins with a zero byte).
std::string RootSearchKey(const FileSystemFamily& family, uint32_t searchStart, ByteView image);
// Whether the root table is found by the image's first name rather than by "boot".
bool FoundByFirstName(const FileSystemFamily& family, uint32_t searchStart);

// Reads the file into Image (FileSize bytes and a zero byte) under the size rule of the type's
// row, taken from the file's size before anything is read. Shows the message and returns false on
// failure.
bool ReadImageFile(TFirmware& fw);

// The common load procedure: reads the file, finds the root table, builds one directory node per
// used record and one file node per entry whose data lie inside the file, records the layout in
// the firmware's fields and finishes the sections as the family's rule says (blanking their
// areas of Image to 0xFF, or finding their ends). Refuses an image without any file table entries
// where the family does. Every offset read from the image is checked before use.
bool LoadImageFileSystem(TFirmware& fw, const FileSystemFamily& family);
// The same on an image that the family's reader has already put into fw.Image (fw.ImageBytes()
// bytes and a zero byte): every step after the read.
bool LoadFileSystemFromImage(TFirmware& fw, const FileSystemFamily& family);

}  // namespace tessera
