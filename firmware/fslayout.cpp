#include "firmware/fslayout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/nodes.h"
#include "platform/bytes.h"

namespace tessera {

namespace {

constexpr int64_t kEntry = kFileEntrySize;
constexpr int64_t kMarker = kTableMarkerSize;

constexpr int kMsgTooManyFiles = 223;    // "Hay demasiados archivos dentro del firmware."
constexpr int kMsgDeleteSomeFile = 224;  // "Borra alg\xFAn archivo para poder guardar los cambios."
constexpr int kMsgTooManyDirs = 281;     // "\xA1 No se pueden insertar tantos directorios ... !"
constexpr int kMsgFilesTooLarge = 347;  // "\xA1 Los archivos del firmware son m\xE1s grandes ... !"
constexpr int kMsgDeleteSome = 348;
constexpr int kMsgLeftovers = 349;  // "... en la posici\xF3n 0x"
constexpr int kMsgOtherPrograms = 350;

const std::string kCrLf = "\r\n";

// Rounds up to the family's data alignment.
int64_t AlignData(const FileSystemFamily& family, int64_t v) {
  const int64_t a = std::max<int64_t>(1, family.DataAlign);
  return (v + a - 1) & ~(a - 1);
}

std::string Hex6(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(v));
  return buf;
}

uint32_t NumberAt(const ByteView& image, uint64_t at, ByteOrder order) {
  return order == ByteOrder::Little ? image.LE(at, 4) : image.BE(at, 4);
}

// A name as the family's records store it: cut to its length and zero-filled.
std::vector<uint8_t> NameBytes(const std::string& name, int length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(length, 4)));
  StrToBytes(bytes.data(), name, length);
  return bytes;
}

// The fonts read from this image by its type's reader: only they tell what they take of it.
const TMHWFont* ImageFonts(const TFirmware& fw) {
  const TMHWFont* fonts = fw.App().CurrentFonts.get();
  if (fonts == nullptr || fonts->Count <= 0 || fonts->SourceType != fw.FirmwareType ||
      (fonts->Origin != FontOrigin::LittleEndianImage &&
       fonts->Origin != FontOrigin::BigEndianImage)) {
    return nullptr;
  }
  return fonts;
}

// Markers in the file tables of the first section. The open finds the address table by walking
// those tables from their start in steps of one entry, stepping over a marker after an entry,
// and over room left free (0xFF, like a name) one entry size at a time; so the entries, the
// markers and the free room must end exactly at the address table. The markers of the loaded
// image stay after the same directories; where the entries have changed, the fewest markers are
// dropped from the last of those directories or added after other ones, and the free room is
// filled with free entries, some of them followed by a marker, so that the walk lands on the
// address table.
struct MarkerChoice {
  std::vector<size_t> After;  // the directories whose tables a marker follows
  int64_t FillMarkers = 0;    // markers in the free room, each after one free entry
};

// `wanted`: the directories the loaded image had a marker after; `others`: the other directories
// of the first section with at least one entry, which may take one.
std::optional<MarkerChoice> ChooseMarkers(int64_t room, int64_t entries,
                                          const std::vector<size_t>& wanted,
                                          const std::vector<size_t>& others) {
  const auto preferred = static_cast<int64_t>(wanted.size());
  const auto most = preferred + static_cast<int64_t>(others.size());
  for (int64_t delta : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
    const int64_t markers = preferred + delta;
    if (markers < 0 || markers > most) continue;
    const int64_t gap = room - kEntry * entries - kMarker * markers;
    if (gap < 0 || gap % kMarker != 0) continue;
    const int64_t fill = (gap / kMarker) % 5;
    const int64_t freeEntries = (gap - kMarker * fill) / kEntry;
    if (freeEntries < fill) continue;
    MarkerChoice choice;
    choice.After.assign(wanted.begin(), wanted.begin() + std::min(markers, preferred));
    if (markers > preferred) {
      choice.After.insert(choice.After.end(), others.begin(),
                          others.begin() + (markers - preferred));
    }
    choice.FillMarkers = fill;
    return choice;
  }
  return std::nullopt;
}

// Whether the family's rule moves directory d, starting at dataPos, to the second section, with
// `entries` entries and `markers` markers laid in the first section before it.
bool MovesToSection2(const LayoutJob& job, const DirectoryPlan& d, int64_t dataPos, int64_t entries,
                     int64_t markers) {
  const TFirmware& fw = job.Fw;
  const int64_t dataRoom = int64_t{job.Geometry.Section1End} - dataPos;
  switch (job.Family.Move) {
    case SectionMove::WhenFull:
      return int64_t{fw.FirstFileTable} + kEntry * (entries + d.Files) + kMarker * markers >
                 fw.AddrTable ||
             AlignData(job.Family, d.RawSize) > dataRoom;
    case SectionMove::AboveFloor:
      return dataPos > job.Family.MoveFloor && AlignData(job.Family, d.RawSize) > dataRoom;
    case SectionMove::Never:
      return false;
    case SectionMove::WhenSection1Full:
      // A file that ends at the end of the file would not be read back.
      return dataPos > job.Geometry.Section2Start && (AlignData(job.Family, d.RawSize) > dataRoom ||
                                                      dataPos + d.RawSize >= job.Geometry.FileSize);
  }
  return false;
}

