#include "firmware/imagefs.h"

#include <algorithm>
#include <cstring>

#include "firmware/firmware.h"

namespace tessera {

namespace {

bool IsPaddedNameChar(uint8_t c) { return IsEntryNameChar(c) || c == ' '; }
bool IsFillerByte(uint8_t c) { return c == 0x00 || c == 0xFF; }
uint64_t Align4(uint64_t v) { return (v + 3) & ~uint64_t{3}; }

template <typename Pred>
bool AllOf(ByteView image, uint64_t at, uint64_t n, Pred pred) {
  if (!image.Has(at, n)) return false;
  for (uint64_t i = 0; i < n; ++i) {
    if (!pred(image.At(at + i))) return false;
  }
  return true;
}

// The length of the window [from, from + len) that lies inside the image.
uint64_t WindowLength(ByteView image, uint64_t from, uint64_t len) {
  if (from >= image.size()) return 0;
  return std::min<uint64_t>(len, image.size() - from);
}

}  // namespace

bool IsSlotNameChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
         c == '.' || c == '_';
}

bool IsEntryNameChar(uint8_t c) { return IsSlotNameChar(c) || c == 0xFF; }

bool WalkStepsOverEntry(const uint8_t* first4) {
  return std::all_of(first4, first4 + 4, IsEntryNameChar);
}

bool CountsAsDirSlot(const uint8_t* b) {
  const bool named = b[0] != 0 && std::any_of(b, b + 4, IsSlotNameChar);
  const bool zeros = std::all_of(b, b + 4, [](uint8_t c) { return c == 0x00; });
  const bool ones = std::all_of(b, b + 4, [](uint8_t c) { return c == 0xFF; });
  return named || zeros || ones;
}

bool IsTableMarker(ByteView image, uint64_t at) {
  return image.Has(at, kTableMarkerSize) &&
         std::memcmp(image.data() + at, kTableMarker, kTableMarkerSize) == 0;
}

uint32_t SkipFileEntries(ByteView image, uint64_t from, uint64_t len) {
  len = WindowLength(image, from, len);
  uint64_t off = 0;
  while (off < len && image.Has(from + off, 4) && WalkStepsOverEntry(image.data() + from + off)) {
    off += kFileEntrySize;
    if (IsTableMarker(image, from + off)) off += kTableMarkerSize;
  }
  return off >= len ? 0 : static_cast<uint32_t>(off);
}

uint32_t SkipFileEntriesFF(ByteView image, uint64_t from, uint64_t len) {
  len = WindowLength(image, from, len);
  uint64_t off = 0;
  while (off < len) {
    if (IsTableMarker(image, from + off)) {
      off += kTableMarkerSize;
    } else if (image.At(from + off) == 0xFF) {
      off += 1;
    } else if (AllOf(image, from + off, 4, IsSlotNameChar)) {
      off += kFileEntrySize;
    } else {
      break;
    }
  }
  return off >= len ? 0 : static_cast<uint32_t>(off);
}

bool IsValidName(ByteView image, uint64_t at) {
  return AllOf(image, at, kEntryNameLength, IsPaddedNameChar);
}

uint32_t SkipEntries(ByteView image, uint64_t from, uint64_t len) {
  len = WindowLength(image, from, len);
  uint64_t off = 0;
  while (off < len && IsValidName(image, from + off) && image.Has(from + off + 16, 1) &&
         IsFillerByte(image.At(from + off + 12)) && IsFillerByte(image.At(from + off + 16))) {
    off += kFileEntrySize;
  }
  return off >= len ? 0 : static_cast<uint32_t>(off);
}

uint64_t SkipFiller(ByteView image, uint64_t from, uint64_t limit) {
  limit = std::min<uint64_t>(limit, image.size());
  uint64_t off = from;
  while (off <= limit && limit - off >= 4 && AllOf(image, off, 4, IsFillerByte)) off += 4;
  return off;
}

