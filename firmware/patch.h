#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/imagefs.h"
#include "platform/bytes.h"

namespace tessera {

class MessageTable;
class TFirmware;
class TNodeTree;

// Patch files: a few 64 KB sections that a receiver loads over its firmware. Each section holds
// either up to 16 small directories of files, or the code file "CANAL_P.RCU" from its first byte:
//
//   directory section                     directory record (R: its offset in the section)
//   0 + 2d   offset of record d (2 bytes;  R + 0    name (10 bytes, zero-padded)
//            the list ends at a word of 0  R + 10   4 + 20n + the file sizes, rounded up to 4
//            or 0xFFFF, or after 16)       R + 12   n, the number of files (4 bytes)
//   32       the records, each starting    R + 16   n entries: name (12), offset of the bytes
//            at a multiple of 4                     from R + 12 (4), size (4)
//                                          then     the files' bytes, one after the other
//
// A record takes 16 + 20n + the file sizes, rounded up to 4. The families differ in byte order,
// in how much of the three 4-byte numbers they read, and in how the file holds its sections.

inline constexpr uint32_t kSectionBytes = 0x10000;
inline constexpr int kMaxSectionDirectories = 16;
// The section's list of record offsets.
inline constexpr uint32_t kSectionTableBytes = 32;
inline constexpr uint32_t kPatchRecordHead = 16;
inline constexpr int kPatchDirNameLength = 10;
inline constexpr char kCodeFileName[] = "CANAL_P.RCU";
// The name the code file ends with, followed by a zero byte.
inline constexpr char kCodeFileEnd[] = "patch.dbg";
inline constexpr uint32_t kCodeFileEndBytes = 10;

// Records of the Strong patch files: 4 bytes nobody reads, the block's address, 64 KB of data.
inline constexpr uint32_t kPatchRecordBytes = 0x10008;
inline constexpr uint32_t kPatchRecordDataAt = 8;
// The block of section s has the address BaseAddress + kPatchBlockOffset + s * 64 KB.
inline constexpr uint32_t kPatchBlockOffset = 0x20000000;
// The image that the sections of a record file are assembled into.
inline constexpr uint32_t kPatchImageBytes = 0x70000;

// How a family's file holds its sections.
enum class SectionContainer : uint8_t {
  // Section s lies at s * 64 KB in the file.
  Plain,
  // Section s is the data of the first record of the file with its block address.
  Records,
};

// One family of patch files, as both its loader and its writer read it.
struct PatchFamily {
  const char* Name;
  ByteOrder Order = ByteOrder::Little;
  // Of the record's file count and the entries' offsets and sizes only the low 16 bits are read
  // (the last two bytes of each, most significant first).
  bool ShortNumbers = false;
  SectionContainer Container = SectionContainer::Plain;
  // The numbers the sections may have: from FirstSection, at most SectionCount of them.
  int FirstSection = 0;
  int SectionCount = 7;
  // The message-table texts, joined by CR LF, of a file whose size the type does not take.
  std::vector<int> SizeMessages;
};

const PatchFamily& PatchPioneerFamily();
const PatchFamily& PatchSonyFamily();
const PatchFamily& PatchPhilipsFamily();
const PatchFamily& PatchStrongFamily();
// The family of a patch type's row; null for any other type.
const PatchFamily* PatchFamilyOf(const TFirmware& fw);

// The caption of section `number`: the message-table word for a section, "-" and the number as
// two upper-case hexadecimal digits ("Secci\xF3n-03").
std::string SectionCaption(const MessageTable& messages, int number);
// Gives every section node of the tree the caption of its number in the texts given (after a
// language switch, say).
void CaptionSections(TNodeTree& tree, const MessageTable& messages);

// The kinds of section, told by their first bytes. A code section has "ucr" among its first 256
// characters, read as text up to its first zero byte; a directory section holds neither "ucr" nor
// "UCR" at its offsets 0 to 255 and its list of record offsets is neither all 0x0000 nor all
// 0xFFFF. A section that is a directory section is read as one; otherwise a code section as one;
// any other stays empty.
bool IsCodeSection(ByteView section);
bool IsDirSection(ByteView section);

// What the loader reads from one section.
struct PatchFileEntry {
  std::string Name;
  uint32_t Offset = 0;  // of its bytes, in the section
  uint32_t Size = 0;
};
struct PatchDirectoryRecord {
  std::string Name;
  std::vector<PatchFileEntry> Files;
};
struct SectionContents {
  enum class Kind : uint8_t { Empty, Directories, Code };
  Kind What = Kind::Empty;
  std::vector<PatchDirectoryRecord> Directories;
  uint32_t CodeLength = 0;
  // False when the records and files take more than the section holds: they overlap, which no
  // sound section does, and the open refuses the file.
  bool Sound = true;
};
// Reads a section's bytes as the loader does. Records, entries and files that would pass the
// section's end are left out.
SectionContents ReadSection(ByteView section, const PatchFamily& family);

// The length of the code file at the start of a section: up to and including the first
// "patch.dbg" and its zero byte inside the section, or the whole section.
uint32_t CodeFileLength(ByteView section);

// Where each section's block lies in a record file: the offset of its data and how many of its
// bytes the file holds, for the first record with its address; nothing for a missing block.
struct SectionBlock {
  uint64_t DataAt = 0;
  uint32_t Length = 0;
};
std::array<std::optional<SectionBlock>, 7> FindSectionBlocks(ByteView file, uint32_t baseAddress);

// The numbers of the sections the loaded file holds, in order.
std::vector<int> SectionNumbers(const TFirmware& fw, const PatchFamily& family);
// The bytes of section `number` in the firmware's image (the file, or the image assembled from
// the records).
ByteView SectionBytes(const TFirmware& fw, const PatchFamily& family, int number);
// Bytes section `number` may hold in the file: 64 KB, or what its record holds.
uint32_t SectionRoom(const TFirmware& fw, const PatchFamily& family, int number);

bool LoadPatchPioneer(TFirmware& fw);
bool LoadPatchSony(TFirmware& fw);
bool LoadPatchPhilips(TFirmware& fw);
bool LoadPatchStrong(TFirmware& fw);

}  // namespace tessera