// The file names the walk over the first section's tables must step over; after another entry, a
// name that begins with the marker would be stepped over as one.
Refusal CheckWalkedNames(const LayoutJob& job) {
  int64_t entry = 0;
  for (size_t i = 0; i < job.MoveAt; ++i) {
    const TTreeNode* dir = job.Dirs[i].Node;
    for (int j = 0; j < dir->Count(); ++j, ++entry) {
      const std::vector<uint8_t> name = NameBytes(dir->Child(j)->Text(), kEntryNameLength);
      // The walk that steps over single 0xFF bytes takes a marker anywhere, and a name that
      // begins with 0xFF for free room.
      const bool ff = job.Family.WalkStepsOverFF;
      const bool looksLikeMarker =
          (entry > 0 || ff) && std::memcmp(name.data(), kTableMarker, kTableMarkerSize) == 0;
      const bool stepped = ff ? std::all_of(name.begin(), name.begin() + 4, IsSlotNameChar)
                              : WalkStepsOverEntry(name.data());
      if (!stepped || looksLikeMarker) {
        return "\xA1 El nombre del archivo " + QuotedPath(dir->Child(j)) +
               " no se reconocer\xED"
               "a en la tabla de archivos al abrir el firmware !" +
               kCrLf +
               "Sus cuatro primeros caracteres deben ser letras, cifras o los signos "
               "+ . _ y no pueden ser NqNq.";
      }
    }
  }
  return std::nullopt;
}

// The tables of all directories in one run: from the first file table, or behind the data that
// moved to the second section.
Refusal PlanTablesTogether(LayoutJob& job) {
  const int64_t s2 = job.Geometry.Section2Start;
  const bool moved = job.MoveAt < job.Dirs.size();
  int64_t pos = moved ? job.Section2DataEnd : int64_t{job.Fw.FirstFileTable};
  const int64_t begin = pos;
  for (DirectoryPlan& d : job.Dirs) {
    d.TablePos = pos;
    pos += kEntry * d.Files;
  }
  if (pos > job.Geometry.Section2End) return TooManyFilesRefusal(job.Messages);
  job.Laid.push_back({begin, pos});
  if (moved) job.Laid.push_back({s2, job.Section2DataEnd});
  job.Areas.push_back({begin, pos});
  if (s2 != 0) job.Areas.push_back({s2, job.Geometry.Section2End});
  // The first section's room behind its last data is free again.
  if (moved) job.Fills.push_back({{job.Section1DataEnd, job.Geometry.Section1End}, 0xFF});
  return std::nullopt;
}

// The tables of all directories together from the first file table, and the second section's
// data behind them, within the section.
Refusal PlanTablesAheadOfSection2(LayoutJob& job) {
  const int64_t first = job.Fw.FirstFileTable;
  int64_t pos = first;
  for (DirectoryPlan& d : job.Dirs) {
    d.TablePos = pos;
    pos += kEntry * d.Files;
  }
  const int64_t s2 = job.Geometry.Section2Start;
  if (pos > s2) return job.OverflowRefusal();
  job.Laid.push_back({first, pos});
  job.Areas.push_back({first, pos});
  if (job.MoveAt < job.Dirs.size()) {
    if (job.Section2DataEnd > job.Geometry.Section2End) return job.OverflowRefusal();
    job.Laid.push_back({s2, job.Section2DataEnd});
  }
  job.Areas.push_back({s2, job.Geometry.Section2End});
  return std::nullopt;
}