std::optional<uint32_t> FirstFreeRun(ByteView image, uint64_t from, uint64_t len, uint32_t run) {
  len = WindowLength(image, from, len);
  if (len == 0) return std::nullopt;
  // One pass over the stretches of 0xFF: each is found and measured once, and its first aligned
  // offset is the only start that can matter.
  const uint8_t* p = image.data() + from;
  uint64_t j = 0;
  while (j < len) {
    const void* hit = std::memchr(p + j, 0xFF, static_cast<size_t>(len - j));
    if (hit == nullptr) break;
    const uint64_t begin = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - p);
    uint64_t end = begin;
    uint64_t word = 0;
    while (end + 8 <= len && (std::memcpy(&word, p + end, 8), word == ~uint64_t{0})) end += 8;
    while (end < len && p[end] == 0xFF) ++end;
    const uint64_t candidate = (begin + 3) & ~uint64_t{3};
    // A stretch that reaches the end of the window is long enough.
    if (candidate < end && (end - candidate >= run || end == len)) {
      return static_cast<uint32_t>(candidate);
    }
    j = end;
  }
  return std::nullopt;
}

uint32_t FindFreeRun(ByteView image, uint64_t from, uint64_t len, uint32_t run) {
  return FirstFreeRun(image, from, len, run).value_or(0);
}

uint32_t CountWhile(ByteView image, uint64_t from, uint64_t len, uint32_t limit, uint32_t step,
                    bool greater) {
  if (step == 0) return 0;
  len = WindowLength(image, from, len);
  uint32_t count = 0;
  for (uint64_t off = 0; off < len && image.Has(from + off, std::max<uint32_t>(step, 4));
       off += step) {
    const uint32_t v = image.LE(from + off, 4);
    if (greater ? v > limit : v < limit) break;
    ++count;
  }
  return count;
}

uint32_t CountDirSlots(ByteView image, uint64_t from, uint64_t len, uint32_t step) {
  if (step == 0) return 0;
  len = WindowLength(image, from, len);
  uint32_t count = 0;
  for (uint64_t off = 0; off < len && image.Has(from + off, std::max<uint32_t>(step, 4));
       off += step) {
    if (!CountsAsDirSlot(image.data() + from + off)) break;
    ++count;
  }
  return count;
}

bool FoundByFirstName(const FileSystemFamily& family, uint32_t searchStart) {
  return searchStart == 0 && !family.FindsRootByBoot;
}

std::string RootSearchKey(const FileSystemFamily& family, uint32_t searchStart, ByteView image) {
  if (!FoundByFirstName(family, searchStart)) return "boot";
  return image.Str(0, family.NameLength);
}

uint64_t FileCountsOffset(const TFirmware& fw, const FileSystemFamily& family) {
  if (family.Root == RootTableRule::BehindMarker) {
    return fw.AddrTable >= 4 * uint64_t{fw.DirSlots} ? fw.AddrTable - 4 * uint64_t{fw.DirSlots} : 0;
  }
  return uint64_t{fw.RootTable} + fw.DirRecordOffset + uint64_t{family.RecordSize} * fw.DirSlots;
}

uint32_t DataAddressBase(const TFirmware& fw, const FileSystemFamily& family) {
  return family.DataBehindRecords ? fw.BaseAddress - fw.DirAreaSize : fw.BaseAddress;
}

uint32_t TableAddressBase(const TFirmware& fw, const FileSystemFamily& family) {
  return family.Root == RootTableRule::BehindMarker ? fw.BaseAddress2 : fw.BaseAddress;
}

bool ReadImageFile(TFirmware& fw) {
  const std::optional<uint64_t> size = fw.InputFileSize();
  if (!size) return fw.Refuse(kMsgCannotOpen);
  // The size rule comes first, so that no file larger than any image of the type is read.
  if (!SizeAllowed(*fw.Receiver(), *size)) return fw.Refuse(kMsgWrongLength);
  fw.Image.clear();
  if (!fw.ReadInputFile(fw.Image, 1, *size)) return fw.Refuse(kMsgCannotOpen);
  fw.FileSize = static_cast<uint32_t>(*size);
  return true;
}

