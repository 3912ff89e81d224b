#include "firmware/pioneer_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "firmware/crc32.h"
#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/nodes.h"
#include "platform/bytes.h"

namespace tessera {

namespace {

constexpr int kNameLength = 12;
constexpr int64_t kEntrySize = 20;
constexpr int64_t kRecordSize = 32;
constexpr int64_t kMarkerSize = 4;
constexpr std::array<uint8_t, 4> kMarker = {'N', 'q', 'N', 'q'};
// The fixed layout moves data to the second section only from a directory that starts above the
// first 64 KB of the image.
constexpr int64_t kFixedMoveFloor = 0xFFFF;

constexpr int kMsgTooManyFiles = 223;    // "Hay demasiados archivos dentro del firmware."
constexpr int kMsgDeleteSomeFile = 224;  // "Borra alg\xFAn archivo para poder guardar los cambios."
constexpr int kMsgTooManyDirs = 281;     // "\xA1 No se pueden insertar tantos directorios ... !"
constexpr int kMsgFilesTooLarge = 347;  // "\xA1 Los archivos del firmware son m\xE1s grandes ... !"
constexpr int kMsgDeleteSome = 348;
constexpr int kMsgLeftovers = 349;  // "... en la posici\xF3n 0x"
constexpr int kMsgOtherPrograms = 350;
constexpr int kMsgLengthShouldBe = 357;
constexpr int kMsgCutNow = 358;
constexpr int kMsgLengthShorter = 359;

const std::string kCrLf = "\r\n";

int64_t Align4(int64_t v) { return (v + 3) & ~int64_t{3}; }

std::string Hex6(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(v));
  return buf;
}

// The characters with which the open recognises directory records and file entries.
bool IsSlotNameChar(uint8_t b) {
  return b == '+' || b == '.' || b == '_' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
         (b >= 'a' && b <= 'z');
}
bool IsEntryNameChar(uint8_t b) { return IsSlotNameChar(b) || b == 0xFF; }

// Whether the open takes a 32-byte record that begins with these bytes for a directory slot: a
// name with a name character among its first four bytes, or a spare slot of 0x00 or 0xFF.
bool CountsAsSlot(const uint8_t* b) {
  const bool zeros = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
  const bool ones = b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF && b[3] == 0xFF;
  const bool named = b[0] != 0 && std::any_of(b, b + 4, IsSlotNameChar);
  return named || zeros || ones;
}

std::array<uint8_t, kNameLength> NameBytes(const std::string& name) {
  std::array<uint8_t, kNameLength> bytes{};
  StrToBytes(bytes.data(), name, kNameLength);
  return bytes;
}

// A half-open range of image offsets.
struct Span {
  int64_t Begin = 0;
  int64_t End = 0;
  bool Empty() const { return End <= Begin; }
  bool Overlaps(const Span& o) const {
    return !Empty() && !o.Empty() && Begin < o.End && o.Begin < End;
  }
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

LoadedTables ReadLoadedTables(const TFirmware& fw) {
  LoadedTables t;
  const ByteView image(fw.Image.data(), std::min<size_t>(fw.Image.size(), fw.FileSize));
  const uint64_t n = fw.DirCount;
  const uint64_t counts = uint64_t{fw.RootTable} + 4 + kRecordSize * uint64_t{fw.DirSlots};
  if (!image.Has(counts, 4 * n) || !image.Has(fw.AddrTable, 4 * n)) return t;
  std::vector<int64_t> at(n), end(n);
  for (uint64_t i = 0; i < n; ++i) {
    at[i] = static_cast<uint32_t>(image.LE(fw.AddrTable + 4 * i, 4) - fw.BaseAddress);
    end[i] = at[i] + kEntrySize * image.LE(counts + 4 * i, 4);
  }
  t.MarkerAfter.assign(n, false);
  for (uint64_t i = 0; i < n; ++i) {
    if (end[i] == at[i]) continue;  // a marker only ever follows an entry
    const bool beforeNext = i + 1 < n && at[i + 1] == end[i] + kMarkerSize;
    const bool beforeAddrTable = end[i] + kMarkerSize == fw.AddrTable;
    const bool kept = image.Has(static_cast<uint64_t>(end[i]), kMarkerSize) &&
                      std::equal(kMarker.begin(), kMarker.end(), image.data() + end[i]);
    t.MarkerAfter[i] = beforeNext || beforeAddrTable || kept;
    // Only a table inside the second section (its marker may stand just past the end the open
    // found) tells room of the section; a table stored elsewhere above it lies among other bytes,
    // which stay as they are.
    const int64_t tableEnd = end[i] + (t.MarkerAfter[i] ? kMarkerSize : 0);
    if (fw.Section2Start != 0 && at[i] >= fw.Section2Start &&
        tableEnd <= int64_t{fw.Section2End} + kMarkerSize) {
      t.Section2TablesEnd = std::max(t.Section2TablesEnd, tableEnd);
    }
  }
  return t;
}

// The fonts read from this image: what they take of it (glyph data, name records, width tables,
// glyph pointers and the font table), which no file may cover. Fonts read from elsewhere say
// nothing about the image.
const TMHWFont* ImageFonts(const TFirmware& fw) {
  const TMHWFont* fonts = fw.App().CurrentFonts.get();
  if (fonts == nullptr || fonts->Count <= 0 || fonts->Origin != FontOrigin::LittleEndianImage ||
      fonts->SourceType != fw.FirmwareType) {
    return nullptr;
  }
  return fonts;
}

std::vector<Span> FontAreas(const TMHWFont& fonts) {
  std::vector<Span> areas;
  const int64_t count = std::min(fonts.Count, kMaxFonts);
  areas.push_back({fonts.PointersOffset, fonts.PointersOffset + 1024 * count});
  areas.push_back({fonts.TableOffset, fonts.TableOffset + 4 + 8 * count});
  for (int i = 0; i < count; ++i) {
    const TFontRecord& f = fonts.Fonts[static_cast<size_t>(i)];
    areas.push_back({f.NameOffset, f.NameOffset + 11});
    areas.push_back({f.WidthsOffset, f.WidthsOffset + kGlyphCount});
    // A font laid anew runs from its first glyph up to its name record.
    if (IsNamedFont(f.Name)) areas.push_back({f.Glyphs[0].DataOffset, f.NameOffset});
    for (const TGlyph& g : f.Glyphs) {
      const int64_t size = std::max(g.ReadSize, GlyphStoredSize(g.Width, f.Height, true));
      areas.push_back({g.DataOffset, g.DataOffset + size});
    }
  }
  return areas;
}

struct DirPlan {
  const TTreeNode* Node = nullptr;
  int64_t RawSize = 0;
  int64_t Files = 0;
  int64_t DataPos = 0;
  int64_t TablePos = 0;
  bool InSection2 = false;
  bool MarkerAfter = false;
};

std::string SpaceMessage(const MessageTable& m, uint32_t section2End) {
  return m[kMsgFilesTooLarge] + kCrLf + kCrLf + m[kMsgDeleteSome] + kCrLf + m[kMsgLeftovers] +
         Hex6(section2End) + kCrLf + m[kMsgOtherPrograms];
}

std::string TooManyFilesMessage(const MessageTable& m) {
  return m[kMsgTooManyFiles] + kCrLf + m[kMsgDeleteSomeFile];
}

PioneerLayout Refused(std::string text) {
  PioneerLayout layout;
  layout.Refusal = std::move(text);
  return layout;
}

// The name by which the open finds the root table: "boot", or for the types that search from the
// start of the image the text at offset 0 (the image begins with its first directory's name).
std::string RootKey(const TFirmware& fw) {
  const ReceiverType* type = fw.Receiver();
  if (type != nullptr && type->LoaderArgs[0] != 0) return "boot";
  const ByteView image(fw.Image.data(), fw.Image.size());
  return image.Str(0, kNameLength);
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
  std::vector<int> After;   // the directories whose tables a marker follows
  int64_t FillMarkers = 0;  // markers in the free room, each after one free entry
};

// `wanted`: the directories the loaded image had a marker after; `others`: the other directories
// of the first section with at least one entry, which may take one.
std::optional<MarkerChoice> ChooseMarkers(int64_t room, int64_t entries,
                                          const std::vector<int>& wanted,
                                          const std::vector<int>& others) {
  const auto preferred = static_cast<int64_t>(wanted.size());
  const auto most = preferred + static_cast<int64_t>(others.size());
  for (int64_t delta : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
    const int64_t markers = preferred + delta;
    if (markers < 0 || markers > most) continue;
    const int64_t gap = room - kEntrySize * entries - kMarkerSize * markers;
    if (gap < 0 || gap % kMarkerSize != 0) continue;
    const int64_t fill = (gap / kMarkerSize) % 5;
    const int64_t freeEntries = (gap - kMarkerSize * fill) / kEntrySize;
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

}  // namespace

uint32_t CountFilesBeyondCapacity(const TFirmware& fw, const TNodeTree& tree) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return 0;
  const int64_t dataRoom = int64_t{fw.RootTable} - fw.Section1Start;
  int64_t data = 0;
  int64_t files = 0;
  for (int i = 0; i < root->Count(); ++i) {
    data += SumSizesAligned(root->Child(i), 3);
    files += root->Child(i)->Count();
    if (data <= dataRoom && int64_t{fw.FirstFileTable} + kEntrySize * files <= fw.AddrTable) {
      continue;
    }
    uint32_t beyond = 0;
    for (int j = i; j < root->Count(); ++j)
      beyond += static_cast<uint32_t>(root->Child(j)->Count());
    return beyond;
  }
  return 0;
}

PioneerLayout LayOutPioneer(const TFirmware& fw, const PioneerGeometry& g, bool fixed) {
  const MessageTable& msgs = fw.App().Messages;
  const TTreeNode* root = fw.Tree != nullptr ? fw.Tree->GetFirstNode() : nullptr;
  if (root == nullptr || g.FileSize > fw.FileSize || fw.Image.size() < g.FileSize) {
    return Refused("\xA1 El firmware no tiene directorios !");
  }
  const int64_t size = g.FileSize;
  const uint32_t base = fw.BaseAddress;
  const int64_t s1 = fw.Section1Start;
  const int64_t rootTable = fw.RootTable;
  const int64_t slots = fw.DirSlots;
  const int64_t first = fw.FirstFileTable;
  const int64_t addrTable = fw.AddrTable;
  const int64_t s2 = g.Section2Start;
  const int64_t s2End = g.Section2End;
  const int64_t counts = rootTable + 4 + kRecordSize * slots;
  const int n = root->Count();
  const int64_t addrEntries = std::max<int64_t>(n, fw.DirCount);

  if (n > slots) return Refused(msgs[kMsgTooManyDirs]);
  if (counts + 4 * slots > size || addrTable + 4 * addrEntries > size || s1 > rootTable) {
    return Refused("\xA1 El firmware no se puede guardar con " + std::to_string(size) +
                   " bytes: su tabla de directorios quedar\xED"
                   "a fuera !");
  }
  // Directories beyond those loaded add entries to the table of file-table addresses; the bytes
  // they take must be free.
  for (int64_t i = fw.DirCount; i < n; ++i) {
    const uint8_t* p = fw.Image.data() + addrTable + 4 * i;
    if (!std::all_of(p, p + 4, [](uint8_t b) { return b == 0x00 || b == 0xFF; })) {
      return Refused(
          "\xA1 No caben m\xE1s directorios: la tabla de direcciones crecer\xED"
          "a sobre otros datos "
          "del firmware en " +
          HexOffset(static_cast<uint32_t>(addrTable + 4 * i)) + " !");
    }
  }

  std::vector<DirPlan> dirs(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    DirPlan& d = dirs[static_cast<size_t>(i)];
    d.Node = root->Child(i);
    d.Files = d.Node->Count();
    for (int j = 0; j < d.Node->Count(); ++j) d.RawSize += d.Node->Child(j)->Data().Size;
  }

  // The open counts the directory records until one does not look like a record; the word after
  // the last slot is directory 0's file count, which must not look like one.
  if (n > 0) {
    uint8_t count[4];
    WriteLE(count, static_cast<uint32_t>(dirs[0].Files), 4);
    if (CountsAsSlot(count)) {
      return Refused("\xA1 El directorio " + QuotedPath(dirs[0].Node) + " no puede tener " +
                     std::to_string(dirs[0].Files) + " archivos !" + kCrLf +
                     "Con ese n\xFAmero la tabla de directorios se leer\xED"
                     "a mal al abrir el "
                     "firmware: a\xF1"
                     "ade o borra alg\xFAn archivo en \xE9l.");
    }
  }
  for (const DirPlan& d : dirs) {
    if (!CountsAsSlot(NameBytes(d.Node->Text()).data())) {
      return Refused("\xA1 El nombre del directorio " + QuotedPath(d.Node) +
                     " no se reconocer\xED"
                     "a al abrir el firmware !" +
                     kCrLf +
                     "Debe tener una letra, una cifra o uno de los signos + . _ entre sus cuatro "
                     "primeros caracteres.");
    }
  }
  const std::string key = RootKey(fw);
  if (n > 0) {
    const std::string stored = StoredName(dirs[0].Node->Text(), kNameLength);
    // A 12-character name has no zero byte of its own: the low byte of the data address after it
    // must be 0 for the name to be found.
    const bool ended = stored.size() < kNameLength || static_cast<uint8_t>(base + s1) == 0;
    if (stored != key || !ended) {
      return Refused("\xA1 El primer directorio debe llamarse " + QuotedText(key) + " !" + kCrLf +
                     "Por ese nombre se encuentra la tabla de directorios al abrir el firmware.");
    }
  }

  // Data: directory after directory from the first section's start, each rounded up to 4 bytes;
  // from the first directory that no longer fits, the rest go to the second section.
  const LoadedTables loaded = ReadLoadedTables(fw);
  auto markerWanted = [&](int i) {
    return !fixed && static_cast<size_t>(i) < loaded.MarkerAfter.size() &&
           loaded.MarkerAfter[static_cast<size_t>(i)] && dirs[static_cast<size_t>(i)].Files > 0;
  };
  int64_t dataPos = s1;
  int64_t entries1 = 0;
  int64_t markers1 = 0;
  int moveAt = n;
  int64_t section1DataEnd = s1;
  for (int i = 0; i < n; ++i) {
    DirPlan& d = dirs[static_cast<size_t>(i)];
    if (moveAt == n) {
      const bool move =
          fixed ? dataPos > kFixedMoveFloor && Align4(d.RawSize) + dataPos > rootTable
                : first + kEntrySize * (entries1 + d.Files) + kMarkerSize * markers1 > addrTable ||
                      Align4(d.RawSize) > rootTable - dataPos;
      if (move) {
        if (i == 0) {
          return Refused("\xA1 El directorio " + QuotedPath(d.Node) +
                         " no cabe en la primera secci\xF3n del firmware !" + kCrLf +
                         msgs[kMsgDeleteSomeFile]);
        }
        if (s2 == 0 || s2End <= s2) return Refused(SpaceMessage(msgs, g.Section2End));
        moveAt = i;
        section1DataEnd = dataPos;
        dataPos = s2;
      }
    }
    d.InSection2 = i >= moveAt;
    if (!d.InSection2 && dataPos + d.RawSize > rootTable) {
      return Refused(SpaceMessage(msgs, g.Section2End));
    }
    d.DataPos = dataPos;
    dataPos = Align4(dataPos + d.RawSize);
    if (!d.InSection2) {
      entries1 += d.Files;
      if (markerWanted(i)) ++markers1;
    }
  }
  if (moveAt == n) section1DataEnd = dataPos;
  const int64_t section2DataEnd = moveAt < n ? dataPos : s2;

  // File tables.
  std::vector<Span> laid = {{s1, section1DataEnd},
                            {rootTable, counts + 4 * slots},
                            {addrTable, addrTable + 4 * addrEntries}};
  std::vector<Span> areas = {{s1, rootTable}};
  int64_t fillFrom = 0;
  int64_t fillTo = 0;
  int64_t fillMarkers = 0;
  if (fixed) {
    // All tables lie together, after the data of the second section once data has moved there.
    int64_t pos = moveAt < n ? section2DataEnd : first;
    const int64_t begin = pos;
    for (DirPlan& d : dirs) {
      d.TablePos = pos;
      pos += kEntrySize * d.Files;
    }
    if (pos > s2End) return Refused(TooManyFilesMessage(msgs));
    laid.push_back({begin, pos});
    if (moveAt < n) laid.push_back({s2, section2DataEnd});
    areas.push_back({begin, pos});
    if (s2 != 0) areas.push_back({s2, s2End});
  } else {
    std::vector<int> wanted;
    std::vector<int> others;
    for (int i = 0; i < moveAt; ++i) {
      if (markerWanted(i)) {
        wanted.push_back(i);
      } else if (dirs[static_cast<size_t>(i)].Files > 0) {
        others.push_back(i);
      }
    }
    const std::optional<MarkerChoice> choice =
        ChooseMarkers(addrTable - first, entries1, wanted, others);
    if (!choice) {
      return Refused(
          "\xA1 Las tablas de archivos ya no terminar\xED"
          "an en la tabla de direcciones (" +
          HexOffset(static_cast<uint32_t>(addrTable)) + ") !" + kCrLf + msgs[kMsgDeleteSomeFile]);
    }
    int64_t pos = first;
    for (int i = 0; i < moveAt; ++i) {
      DirPlan& d = dirs[static_cast<size_t>(i)];
      d.TablePos = pos;
      d.MarkerAfter =
          std::find(choice->After.begin(), choice->After.end(), i) != choice->After.end();
      pos += kEntrySize * d.Files + (d.MarkerAfter ? kMarkerSize : 0);
    }
    fillFrom = pos;
    fillTo = addrTable;
    areas.push_back({first, addrTable});
    fillMarkers = choice->FillMarkers;
    laid.push_back({first, addrTable});
    // The second section: the data of the directories that moved, then their tables. Where the
    // loaded tables ran past the section's end (a marker the end's scan does not step over), that
    // room was theirs and stays usable.
    if (moveAt < n) {
      pos = section2DataEnd;
      for (int i = moveAt; i < n; ++i) {
        DirPlan& d = dirs[static_cast<size_t>(i)];
        d.TablePos = pos;
        d.MarkerAfter = markerWanted(i);
        pos += kEntrySize * d.Files + (d.MarkerAfter ? kMarkerSize : 0);
      }
      const int64_t end2 = std::min(size, std::max(s2End, loaded.Section2TablesEnd));
      if (pos > end2) return Refused(SpaceMessage(msgs, g.Section2End));
      laid.push_back({s2, pos});
      if (loaded.Section2TablesEnd > pos) laid.push_back({pos, end2});
    }
    if (s2 != 0) {
      areas.push_back({s2, std::min(size, std::max({s2End, loaded.Section2TablesEnd, pos}))});
    }
    // File names that the walk over the tables of the first section must step over; after
    // another entry, a name that begins with the marker would be stepped over as one.
    int64_t entry = 0;
    for (int i = 0; i < moveAt; ++i) {
      const TTreeNode* dir = dirs[static_cast<size_t>(i)].Node;
      for (int j = 0; j < dir->Count(); ++j, ++entry) {
        const auto name = NameBytes(dir->Child(j)->Text());
        const bool walkable = std::all_of(name.begin(), name.begin() + 4, IsEntryNameChar);
        const bool looksLikeMarker =
            entry > 0 && std::equal(kMarker.begin(), kMarker.end(), name.begin());
        if (!walkable || looksLikeMarker) {
          return Refused("\xA1 El nombre del archivo " + QuotedPath(dir->Child(j)) +
                         " no se reconocer\xED"
                         "a en la tabla de archivos al abrir el firmware !" +
                         kCrLf +
                         "Sus cuatro primeros caracteres deben ser letras, cifras o los signos "
                         "+ . _ y no pueden ser NqNq.");
        }
      }
    }
  }

  // Every region inside the file and apart from the others; the CRC table and the name at the
  // image's start untouched.
  for (size_t a = 0; a < laid.size(); ++a) {
    if (laid[a].End > size) return Refused(SpaceMessage(msgs, g.Section2End));
    for (size_t b = a + 1; b < laid.size(); ++b) {
      if (laid[a].Overlaps(laid[b])) {
        return Refused(
            "\xA1 Los datos y las tablas del firmware se solapar\xED"
            "an en " +
            HexOffset(static_cast<uint32_t>(std::max(laid[a].Begin, laid[b].Begin))) + " !");
      }
    }
  }
  std::vector<std::pair<Span, std::string>> kept;
  if (fw.CrcTableOffset != 0) {
    kept.push_back({{fw.CrcTableOffset, fw.CrcTableOffset + 4 * int64_t{fw.CrcBlockCount}},
                    "la tabla de CRC"});
    if (kept.back().first.End > size) {
      return Refused("\xA1 El firmware es demasiado corto para su tabla de CRC !");
    }
  }
  if (fw.Receiver() != nullptr && fw.Receiver()->LoaderArgs[0] == 0) {
    kept.push_back({{0, static_cast<int64_t>(key.size())}, "el nombre del principio del firmware"});
  }
  if (const TMHWFont* fonts = ImageFonts(fw)) {
    for (const Span& area : FontAreas(*fonts)) kept.push_back({area, "las fuentes"});
  }
  for (const auto& [span, what] : kept) {
    for (const Span& r : laid) {
      if (r.Overlaps(span)) {
        return Refused(
            "\xA1 Los archivos ocupar\xED"
            "an " +
            what + " (" + HexOffset(static_cast<uint32_t>(span.Begin)) + ") !");
      }
    }
  }

  // Every bound holds: lay the bytes.
  PioneerLayout layout;
  layout.Bytes.assign(fw.Image.begin(), fw.Image.begin() + size);
  uint8_t* out = layout.Bytes.data();
  WriteLE(out + rootTable, static_cast<uint32_t>(n), 4);
  for (int i = 0; i < n; ++i) {
    const DirPlan& d = dirs[static_cast<size_t>(i)];
    uint8_t* record = out + rootTable + 4 + kRecordSize * i;
    StrToBytes(record, d.Node->Text(), kNameLength);
    WriteLE(record + kNameLength, static_cast<uint32_t>(base + d.DataPos), 4);
    WriteLE(out + counts + 4 * i, static_cast<uint32_t>(d.Files), 4);
    WriteLE(out + addrTable + 4 * i, static_cast<uint32_t>(base + d.TablePos), 4);
    int64_t offset = 0;
    for (int j = 0; j < d.Node->Count(); ++j) {
      const TTreeNode* file = d.Node->Child(j);
      const TNodeData& data = file->Data();
      const size_t stored =
          std::min<size_t>(static_cast<size_t>(std::max(data.Size, 0)), data.Data.size());
      if (stored > 0) std::memcpy(out + d.DataPos + offset, data.Data.data(), stored);
      layout.Files.push_back({file, static_cast<uint32_t>(d.DataPos + offset)});
      uint8_t* entry = out + d.TablePos + kEntrySize * j;
      StrToBytes(entry, file->Text(), kNameLength);
      WriteLE(entry + 12, static_cast<uint32_t>(offset), 4);
      WriteLE(entry + 16, static_cast<uint32_t>(data.Size), 4);
      offset += data.Size;
    }
    if (d.MarkerAfter) {
      std::copy(kMarker.begin(), kMarker.end(), out + d.TablePos + kEntrySize * d.Files);
    }
  }
  if (fillTo > fillFrom) {
    std::fill(out + fillFrom, out + fillTo, 0xFF);
    for (int64_t m = 0; m < fillMarkers; ++m) {
      const int64_t at = fillFrom + (kEntrySize + kMarkerSize) * m + kEntrySize;
      std::copy(kMarker.begin(), kMarker.end(), out + at);
    }
  }
  if (!fixed && moveAt < n && loaded.Section2TablesEnd > 0) {
    // Room of the loaded tables beyond the new ones: free again.
    const int64_t end = dirs.back().TablePos + kEntrySize * dirs.back().Files +
                        (dirs.back().MarkerAfter ? kMarkerSize : 0);
    const int64_t to = std::min(size, loaded.Section2TablesEnd);
    if (to > end) std::fill(out + end, out + to, 0xFF);
  }
  if (fixed && moveAt < n) std::fill(out + section1DataEnd, out + rootTable, 0xFF);

  layout.Expected = {static_cast<uint32_t>(size),
                     fw.RootTable,
                     static_cast<uint32_t>(n),
                     fw.DirSlots,
                     fw.AddrTable,
                     n > 0 ? static_cast<uint32_t>(dirs[0].TablePos) : fw.FirstFileTable,
                     fw.Section1Start,
                     fw.BaseAddress};
  for (const Span& a : areas) {
    if (!a.Empty()) {
      layout.Areas.push_back({static_cast<uint32_t>(a.Begin), static_cast<uint32_t>(a.End)});
    }
  }
  return layout;
}

namespace {

// The length the receiver's transfer over the parallel and serial link expects, or 0.
uint32_t TransferLength(uint8_t type) {
  switch (type) {
    case 1:
      return 0x180000;
    case 2:
      return 0x140002;
    case 3:
      return 0x120000;
    default:
      return 0;
  }
}

// Offers to cut a longer file to the transfer length, or warns about a shorter one. The cut only
// changes the geometry of this save; it stays in the firmware once the save has succeeded. A
// second section that would begin at or beyond the new end is dropped.
void OfferLength(const TFirmware& fw, PioneerGeometry& g) {
  const uint32_t expected = TransferLength(fw.FirmwareType);
  if (expected == 0) return;
  const MessageTable& msgs = fw.App().Messages;
  Prompt& prompt = *fw.App().UserPrompt;
  if (g.FileSize > expected) {
    const std::string text = msgs[kMsgLengthShouldBe] + " " + std::to_string(expected) + " (0x" +
                             Hex6(expected) + ")" + kCrLf + msgs[kMsgCutNow];
    if (prompt.Message(MsgIcon::Warning, MsgButtons::YesNo, text) != MsgResult::Yes) return;
    g.FileSize = expected;
    if (expected < g.Section2End) g.Section2End = expected;
    if (g.Section2Start >= expected) {
      g.Section2Start = 0;
      g.Section2End = 0;
    }
  } else if (g.FileSize < expected) {
    prompt.Message(MsgIcon::Warning, MsgButtons::Ok, msgs[kMsgLengthShorter]);
  }
}

// The check of the whole: the data and the entries of the files beyond the first section's
// capacity against the room of both sections.
bool SpaceSuffices(const TFirmware& fw, const PioneerGeometry& g) {
  const int64_t need =
      TotalDataSize(*fw.Tree, 3) + kEntrySize * CountFilesBeyondCapacity(fw, *fw.Tree);
  const int64_t room = std::max<int64_t>(0, int64_t{fw.RootTable} - fw.Section1Start) +
                       std::max<int64_t>(0, int64_t{g.Section2End} - g.Section2Start);
  return need <= room;
}

bool StoreCrcTable(const TFirmware& fw, std::vector<uint8_t>& bytes) {
  if (fw.CrcTableOffset == 0) return true;
  const std::vector<uint8_t> table = Crc32BlockTable(bytes.data(), bytes.size(), fw.CrcBlockCount);
  if (table.empty() || uint64_t{fw.CrcTableOffset} + table.size() > bytes.size()) {
    return fw.RefuseText("\xA1 El firmware es demasiado corto para su tabla de CRC !");
  }
  std::copy(table.begin(), table.end(), bytes.begin() + fw.CrcTableOffset);
  return true;
}

bool SaveLaidOut(TFirmware& fw, bool fixed) {
  if (fw.Tree == nullptr || fw.Tree->GetFirstNode() == nullptr) return false;
  PioneerGeometry g{fw.FileSize, fw.Section2Start, fw.Section2End};
  if (!fixed) OfferLength(fw, g);
  if (!SpaceSuffices(fw, g)) return fw.RefuseText(SpaceMessage(fw.App().Messages, g.Section2End));

  PioneerLayout layout = LayOutPioneer(fw, g, fixed);
  if (!layout.Refusal.empty()) return fw.RefuseText(layout.Refusal);
  // The fonts go into the laid copy (on a copy of the fonts, whose glyph offsets follow the new
  // layout only once the file is written), and then the CRC table over the final bytes.
  std::optional<TMHWFont> relaid;
  FormatContext& app = fw.App();
  if (!fixed && fw.HasFonts && app.CurrentFonts != nullptr) {
    relaid = *app.CurrentFonts;
    if (!relaid->WriteToImage(fw, layout.Bytes)) return false;
  }
  if (!StoreCrcTable(fw, layout.Bytes)) return false;

  const ReadBackResult check = ReadBack(fw, *fw.Tree, layout.Bytes, layout.Expected, kNameLength);
  if (!check.Same()) {
    std::string cause = check.Cause;
    if (check.RootTableFound) {
      // The root table's name stands 4 bytes after its start: a file that holds it there.
      const int64_t at = int64_t{*check.RootTableFound} + 4;
      for (const auto& placed : layout.Files) {
        if (at >= placed.Offset && at < int64_t{placed.Offset} + placed.Node->Data().Size) {
          cause += kCrLf + "El archivo " + QuotedPath(placed.Node) + " contiene " +
                   QuotedText(RootKey(fw)) +
                   ", el nombre por el que se encuentra la tabla de directorios.";
          break;
        }
      }
    }
    return fw.RefuseText(ReadBackRefusal(cause));
  }
  if (const auto outside = FirstChangeOutside(layout.Bytes, check.ReadImage, layout.Areas)) {
    return fw.RefuseText(ReadBackRefusal(BlankedOutsideCause(*outside)));
  }

  if (!WriteImageToTarget(fw, layout.Bytes)) return false;
  if (g.FileSize != fw.FileSize) {
    fw.Image.resize(g.FileSize);
    fw.Image.push_back(0);
  }
  fw.FileSize = g.FileSize;
  fw.Section2Start = g.Section2Start;
  fw.Section2End = g.Section2End;
  if (relaid) *app.CurrentFonts = std::move(*relaid);
  return true;
}

}  // namespace

bool SavePioneer(TFirmware& fw) { return SaveLaidOut(fw, false); }

bool SavePioneerFixed(TFirmware& fw) { return SaveLaidOut(fw, true); }

}  // namespace tessera