// The second section of a walked layout: the data of the directories that moved, then their
// tables. Where the loaded tables ran past the section's end (a marker the end's scan does not
// step over), that room was theirs and stays usable.
Refusal PlanSection2Tables(LayoutJob& job) {
  const int64_t size = job.Geometry.FileSize;
  const int64_t s2 = job.Geometry.Section2Start;
  const int64_t loadedEnd = job.Loaded.Section2TablesEnd;
  int64_t pos = job.Section2DataEnd;
  if (job.MoveAt < job.Dirs.size()) {
    for (size_t i = job.MoveAt; i < job.Dirs.size(); ++i) {
      DirectoryPlan& d = job.Dirs[i];
      d.TablePos = pos;
      d.MarkerAfter = job.MarkerWanted(i);
      pos += kEntry * d.Files + (d.MarkerAfter ? kMarker : 0);
    }
    const int64_t end2 = std::min(size, std::max<int64_t>(job.Geometry.Section2End, loadedEnd));
    if (pos > end2) return SpaceRefusal(job.Messages, job.Geometry.Section2End);
    job.Laid.push_back({s2, pos});
    if (loadedEnd > pos) {
      job.Laid.push_back({pos, end2});
      // Room of the loaded tables beyond the new ones: free again.
      job.Fills.push_back({{pos, std::min(size, loadedEnd)}, 0xFF});
    }
  }
  if (s2 != 0) {
    job.Areas.push_back(
        {s2, std::min(size, std::max<int64_t>({job.Geometry.Section2End, loadedEnd, pos}))});
  }
  return std::nullopt;
}

// The walked tables: those of the first section from the first file table up to the address
// table, with their markers and the free room filled so that the walk lands there, then those of
// the second section.
Refusal PlanWalkedTables(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t first = fw.FirstFileTable;
  const int64_t addrTable = fw.AddrTable;
  std::vector<size_t> wanted;
  std::vector<size_t> others;
  int64_t entries1 = 0;
  for (size_t i = 0; i < job.MoveAt; ++i) {
    entries1 += job.Dirs[i].Files;
    if (job.MarkerWanted(i)) {
      wanted.push_back(i);
    } else if (job.Dirs[i].Files > 0) {
      others.push_back(i);
    }
  }
  // A walk that steps over single 0xFF bytes lands on the address table over free room of any
  // length: the markers stay where they were, and none is added.
  const std::optional<MarkerChoice> choice =
      job.Family.WalkStepsOverFF
          ? (addrTable - first >= kEntry * entries1 + kMarker * static_cast<int64_t>(wanted.size())
                 ? std::optional<MarkerChoice>(MarkerChoice{wanted, 0})
                 : std::nullopt)
          : ChooseMarkers(addrTable - first, entries1, wanted, others);
  if (!choice) {
    return "\xA1 Las tablas de archivos ya no terminar\xED"
           "an en la tabla de direcciones (" +
           HexOffset(static_cast<uint32_t>(addrTable)) + ") !" + kCrLf +
           job.Messages[kMsgDeleteSomeFile];
  }
  int64_t pos = first;
  for (size_t i = 0; i < job.MoveAt; ++i) {
    DirectoryPlan& d = job.Dirs[i];
    d.TablePos = pos;
    d.MarkerAfter = std::find(choice->After.begin(), choice->After.end(), i) != choice->After.end();
    pos += kEntry * d.Files + (d.MarkerAfter ? kMarker : 0);
  }
  // The free room: free entries, the first ones each followed by a marker.
  job.Fills.push_back({{pos, addrTable}, 0xFF});
  for (int64_t m = 0; m < choice->FillMarkers; ++m) {
    job.Markers.push_back(pos + (kEntry + kMarker) * m + kEntry);
  }
  job.Areas.push_back({first, addrTable});
  job.Laid.push_back({first, addrTable});
  if (Refusal r = PlanSection2Tables(job)) return r;
  for (const DirectoryPlan& d : job.Dirs) {
    if (d.MarkerAfter) job.Markers.push_back(d.TablePos + kEntry * d.Files);
  }
  return CheckWalkedNames(job);
}

// Layouts whose tables follow the data: the leading directories whose data and entries end at or
// before the geometry's end of the first section go there, the first that does not and all after
// it into the second section, whose data and tables must end at or before its end. A family of
// one section keeps its tables at the first file table, the data in front of them.
Refusal PlanDataAfterData(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const LayoutGeometry& g = job.Geometry;
  const bool fixedTables = job.Family.TablesAtFirstFileTable;
  const int64_t s1 = fw.Section1Start;
  const int64_t s2 = g.Section2Start;
  const int64_t first = fw.FirstFileTable;
  int64_t data1 = 0, files1 = 0, data2 = 0, files2 = 0;
  job.MoveAt = job.Dirs.size();
  for (size_t i = 0; i < job.Dirs.size(); ++i) {
    DirectoryPlan& d = job.Dirs[i];
    const int64_t a = AlignData(job.Family, d.RawSize);
    if (job.MoveAt == job.Dirs.size()) {
      const bool fits =
          fixedTables ? s1 + data1 + a <= first &&
                            first + kEntry * (files1 + d.Files) <= int64_t{g.Section1End}
                      : s1 + data1 + a + kEntry * (files1 + d.Files) <= int64_t{g.Section1End};
      if (fits) {
        d.DataPos = s1 + data1;
        data1 += a;
        files1 += d.Files;
        continue;
      }
      if (s2 == 0 || g.Section2End <= s2) return TooManyFilesRefusal(job.Messages);
      job.MoveAt = i;
    }
    d.InSection2 = true;
    d.DataPos = s2 + data2;
    data2 += a;
    files2 += d.Files;
  }
  const bool moved = job.MoveAt < job.Dirs.size();
  if (moved && s2 + data2 + kEntry * files2 > int64_t{g.Section2End}) {
    return TooManyFilesRefusal(job.Messages);
  }
  job.Section1DataEnd = s1 + data1;
  job.Section2DataEnd = s2 + data2;
  job.Laid.push_back({fw.RootTable, job.CountsAt + 4 * int64_t{fw.DirSlots}});
  job.Laid.push_back({fw.AddrTable, int64_t{fw.AddrTable} + 4 * job.AddrEntries});
  return std::nullopt;
}

