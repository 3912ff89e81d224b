#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "firmware/imagefs.h"
#include "firmware/imagesave.h"

namespace tessera {

class MessageTable;
class TFirmware;
class TTreeNode;

// The layout engine of the image writers: it lays a firmware's tree into a copy of its image in
// the layout of the image's family (the root table, directory records, file counts, the table of
// file-table addresses, file tables and data) and checks every region against its bounds before a
// byte is placed. The work is done in named steps, each a function of its own:
//
//   CheckTableRoom  the directories have slots, the root and address tables lie inside the file,
//                   and the words of new directories in the address table are free;
//   CheckNames      the next open takes every directory record for one and finds the root table
//                   by directory 0's name;
//   PlanData        where each directory's data go: the first section, and from the first
//                   directory that no longer fits it (the family's rule) the second;
//   PlanTables      where each directory's file table goes, the "NqNq" markers, and the names the
//                   walk over the tables must step over;
//   CheckRegions    every region inside the file and apart from the others, and none over the
//                   areas the layout must keep (the CRC table, the name at the image's start, the
//                   fonts read from the image);
//   LayBytes        the copy of the image with everything laid.
//
// LayOutFileSystem runs them in that order, with a family's own step (the free areas a loader
// that blanks nothing leaves to the writer, say) before CheckRegions. A family's writer adds its
// own quirks around it (the Pioneer length offer and fonts, for instance), then has the laid
// image read back (ConfirmReadBack) before it writes it.

// A half-open range [Begin, End) of image offsets.
struct ImageSpan {
  int64_t Begin = 0;
  int64_t End = 0;
  bool Empty() const { return End <= Begin; }
  bool Overlaps(const ImageSpan& o) const {
    return !Empty() && !o.Empty() && Begin < o.End && o.Begin < End;
  }
};

// The bounds an image is laid out with: those of the loaded image, or those a writer's quirk
// changed for this save (the Pioneer offer to cut the file).
struct LayoutGeometry {
  uint32_t FileSize = 0;
  uint32_t Section2Start = 0;
  uint32_t Section2End = 0;
  // Where the first section's data must end: the root table, unless a family's sections end
  // elsewhere. Layouts whose tables follow the data: the last offset the first section's data and
  // tables may end at (the family's rule, never past the end the open found).
  uint32_t Section1End = 0;
};
LayoutGeometry LoadedGeometry(const TFirmware& fw);

// Where one directory of the tree goes.
struct DirectoryPlan {
  const TTreeNode* Node = nullptr;
  int64_t RawSize = 0;  // its files' stored bytes
  int64_t Files = 0;
  int64_t DataPos = 0;
  int64_t TablePos = 0;
  bool InSection2 = false;
  bool MarkerAfter = false;
};

// What the loaded image still tells about its file tables: the loader blanks the tables but keeps
// the root table and the table of file-table addresses, so where each table lay and whether a
// "NqNq" marker followed it can be read from them. A marker stands where a table ends 4 bytes
// before the next one (or before the address table), or where its bytes survived the blanking.
struct LoadedTables {
  std::vector<bool> MarkerAfter;
  // End of the tables (with their markers) that lay in the second section; 0 when none did.
  int64_t Section2TablesEnd = 0;
};
LoadedTables ReadLoadedTables(const TFirmware& fw, const FileSystemFamily& family);

// The work of one layout: what the steps read, and what they plan.
struct LayoutJob {
  LayoutJob(const TFirmware& fw, const FileSystemFamily& family, const LayoutGeometry& geometry);

  const TFirmware& Fw;
  const FileSystemFamily& Family;
  const LayoutGeometry Geometry;
  const MessageTable& Messages;
  // The tree's root (null for an empty tree) and one plan per directory, in tree order.
  const TTreeNode* Root = nullptr;
  std::vector<DirectoryPlan> Dirs;
  LoadedTables Loaded;
  // The directory records and the file counts of the root table.
  int64_t RecordsAt = 0;
  int64_t CountsAt = 0;
  // Words of the address table the layout writes over: those of the directories laid and those
  // the loaded image used.
  int64_t AddrEntries = 0;

  // PlanData: the first directory laid in the second section (Dirs.size() when none), and where
  // the data of each section end.
  size_t MoveAt = 0;
  int64_t Section1DataEnd = 0;
  int64_t Section2DataEnd = 0;

  // The regions the layout writes (each must lie inside the file and apart from the others), the
  // areas it treats as file system (the only ones the next open may blank), the byte fills laid
  // first, and where the "NqNq" markers go.
  struct Fill {
    ImageSpan Span;
    uint8_t Byte = 0xFF;
    // Bytes that already are fill (0x00 or 0xFF) keep their value; only the others get Byte.
    bool KeepFiller = false;
  };
  std::vector<ImageSpan> Laid;
  std::vector<ImageSpan> Areas;
  std::vector<Fill> Fills;
  std::vector<int64_t> Markers;

  bool MarkerWanted(size_t i) const;
  // The refusal of a layout that does not fit its sections, as the family words it.
  std::string OverflowRefusal() const;
  // A number of the family's byte order at an image offset of the laid copy.
  void PutNumber(uint8_t* at, uint32_t value) const;
};

using Refusal = std::optional<std::string>;

Refusal CheckTableRoom(LayoutJob& job);
Refusal CheckNames(LayoutJob& job);
Refusal PlanData(LayoutJob& job);
Refusal PlanTables(LayoutJob& job);
Refusal CheckRegions(const LayoutJob& job);

// The image laid out in memory, or why it cannot be.
struct LaidImage {
  std::vector<uint8_t> Bytes;
  // The message to show when the layout is refused; empty when Bytes holds the image.
  std::string Refusal;
  // What the laid image must read back as.
  ExpectedLayout Expected;
  // Where each file's bytes were laid: for naming a file when the image does not read back.
  struct PlacedFile {
    const TTreeNode* Node;
    uint32_t Offset;
  };
  std::vector<PlacedFile> Files;
  // The areas [from, to) that the layout treats as file system.
  std::vector<std::pair<uint32_t, uint32_t>> Areas;
};

LaidImage LayBytes(const LayoutJob& job);

// Lays the firmware's tree into a copy of its image with the steps above. Nothing of fw changes.
// A family's own step (`familyStep`, when given) runs after PlanTables and before CheckRegions:
// it may add fills or refuse.
LaidImage LayOutFileSystem(const TFirmware& fw, const FileSystemFamily& family,
                           const LayoutGeometry& geometry,
                           Refusal (*familyStep)(LayoutJob&) = nullptr);

// Reads the laid image back with the type's loader and makes sure it gives the tree and the
// layout laid, and that the next open blanks nothing outside the file system. Otherwise shows the
// refusal (naming a file that holds the root table's name where the open would find it) and
// returns false. Where the file is not the image itself, `file` is what will be written: it is
// read back and its image compared with the laid one.
bool ConfirmReadBack(const TFirmware& fw, const FileSystemFamily& family, const LaidImage& laid,
                     const std::vector<uint8_t>* file = nullptr);

// The refusals the steps share, as the receivers' message table words them.
// "¡ Los archivos del firmware son más grandes que el espacio disponible ! ..." with the end of the
// second section.
std::string SpaceRefusal(const MessageTable& messages, uint32_t section2End);
// "Hay demasiados archivos dentro del firmware." CR LF "Borra algún archivo ...".
std::string TooManyFilesRefusal(const MessageTable& messages);

}  // namespace tessera