namespace {

class ImageLoader {
 public:
  ImageLoader(TFirmware& fw, const FileSystemFamily& family)
      : fw_(fw),
        family_(family),
        searchStart_(fw.Receiver()->SearchStart),
        baseFromImage_(fw.Receiver()->BaseFromImage) {}

  bool Run(bool readFile);

 private:
  uint32_t Number(uint64_t at) const {
    return family_.Order == ByteOrder::Little ? image_.LE(at, 4) : image_.BE(at, 4);
  }
  bool OpensSection2(uint32_t d) const {
    switch (family_.Opens) {
      case Section2Opener::AboveRootTable:
        return d > fw_.RootTable;
      case Section2Opener::AboveFirstFileTable:
        return d > fw_.FirstFileTable;
      case Section2Opener::None:
        return false;
    }
    return false;
  }
  std::optional<uint64_t> FindRootTable() const;
  std::optional<uint64_t> FindRootTableBehindMarker() const;
  bool ReadRootTable();
  bool ReadTablesBehindMarker();
  bool AddDirectories(TTreeNode* root);
  bool Blank(uint64_t from, uint64_t to);
  bool BlankAreas();
  bool BlankAfterData();
  bool FindSectionEnds();
  bool FinishSections();

  TFirmware& fw_;
  const FileSystemFamily& family_;
  const uint32_t searchStart_;
  const bool baseFromImage_;
  ByteView image_;
  uint64_t size_ = 0;
  uint64_t records_ = 0;  // image offset of directory record 0
  uint64_t counts_ = 0;   // image offset of the file counts
  uint64_t tables_ = 0;   // T: where the file tables (or the address table) follow the counts