Refusal PlanTablesAfterData(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t size = job.Geometry.FileSize;
  const int64_t s1 = fw.Section1Start;
  const int64_t s2 = job.Geometry.Section2Start;
  int64_t pos =
      job.Family.TablesAtFirstFileTable ? int64_t{fw.FirstFileTable} : job.Section1DataEnd;
  const int64_t tables1 = pos;
  for (size_t i = 0; i < job.MoveAt; ++i) {
    job.Dirs[i].TablePos = pos;
    pos += kEntry * job.Dirs[i].Files;
  }
  job.Laid.push_back({s1, job.Section1DataEnd});
  job.Laid.push_back({tables1, pos});
  if (job.MoveAt < job.Dirs.size()) {
    int64_t pos2 = job.Section2DataEnd;
    for (size_t i = job.MoveAt; i < job.Dirs.size(); ++i) {
      job.Dirs[i].TablePos = pos2;
      pos2 += kEntry * job.Dirs[i].Files;
    }
    job.Laid.push_back({s2, pos2});
  }
  // What the open took for the sections is free again; it is also all the next open may blank.
  const ImageSpan area1{s1, std::min<int64_t>(size, fw.Section1End)};
  job.Fills.push_back({area1, 0xFF});
  job.Areas.push_back(area1);
  if (s2 != 0) {
    const ImageSpan area2{s2, std::min<int64_t>(size, job.Geometry.Section2End)};
    job.Fills.push_back({area2, 0xFF});
    job.Areas.push_back(area2);
  }
  return std::nullopt;
}

}  // namespace

LayoutGeometry LoadedGeometry(const TFirmware& fw) {
  // Where the first section's data must end: the end the open found for the families that find
  // one, the root table for the others.
  return {fw.ImageBytes(), fw.Section2Start, fw.Section2End,
          fw.Section1End != 0 ? fw.Section1End : fw.RootTable};
}

std::string SpaceRefusal(const MessageTable& m, uint32_t section2End) {
  return m[kMsgFilesTooLarge] + kCrLf + kCrLf + m[kMsgDeleteSome] + kCrLf + m[kMsgLeftovers] +
         Hex6(section2End) + kCrLf + m[kMsgOtherPrograms];
}

std::string TooManyFilesRefusal(const MessageTable& m) {
  return m[kMsgTooManyFiles] + kCrLf + m[kMsgDeleteSomeFile];
}

LoadedTables ReadLoadedTables(const TFirmware& fw, const FileSystemFamily& family) {
  LoadedTables t;
  const ByteView image(fw.Image.data(), std::min<size_t>(fw.Image.size(), fw.ImageBytes()));
  const uint64_t n = fw.DirCount;
  const uint64_t counts = FileCountsOffset(fw, family);
  const uint32_t tableBase = TableAddressBase(fw, family);
  if (!image.Has(counts, 4 * n) || !image.Has(fw.AddrTable, 4 * n)) return t;
  std::vector<int64_t> at(n), end(n);
  for (uint64_t i = 0; i < n; ++i) {
    at[i] = static_cast<uint32_t>(NumberAt(image, fw.AddrTable + 4 * i, family.Order) - tableBase);
    end[i] = at[i] + kEntry * NumberAt(image, counts + 4 * i, family.Order);
  }
  t.MarkerAfter.assign(n, false);
  for (uint64_t i = 0; i < n; ++i) {
    if (end[i] == at[i]) continue;  // a marker only ever follows an entry
    const bool beforeNext = i + 1 < n && at[i + 1] == end[i] + kMarker;
    const bool beforeAddrTable = end[i] + kMarker == fw.AddrTable;
    const bool kept = IsTableMarker(image, static_cast<uint64_t>(end[i]));
    t.MarkerAfter[i] = beforeNext || beforeAddrTable || kept;
    // Only a table inside the second section (its marker may stand just past the end the open
    // found) tells room of the section; a table stored elsewhere above it lies among other bytes,
    // which stay as they are.
    const int64_t tableEnd = end[i] + (t.MarkerAfter[i] ? kMarker : 0);
    if (fw.Section2Start != 0 && at[i] >= fw.Section2Start &&
        tableEnd <= int64_t{fw.Section2End} + kMarker) {
      t.Section2TablesEnd = std::max(t.Section2TablesEnd, tableEnd);
    }
  }
  return t;
}

LayoutJob::LayoutJob(const TFirmware& f, const FileSystemFamily& family, const LayoutGeometry& g)
    : Fw(f),
      Family(family),
      Geometry(g),
      Messages(f.App().Messages),
      Root(f.Tree != nullptr ? f.Tree->GetFirstNode() : nullptr),
      Loaded(ReadLoadedTables(f, family)) {
  RecordsAt = int64_t{f.RootTable} + f.DirRecordOffset;
  CountsAt = static_cast<int64_t>(FileCountsOffset(f, family));
  if (Root == nullptr) return;
  Dirs.resize(static_cast<size_t>(Root->Count()));
  for (int i = 0; i < Root->Count(); ++i) {
    DirectoryPlan& d = Dirs[static_cast<size_t>(i)];
    d.Node = Root->Child(i);
    d.Files = d.Node->Count();
    for (int j = 0; j < d.Node->Count(); ++j) d.RawSize += d.Node->Child(j)->Data().Size;
  }
  AddrEntries = std::max<int64_t>(static_cast<int64_t>(Dirs.size()), f.DirCount);
  MoveAt = Dirs.size();
}

std::string LayoutJob::OverflowRefusal() const {
  return Family.Overflow == OverflowMessage::TooManyFiles
             ? TooManyFilesRefusal(Messages)
             : SpaceRefusal(Messages, Geometry.Section2End);
}

bool LayoutJob::MarkerWanted(size_t i) const {
  return Family.KeepsMarkers && i < Loaded.MarkerAfter.size() && Loaded.MarkerAfter[i] &&
         Dirs[i].Files > 0;
}

void LayoutJob::PutNumber(uint8_t* at, uint32_t value) const {
  if (Family.Order == ByteOrder::Little) {
    WriteLE(at, value, 4);
  } else {
    WriteBE(at, value, 4);
  }
}

Refusal CheckTableRoom(LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t size = job.Geometry.FileSize;
  // Every directory needs a slot, and its record must end before the file counts.
  const int64_t n = static_cast<int64_t>(job.Dirs.size());
  if (n > fw.DirSlots || job.RecordsAt + int64_t{job.Family.RecordSize} * n > job.CountsAt) {
    return job.Messages[kMsgTooManyDirs];
  }
  if (job.CountsAt + 4 * int64_t{fw.DirSlots} > size ||
      int64_t{fw.AddrTable} + 4 * job.AddrEntries > size ||
      (job.Family.Tables != TablePlacement::AfterData &&
       fw.Section1Start > job.Geometry.Section1End)) {
    return "\xA1 El firmware no se puede guardar con " + std::to_string(size) +
           " bytes: su tabla de directorios quedar\xED"
           "a fuera !";
  }
  // Directories beyond those loaded add entries to the table of file-table addresses; the bytes
  // they take must be free.
  for (int64_t i = fw.DirCount; i < static_cast<int64_t>(job.Dirs.size()); ++i) {
    const uint8_t* p = fw.Image.data() + fw.AddrTable + 4 * i;
    if (!std::all_of(p, p + 4, [](uint8_t b) { return b == 0x00 || b == 0xFF; })) {
      return "\xA1 No caben m\xE1s directorios: la tabla de direcciones crecer\xED"
             "a sobre otros datos del firmware en " +
             HexOffset(static_cast<uint32_t>(fw.AddrTable + 4 * i)) + " !";
    }
  }
  return std::nullopt;
}

namespace {

// Directory 0's number of files would be misread by the next open.
std::string FirstCountRefusal(const DirectoryPlan& first) {
  return "\xA1 El directorio " + QuotedPath(first.Node) + " no puede tener " +
         std::to_string(first.Files) + " archivos !" + kCrLf +
         "Con ese n\xFAmero la tabla de directorios se leer\xED"
         "a mal al abrir el firmware: a\xF1"
         "ade o borra alg\xFAn archivo en \xE9l.";
}

bool IsFillerWord(const uint8_t* b) {
  return std::all_of(b, b + 4, [](uint8_t c) { return c == 0x00 || c == 0xFF; });
}

// Behind a marker, the open finds the file counts and the first file table by stepping over fill
// words: directory 0's count and the first file's name must not read as fill.
Refusal CheckNamesBehindMarker(const LayoutJob& job) {
  const DirectoryPlan& first = job.Dirs[0];
  uint8_t count[4];
  job.PutNumber(count, static_cast<uint32_t>(first.Files));
  if (IsFillerWord(count)) {
    return FirstCountRefusal(first);
  }
  // A count of 0 reads as fill, so directory 0 has a first file here.
  const TTreeNode* file = first.Node->GetFirstChild();
  const std::vector<uint8_t> name = NameBytes(file->Text(), kEntryNameLength);
  if (IsFillerWord(name.data())) {
    return "\xA1 El nombre del archivo " + QuotedPath(file) +
           " no se reconocer\xED"
           "a en la tabla de archivos al abrir el firmware !" +
           kCrLf + "El primer archivo debe tener un nombre.";
  }
  return std::nullopt;
}

}  // namespace