  // What the directory walk finds for the blanking.
  bool holdsFiles_ = false;
  bool section2TableMet_ = false;
  uint64_t section2Table_ = 0;      // the first file table above Section2Start
  uint64_t filesFromTable_ = 0;     // files from that table's directory on
  uint64_t filesFromSection2_ = 0;  // files from the directory that opened section 2 on
  uint64_t allFiles_ = 0;
  uint64_t section1Files_ = 0;  // files of the directories before the one that opened section 2
  // Sections found by the files' ends: where the data of each end.
  uint64_t section1DataEnd_ = 0;
  uint64_t section2DataEnd_ = 0;
};

std::optional<uint64_t> ImageLoader::FindRootTableBehindMarker() const {
  const std::string marker = family_.RootMarker != nullptr ? family_.RootMarker : "";
  if (marker.empty() || searchStart_ >= size_) return std::nullopt;
  const int64_t found =
      SearchBytes(marker, fw_.Image.data() + searchStart_,
                  static_cast<uint32_t>(size_ - searchStart_), false, size_ - searchStart_);
  if (found < 0) return std::nullopt;
  const uint64_t root = searchStart_ + static_cast<uint64_t>(found) + marker.size();
  // The count and the whole first record must lie inside the image.
  if (root + family_.RecordOffset + family_.RecordSize > size_) return std::nullopt;
  fw_.DirRecordOffset = static_cast<uint8_t>(family_.RecordOffset);
  return root;
}

std::optional<uint64_t> ImageLoader::FindRootTable() const {
  if (family_.Root == RootTableRule::BehindMarker) return FindRootTableBehindMarker();
  const std::string key = RootSearchKey(family_, searchStart_, image_);
  // The search for the image's first name begins after it.
  const uint64_t start = FoundByFirstName(family_, searchStart_) ? key.size() : searchStart_;
  if (key.empty() || start >= size_) return std::nullopt;
  // The buffer holds a zero byte after the file, which ends a name at the very end.
  const int64_t found =
      SearchBytes(key, fw_.Image.data() + start, static_cast<uint32_t>(size_ - start), true,
                  fw_.Image.size() - start);
  if (found < 0) return std::nullopt;
  const uint64_t name = start + static_cast<uint64_t>(found);
  // The name is that of directory 0, behind the directory count (and the marker before the
  // records, where the family has one); the count and the whole first record must lie inside the
  // image.
  uint32_t recordOffset = family_.RecordOffset;
  if (family_.MarkerBeforeRecords && name >= 8 && IsTableMarker(image_, name - 4)) recordOffset = 8;
  if (name < recordOffset || name + family_.RecordSize > size_) return std::nullopt;
  fw_.DirRecordOffset = static_cast<uint8_t>(recordOffset);
  return name - recordOffset;
}

bool ImageLoader::ReadRootTable() {
  records_ = uint64_t{fw_.RootTable} + fw_.DirRecordOffset;
  if (family_.Root == RootTableRule::BehindMarker) return ReadTablesBehindMarker();
  const uint32_t dirCount = Number(fw_.RootTable);
  const uint32_t dirSlots = CountDirSlots(image_, records_, size_ - records_, family_.RecordSize);
  counts_ = records_ + uint64_t{family_.RecordSize} * dirSlots;
  tables_ = records_ + (uint64_t{family_.RecordSize} + 4) * dirSlots;
  // The counts of all slots must lie inside the image, and a used directory needs a slot.
  if (tables_ > size_ || dirCount > dirSlots) return false;
  uint64_t addrTable = tables_;
  if (family_.Tables == TablePlacement::WalkedAfterCounts) {
    const uint32_t skipped = family_.WalkStepsOverFF
                                 ? SkipFileEntriesFF(image_, tables_, size_ - tables_)
                                 : SkipFileEntries(image_, tables_, size_ - tables_);
    addrTable = tables_ + skipped;
  } else if (family_.Tables == TablePlacement::TogetherAfterCounts) {
    // The first place in the image where the address of the first file table stands.
    uint8_t word[4];
    const auto address = static_cast<uint32_t>(tables_ + fw_.BaseAddress);
    family_.Order == ByteOrder::Little ? WriteLE(word, address, 4) : WriteBE(word, address, 4);
    const uint8_t* begin = fw_.Image.data();
    const uint8_t* hit = std::search(begin, begin + size_, word, word + 4);
    if (hit == begin + size_) return false;
    addrTable = static_cast<uint64_t>(hit - begin);
  }
  // The address table: one word per used directory, and the first one is read in any case.
  if (addrTable + 4 * uint64_t{std::max<uint32_t>(dirCount, 1)} > size_) return false;
  fw_.DirCount = dirCount;
  fw_.DirSlots = dirSlots;
  fw_.AddrTable = static_cast<uint32_t>(addrTable);
  if (baseFromImage_) fw_.BaseAddress = Number(addrTable) - static_cast<uint32_t>(tables_);
  if (family_.DataBehindRecords) fw_.DirAreaSize = family_.RecordSize * dirSlots;
  fw_.Section1Start =
      Number(records_ + static_cast<uint64_t>(family_.NameLength)) - DataAddressBase(fw_, family_);
  fw_.Section2Start = 0;
  fw_.Section1End = 0;
  fw_.Section2End = 0;
  fw_.FirstFileTable = Number(addrTable) - fw_.BaseAddress;
  return true;
}

bool ImageLoader::ReadTablesBehindMarker() {
  const uint32_t dirCount = Number(fw_.RootTable);
  // The records in use are those whose data address is not below the base.
  const uint64_t firstAddress = records_ + static_cast<uint64_t>(family_.NameLength);
  const uint32_t records = CountWhile(image_, firstAddress, size_ - firstAddress, fw_.BaseAddress,
                                      family_.RecordSize, false);
  // Fill words, then one file count per slot: the words up to the first one above 64 K, which
  // is the first address of the table of file-table addresses.
  counts_ = SkipFiller(image_, records_ + uint64_t{family_.RecordSize} * records, size_);
  if (counts_ >= size_) return false;
  const uint32_t dirSlots = CountWhile(image_, counts_, size_ - counts_, 0x10000, 4, true);
  const uint64_t addrTable = counts_ + 4 * uint64_t{dirSlots};
  // Every directory in use has its record, its count and its address.
  if (dirCount > records || dirCount > dirSlots ||
      addrTable + 4 * uint64_t{std::max<uint32_t>(dirSlots, 1)} > size_) {
    return false;
  }
  const uint64_t firstTable = SkipFiller(image_, addrTable + 4 * uint64_t{dirSlots}, size_);
  if (firstTable > size_) return false;
  fw_.DirCount = dirCount;
  fw_.DirSlots = dirSlots;
  fw_.AddrTable = static_cast<uint32_t>(addrTable);
  fw_.FirstFileTable = static_cast<uint32_t>(firstTable);
  fw_.BaseAddress2 = Number(addrTable) - fw_.FirstFileTable;
  fw_.Section1Start = Number(firstAddress) - fw_.BaseAddress;
  fw_.Section2Start = 0;
  fw_.Section1End = 0;
  fw_.Section2End = 0;
  return true;
}

bool ImageLoader::AddDirectories(TTreeNode* root) {
  TNodeTree& tree = *fw_.Tree;
  const uint64_t counts = counts_;
  const uint32_t dataBase = DataAddressBase(fw_, family_);
  const uint32_t tableBase = TableAddressBase(fw_, family_);
  const bool aroundRoot = family_.Sections == SectionRule::AroundRootTable;
  const bool byFileEnds = family_.Sections == SectionRule::ByFileEnds;
  // Limits that a sound image keeps: its file tables do not overlap, nor do its files, so neither
  // the entries nor the stored bytes add up to more than the image holds.
  const uint64_t maxEntries = size_ / kFileEntrySize;
  uint64_t entries = 0;
  uint64_t storedBytes = 0;
  uint64_t running = 0;
  for (uint32_t i = 0; i < fw_.DirCount; ++i) {
    const uint64_t record = records_ + uint64_t{family_.RecordSize} * i;
    TTreeNode* dir = AddNode(nullptr, 0, image_.Str(record, family_.NameLength), root, tree,
                             NodeKind::Directory);
    const uint32_t d = Number(record + static_cast<uint64_t>(family_.NameLength)) - dataBase;
    const uint32_t n = Number(counts + 4 * uint64_t{i});
    const uint32_t f = Number(uint64_t{fw_.AddrTable} + 4 * uint64_t{i}) - tableBase;
    // Around the root table, the first directory whose data lie above the root table (or the
    // first file table) opens the second section. In walked layouts its tables begin with the
    // first table above the section's start; where the tables follow the data, with the opening
    // directory's own.
    if (aroundRoot && fw_.Section2Start == 0 && OpensSection2(d)) {
      fw_.Section2Start = d;
      if (family_.Tables == TablePlacement::AfterData) {
        section2TableMet_ = true;
        section2Table_ = f;
        section1Files_ = running;
        running = 0;
      }
    }
    if (aroundRoot && fw_.Section2Start != 0 && !section2TableMet_ && fw_.Section2Start < f) {
      section2TableMet_ = true;
      section2Table_ = f;
      running = 0;
    }
    running += n;
    allFiles_ += n;
    if (fw_.Section2Start != 0) filesFromSection2_ += n;
    // The data of a directory below directory 0's belong to the second section.
    uint64_t& sectionEnd = d >= fw_.Section1Start ? section1DataEnd_ : section2DataEnd_;
    if (f < size_ && n >= 1) {
      for (uint64_t k = 0; k < n; ++k) {
        const uint64_t entry = f + kFileEntrySize * k;
        if (entry + kFileEntrySize > size_) break;
        if (++entries > maxEntries) return false;
        const uint32_t offset = Number(entry + 12);
        const uint32_t stored = Number(entry + 16);
        const uint64_t start = uint64_t{d} + offset;
        // Data that would reach the end of the file are left out.
        if (start + stored >= size_) continue;
        storedBytes += stored;
        if (storedBytes > size_) return false;
        AddNode(stored > 0 ? fw_.Image.data() + start : nullptr, static_cast<int32_t>(stored),
                image_.Str(entry, kEntryNameLength), dir, tree, NodeKind::File);
        sectionEnd = std::max(sectionEnd, start + stored);
      }
      holdsFiles_ = true;
    }
    if (byFileEnds) {
      section1DataEnd_ = Align4(section1DataEnd_);
      section2DataEnd_ = Align4(section2DataEnd_);
    }
  }
  filesFromTable_ = running;
  return true;
}

bool ImageLoader::Blank(uint64_t from, uint64_t to) {
  // An area that ends before it begins is empty (a first section without data, say); one that
  // passes the end of the image means the tables do not fit in it.
  if (from >= to) return true;
  if (to > size_) return false;
  std::fill(fw_.Image.begin() + static_cast<std::ptrdiff_t>(from),
            fw_.Image.begin() + static_cast<std::ptrdiff_t>(to), uint8_t{0xFF});
  return true;
}

bool ImageLoader::BlankAfterData() {
  // The first section runs from its data over its tables to the fill words after them.
  const uint64_t files1 = fw_.Section2Start != 0 ? section1Files_ : allFiles_;
  const uint64_t end1 =
      SkipFiller(image_, uint64_t{fw_.FirstFileTable} + kFileEntrySize * files1, size_);
  if (end1 > size_) return false;
  fw_.Section1End = static_cast<uint32_t>(end1);
  if (!Blank(fw_.Section1Start, end1)) return false;
  if (fw_.Section2Start != 0) {
    const uint64_t end2 =
        SkipFiller(image_, section2Table_ + kFileEntrySize * filesFromTable_, size_);
    if (end2 > size_) return false;
    fw_.Section2End = static_cast<uint32_t>(end2);
    return Blank(fw_.Section2Start, end2);
  }
  if (family_.FreeRun == 0) {
    // One section: its end is also where the writers' room ends.
    fw_.Section2End = fw_.Section1End;
    return true;
  }
  // Room for a second section: the first free run above the first, within the bytes the file
  // gave (a record file may leave the image's last blocks empty).
  const uint64_t within = std::min<uint64_t>(fw_.FileSize, size_);
  if (within <= end1) return true;
  const uint32_t run = FindFreeRun(image_, end1, within - end1, family_.FreeRun);
  if (run == 0) return true;
  fw_.Section2Start = static_cast<uint32_t>(end1 + run);
  const uint64_t end2 = SkipFiller(image_, fw_.Section2Start, size_);
  if (end2 > size_) return false;
  fw_.Section2End = static_cast<uint32_t>(end2);
  return Blank(fw_.Section2Start, end2);
}

bool ImageLoader::BlankAreas() {
  if (family_.Tables == TablePlacement::AfterData) return BlankAfterData();
  if (family_.BlanksSection1Data && !Blank(fw_.Section1Start, fw_.RootTable)) return false;
  if (family_.Tables == TablePlacement::TogetherAfterCounts) {
    // One section; the tables stay as they are, and with the well-formed entries after them
    // (room the tables may grow into) they end the area the writer may lay tables in.
    const uint64_t tablesEnd = uint64_t{fw_.FirstFileTable} + kFileEntrySize * allFiles_;
    if (tablesEnd > size_) return false;
    fw_.Section2End =
        static_cast<uint32_t>(tablesEnd + SkipEntries(image_, tablesEnd, size_ - tablesEnd));
    return true;
  }
  if (family_.BlanksFirstTablesAlways && !Blank(fw_.FirstFileTable, fw_.AddrTable)) return false;
  uint64_t tablesEnd = 0;
  if (fw_.Section2Start != 0) {
    // Without a table above the section's start, the tables of its directories begin right at
    // it (directories without data).
    tablesEnd = section2TableMet_
                    ? section2Table_ + kFileEntrySize * filesFromTable_
                    : uint64_t{fw_.Section2Start} + kFileEntrySize * filesFromSection2_;
  } else if (family_.Tables == TablePlacement::WalkedAfterCounts) {
    if (!Blank(fw_.FirstFileTable, fw_.AddrTable)) return false;
    // The free run is looked for above the address table, so that it never takes the area of the
    // first section's tables.
    const uint64_t from = uint64_t{fw_.AddrTable} + 4 * uint64_t{fw_.DirCount};
    const std::optional<uint32_t> run = FirstFreeRun(image_, from, size_ - from, family_.FreeRun);
    if (!run) return true;
    fw_.Section2Start = static_cast<uint32_t>(from + *run);
    tablesEnd = fw_.Section2Start;
  } else {
    // The fixed layout keeps its tables from offset 16 on.
    fw_.Section2Start = 16;
    tablesEnd = uint64_t{fw_.FirstFileTable} + kFileEntrySize * allFiles_;
  }
  // The second section must end inside the image, and not before it begins: the writers lay
  // data from its start up to its end.
  const uint64_t end = SkipFiller(image_, tablesEnd, size_);
  if (end > size_ || fw_.Section2Start > end) return false;
  fw_.Section2End = static_cast<uint32_t>(end);
  return Blank(fw_.Section2Start, fw_.Section2End);
}

bool ImageLoader::FindSectionEnds() {
  // A first section without files ends where it begins.
  const uint64_t end1 =
      SkipFiller(image_, std::max<uint64_t>(section1DataEnd_, fw_.Section1Start), size_);
  // The second section begins behind the file tables of all directories.
  const uint64_t start2 = uint64_t{fw_.FirstFileTable} + kFileEntrySize * allFiles_;
  if (end1 > size_ || start2 > size_) return false;
  // It lies below directory 0's data, and its fill ends where they begin, even where they begin
  // with words of fill.
  const uint64_t limit2 = fw_.Section1Start > start2 ? fw_.Section1Start : size_;
  const uint64_t end2 =
      SkipFiller(image_, section2DataEnd_ != 0 ? section2DataEnd_ : start2, limit2);
  if (end2 > size_) return false;
  fw_.Section1End = static_cast<uint32_t>(end1);
  fw_.Section2Start = static_cast<uint32_t>(start2);
  fw_.Section2End = static_cast<uint32_t>(end2);
  return true;
}

bool ImageLoader::FinishSections() {
  switch (family_.Sections) {
    case SectionRule::AroundRootTable:
      return BlankAreas();
    case SectionRule::BelowRootTable:
      return true;
    case SectionRule::ByFileEnds:
      return FindSectionEnds();
  }
  return true;
}

bool ImageLoader::Run(bool readFile) {
  if (readFile && !ReadImageFile(fw_)) return false;
  size_ = std::min<uint64_t>(fw_.ImageBytes(), fw_.Image.empty() ? 0 : fw_.Image.size() - 1);
  image_ = ByteView(fw_.Image.data(), size_);
  fw_.RootName = FileNameWithoutPath(fw_.FileName);
  const std::optional<uint64_t> rootTable = FindRootTable();
  if (!rootTable) return fw_.Refuse(kMsgBlocksNotFound);
  fw_.RootTable = static_cast<uint32_t>(*rootTable);
  // A root table that does not hold together is not the image's.
  if (!ReadRootTable()) return fw_.Refuse(kMsgBlocksNotFound);
  if (family_.CheckRootTable != nullptr && !family_.CheckRootTable(fw_)) return false;

  TNodeTree& tree = *fw_.Tree;
  bool sound = true;
  {
    TreeUpdate update(tree);
    tree.Selected = nullptr;
    TTreeNode* root = AddNode(nullptr, 0, fw_.RootName, nullptr, tree);
    sound = AddDirectories(root) && FinishSections();
    root->Expanded = true;
  }
  if (!sound || (!holdsFiles_ && family_.RefusesEmptyImage)) return fw_.Refuse(kMsgNotOfType);
  return true;
}

}  // namespace

bool LoadImageFileSystem(TFirmware& fw, const FileSystemFamily& family) {
  return ImageLoader(fw, family).Run(true);
}

bool LoadFileSystemFromImage(TFirmware& fw, const FileSystemFamily& family) {
  return ImageLoader(fw, family).Run(false);
}

}  // namespace tessera