Refusal CheckNames(LayoutJob& job) {
  if (job.Dirs.empty()) return std::nullopt;
  if (job.Family.Root == RootTableRule::BehindMarker) return CheckNamesBehindMarker(job);
  const DirectoryPlan& first = job.Dirs[0];
  // The open counts the directory records until one does not look like a record; the word after
  // the last slot is directory 0's file count, which must not look like one.
  uint8_t count[4];
  job.PutNumber(count, static_cast<uint32_t>(first.Files));
  if (CountsAsDirSlot(count)) {
    return FirstCountRefusal(first);
  }
  for (const DirectoryPlan& d : job.Dirs) {
    if (!CountsAsDirSlot(NameBytes(d.Node->Text(), job.Family.NameLength).data())) {
      return "\xA1 El nombre del directorio " + QuotedPath(d.Node) +
             " no se reconocer\xED"
             "a al abrir el firmware !" +
             kCrLf +
             "Debe tener una letra, una cifra o uno de los signos + . _ entre sus cuatro "
             "primeros caracteres.";
    }
  }
  const TFirmware& fw = job.Fw;
  const std::string key = RootSearchKey(job.Family, fw.Receiver()->SearchStart,
                                        ByteView(fw.Image.data(), fw.Image.size()));
  // The open found this name followed by a zero byte; a name of full length has none of its own,
  // and the zero is then the first byte of directory 0's data address, which the layout keeps.
  if (StoredName(first.Node->Text(), job.Family.NameLength) != key) {
    return "\xA1 El primer directorio debe llamarse " + QuotedText(key) + " !" + kCrLf +
           "Por ese nombre se encuentra la tabla de directorios al abrir el firmware.";
  }
  return std::nullopt;
}

Refusal PlanData(LayoutJob& job) {
  if (job.Family.Tables == TablePlacement::AfterData) return PlanDataAfterData(job);
  const TFirmware& fw = job.Fw;
  const int64_t s1 = fw.Section1Start;
  const int64_t rootTable = fw.RootTable;
  const int64_t section1End = job.Geometry.Section1End;
  const int64_t s2 = job.Geometry.Section2Start;
  const int64_t n = static_cast<int64_t>(job.Dirs.size());
  // Directory after directory from the first section's start, each rounded up to 4 bytes; from
  // the first directory that no longer fits, the rest go to the second section.
  int64_t dataPos = s1;
  int64_t entries1 = 0;
  int64_t markers1 = 0;
  job.MoveAt = job.Dirs.size();
  job.Section1DataEnd = s1;
  for (size_t i = 0; i < job.Dirs.size(); ++i) {
    DirectoryPlan& d = job.Dirs[i];
    if (job.MoveAt == job.Dirs.size() && MovesToSection2(job, d, dataPos, entries1, markers1)) {
      if (i == 0) {
        return "\xA1 El directorio " + QuotedPath(d.Node) +
               " no cabe en la primera secci\xF3n del firmware !" + kCrLf +
               job.Messages[kMsgDeleteSomeFile];
      }
      if (s2 == 0 || job.Geometry.Section2End <= s2) return job.OverflowRefusal();
      job.MoveAt = i;
      job.Section1DataEnd = dataPos;
      dataPos = s2;
    }
    d.InSection2 = i >= job.MoveAt;
    if (!d.InSection2 && dataPos + d.RawSize > section1End) return job.OverflowRefusal();
    d.DataPos = dataPos;
    dataPos = AlignData(job.Family, dataPos + d.RawSize);
    if (!d.InSection2) {
      entries1 += d.Files;
      if (job.MarkerWanted(i)) ++markers1;
    }
  }
  const bool moved = static_cast<int64_t>(job.MoveAt) < n;
  if (!moved) job.Section1DataEnd = dataPos;
  job.Section2DataEnd = moved ? dataPos : s2;
  job.Laid.push_back({s1, job.Section1DataEnd});
  // The count and the records, then the file counts: one region where the counts follow the
  // records' slots.
  const int64_t recordsEnd = job.RecordsAt + int64_t{job.Family.RecordSize} * fw.DirSlots;
  if (recordsEnd == job.CountsAt) {
    job.Laid.push_back({rootTable, job.CountsAt + 4 * int64_t{fw.DirSlots}});
  } else {
    job.Laid.push_back({rootTable, job.RecordsAt + int64_t{job.Family.RecordSize} * n});
    job.Laid.push_back({job.CountsAt, job.CountsAt + 4 * int64_t{fw.DirSlots}});
  }
  job.Laid.push_back({fw.AddrTable, int64_t{fw.AddrTable} + 4 * job.AddrEntries});
  job.Areas.push_back({s1, section1End});
  return std::nullopt;
}

Refusal PlanTables(LayoutJob& job) {
  switch (job.Family.Tables) {
    case TablePlacement::WalkedAfterCounts:
      return PlanWalkedTables(job);
    case TablePlacement::Together:
    case TablePlacement::TogetherAfterCounts:
      return PlanTablesTogether(job);
    case TablePlacement::AheadOfSection2:
      return PlanTablesAheadOfSection2(job);
    case TablePlacement::AfterData:
      return PlanTablesAfterData(job);
  }
  return std::nullopt;
}

Refusal CheckRegions(const LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t size = job.Geometry.FileSize;
  const std::vector<ImageSpan>& laid = job.Laid;
  for (size_t a = 0; a < laid.size(); ++a) {
    if (laid[a].End > size) return SpaceRefusal(job.Messages, job.Geometry.Section2End);
    for (size_t b = a + 1; b < laid.size(); ++b) {
      if (laid[a].Overlaps(laid[b])) {
        return "\xA1 Los datos y las tablas del firmware se solapar\xED"
               "an en " +
               HexOffset(static_cast<uint32_t>(std::max(laid[a].Begin, laid[b].Begin))) + " !";
      }
    }
  }
  // What the layout keeps: the CRC table, the name at the image's start by which the root table
  // is found, and the fonts read from this image.
  std::vector<std::pair<ImageSpan, std::string>> kept;
  if (fw.CrcTableOffset != 0) {
    const ImageSpan crc{fw.CrcTableOffset, fw.CrcTableOffset + 4 * int64_t{fw.CrcBlockCount}};
    if (crc.End > size) return "\xA1 El firmware es demasiado corto para su tabla de CRC !";
    kept.push_back({crc, "la tabla de CRC"});
  }
  if (FoundByFirstName(job.Family, fw.Receiver()->SearchStart)) {
    const std::string key = RootSearchKey(job.Family, 0, ByteView(fw.Image.data(), fw.FileSize));
    kept.push_back({{0, static_cast<int64_t>(key.size())}, "el nombre del principio del firmware"});
  }
  if (const TMHWFont* fonts = ImageFonts(fw)) {
    for (const auto& [from, to] : fonts->ImageAreas()) {
      kept.push_back({{static_cast<int64_t>(from), static_cast<int64_t>(to)}, "las fuentes"});
    }
  }
  for (const auto& [span, what] : kept) {
    for (const ImageSpan& r : laid) {
      if (r.Overlaps(span)) {
        return "\xA1 Los archivos ocupar\xED"
               "an " +
               what + " (" + HexOffset(static_cast<uint32_t>(span.Begin)) + ") !";
      }
    }
  }
  return std::nullopt;
}

LaidImage LayBytes(const LayoutJob& job) {
  const TFirmware& fw = job.Fw;
  const int64_t size = job.Geometry.FileSize;
  LaidImage laid;
  laid.Bytes.assign(fw.Image.begin(), fw.Image.begin() + size);
  uint8_t* out = laid.Bytes.data();
  for (const LayoutJob::Fill& f : job.Fills) {
    // A fill never reaches outside the file, whatever the loaded fields say.
    const int64_t begin = std::max<int64_t>(f.Span.Begin, 0);
    const int64_t end = std::min(f.Span.End, size);
    if (end <= begin) continue;
    if (!f.KeepFiller) {
      std::fill(out + begin, out + end, f.Byte);
      continue;
    }
    for (uint8_t* p = out + begin; p < out + end; ++p) {
      if (*p != 0x00 && *p != 0xFF) *p = f.Byte;
    }
  }
  const uint32_t dataBase = DataAddressBase(fw, job.Family);
  const uint32_t tableBase = TableAddressBase(fw, job.Family);
  const int nameLength = job.Family.NameLength;
  job.PutNumber(out + fw.RootTable, static_cast<uint32_t>(job.Dirs.size()));
  for (size_t i = 0; i < job.Dirs.size(); ++i) {
    const DirectoryPlan& d = job.Dirs[i];
    uint8_t* record = out + job.RecordsAt + int64_t{job.Family.RecordSize} * i;
    StrToBytes(record, d.Node->Text(), nameLength);
    job.PutNumber(record + nameLength, static_cast<uint32_t>(dataBase + d.DataPos));
    job.PutNumber(out + job.CountsAt + 4 * i, static_cast<uint32_t>(d.Files));
    job.PutNumber(out + fw.AddrTable + 4 * i, static_cast<uint32_t>(tableBase + d.TablePos));
    int64_t offset = 0;
    for (int j = 0; j < d.Node->Count(); ++j) {
      const TTreeNode* file = d.Node->Child(j);
      const TNodeData& data = file->Data();
      const size_t stored =
          std::min<size_t>(static_cast<size_t>(std::max(data.Size, 0)), data.Data.size());
      if (stored > 0) std::memcpy(out + d.DataPos + offset, data.Data.data(), stored);
      laid.Files.push_back({file, static_cast<uint32_t>(d.DataPos + offset)});
      uint8_t* entry = out + d.TablePos + kEntry * j;
      StrToBytes(entry, file->Text(), kEntryNameLength);
      job.PutNumber(entry + 12, static_cast<uint32_t>(offset));
      job.PutNumber(entry + 16, static_cast<uint32_t>(data.Size));
      offset += data.Size;
    }
  }
  for (const int64_t at : job.Markers) std::memcpy(out + at, kTableMarker, kTableMarkerSize);

  laid.Expected = {
      static_cast<uint32_t>(size), fw.RootTable, static_cast<uint32_t>(job.Dirs.size()),
      fw.DirSlots, fw.AddrTable,
      job.Dirs.empty() ? fw.FirstFileTable : static_cast<uint32_t>(job.Dirs[0].TablePos),
      // The first directory's data: where the first section begins, unless the whole first
      // section moved on.
      job.Dirs.empty() ? fw.Section1Start : static_cast<uint32_t>(job.Dirs[0].DataPos),
      fw.BaseAddress};
  for (const ImageSpan& a : job.Areas) {
    if (!a.Empty()) {
      laid.Areas.push_back({static_cast<uint32_t>(a.Begin), static_cast<uint32_t>(a.End)});
    }
  }
  return laid;
}

LaidImage LayOutFileSystem(const TFirmware& fw, const FileSystemFamily& family,
                           const LayoutGeometry& geometry, Refusal (*familyStep)(LayoutJob&)) {
  const auto refused = [](std::string text) {
    LaidImage laid;
    laid.Refusal = std::move(text);
    return laid;
  };
  LayoutJob job(fw, family, geometry);
  if (job.Root == nullptr || geometry.FileSize > fw.ImageBytes() ||
      fw.Image.size() < geometry.FileSize || fw.Receiver() == nullptr) {
    return refused("\xA1 El firmware no tiene directorios !");
  }
  for (Refusal (*step)(LayoutJob&) : {CheckTableRoom, CheckNames, PlanData, PlanTables}) {
    if (Refusal r = step(job)) return refused(std::move(*r));
  }
  if (familyStep != nullptr) {
    if (Refusal r = familyStep(job)) return refused(std::move(*r));
  }
  if (Refusal r = CheckRegions(job)) return refused(std::move(*r));
  return LayBytes(job);
}

bool ConfirmReadBack(const TFirmware& fw, const FileSystemFamily& family, const LaidImage& laid,
                     const std::vector<uint8_t>* file) {
  const ReadBackResult check = ReadBack(fw, *fw.Tree, file != nullptr ? *file : laid.Bytes,
                                        laid.Expected, family.NameLength);
  if (!check.Same()) {
    std::string cause = check.Cause;
    if (check.RootTableFound) {
      // The root table's first name stands behind its count: a file that holds it there.
      const int64_t at = int64_t{*check.RootTableFound} + fw.DirRecordOffset;
      const std::string key = RootSearchKey(family, fw.Receiver()->SearchStart,
                                            ByteView(fw.Image.data(), fw.Image.size()));
      for (const auto& placed : laid.Files) {
        if (at >= placed.Offset && at < int64_t{placed.Offset} + placed.Node->Data().Size) {
          cause += kCrLf + "El archivo " + QuotedPath(placed.Node) + " contiene " +
                   QuotedText(key) + ", el nombre por el que se encuentra la tabla de directorios.";
          break;
        }
      }
    }
    return fw.RefuseText(ReadBackRefusal(cause));
  }
  if (const auto outside = FirstChangeOutside(laid.Bytes, check.ReadImage, laid.Areas)) {
    return fw.RefuseText(ReadBackRefusal(BlankedOutsideCause(*outside)));
  }
  return true;
}

}  // namespace tessera
