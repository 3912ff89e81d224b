/*
 * Opens a patch file as a tree of sections, directories and files, and answers the questions about
 * sections that saving needs too. LoadPatch drives the open: ReadPatchFile fills fw.Image, and for
 * record files fw.RawFile as well, SectionNumbers lists the sections, and for each number
 * SectionBytes cuts out the bytes, ReadSection interprets them and AddSectionNodes hangs the
 * result in the tree. A PatchFamily carries the differences between the formats, so the four
 * loaders share one path. SectionNumbers, SectionBytes and SectionRoom work on what ReadPatchFile
 * left in fw, so it has to run before them.
 */
#include "firmware/patch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "firmware/firmware.h"
#include "firmware/messagetable.h"
#include "firmware/nodes.h"

namespace tessera {

namespace {

// Positions in the message table, which have to move together with its entries.
constexpr int kMsgCannotOpen = 3;  // "¡ El fichero no se ha podido abrir !"
constexpr int kMsgSection = 32;    // "Sección"
constexpr int kMsgNoBlocks = 229;  // "¡ Faltan bloques en ese archivo !"
// The first bytes of a section in which the kinds are told apart.
constexpr uint32_t kKindWindow = 256;

// The bounds test comes first and short-circuits, so memcmp is not reached when the text would
// pass the end of the view.
bool HasTextAt(ByteView bytes, uint64_t at, const char* text, size_t length) {
  return bytes.Has(at, length) && std::memcmp(bytes.data() + at, text, length) == 0;
}

uint32_t Number(ByteView bytes, uint64_t at, const PatchFamily& family) {
  return family.Order == ByteOrder::Little ? bytes.LE(at, 4) : bytes.BE(at, 4);
}

// The file count of a record and the offsets and sizes of its entries: the whole number, or its
// low half where the family reads only that.
uint32_t RecordNumber(ByteView bytes, uint64_t at, const PatchFamily& family) {
  // Takes the last two of the four bytes: 00 01 00 05 gives 5, where the whole number would be
  // 65541. The half is read most significant byte first whatever Order says, which suits Sony and
  // Strong, the two families that set ShortNumbers, as both are big-endian.
  if (family.ShortNumbers) return bytes.BE(at + 2, 2);
  return Number(bytes, at, family);
}

// The record at `at` with its entries, as far as they lie inside the section. Adds to `taken`
// the bytes the record and its files take.
PatchDirectoryRecord ReadRecord(ByteView section, uint64_t at, const PatchFamily& family,
                                uint64_t& taken) {
  PatchDirectoryRecord record;
  record.Name = section.Str(at, kPatchDirNameLength);
  const uint32_t n = RecordNumber(section, at + 12, family);
  // The sum runs on across the records of a section, so bytes shared by overlapping records are
  // counted again for each of them.
  taken += kPatchRecordHead;
  // Once more is taken than the section holds, the section is no sound one and the rest is not
  // read.
  for (uint64_t j = 0; j < n && taken <= kSectionBytes; ++j) {
    const uint64_t entry = at + kPatchRecordHead + kFileEntrySize * j;
    // Entries lie at rising offsets, so once one passes the end the later ones would too.
    if (!section.Has(entry, kFileEntrySize)) break;
    taken += kFileEntrySize;
    // Offsets count from the file count at R + 12. In a record at 32 with one file, a stored 24
    // gives 32 + 12 + 24 = 68, the first byte behind the 16-byte head and the 20-byte entry. The
    // sum is made in 64 bits, so a huge stored offset cannot wrap round to a small one that passes
    // the test below.
    const uint64_t offset = at + 12 + uint64_t{RecordNumber(section, entry + 12, family)};
    const uint32_t size = RecordNumber(section, entry + 16, family);
    // A file whose bytes would pass the section's end is not in it.
    if (!section.Has(offset, size)) continue;
    taken += size;
    record.Files.push_back(
        {section.Str(entry, kEntryNameLength), static_cast<uint32_t>(offset), size});
  }
  return record;
}

bool SizeTaken(const TFirmware& fw, uint64_t size) { return SizeAllowed(*fw.Receiver(), size); }

// Returns RefuseText's result, which ReadPatchFile passes on as its own.
bool RefuseSize(const TFirmware& fw, const PatchFamily& family) {
  std::string text;
  for (int position : family.SizeMessages) {
    if (!text.empty()) text += "\r\n";
    text += fw.App().Messages[position];
  }
  return fw.RefuseText(text);
}

// Reads the file: into Image for the plain files, into RawFile for the record files, whose
// sections are then assembled into Image.
bool ReadPatchFile(TFirmware& fw, const PatchFamily& family) {
  const std::optional<uint64_t> size = fw.InputFileSize();
  if (!size) return fw.Refuse(kMsgCannotOpen);
  // The size is judged before the file is read, so a file of a wrong length is refused without
  // filling a buffer.
  if (!SizeTaken(fw, *size)) return RefuseSize(fw, family);
  fw.Image.clear();
  fw.RawFile.clear();
  if (family.Container == SectionContainer::Plain) {
    if (!fw.ReadInputFile(fw.Image, 1, *size)) return fw.Refuse(kMsgCannotOpen);
    fw.FileSize = static_cast<uint32_t>(*size);
    return true;
  }
  if (!fw.ReadInputFile(fw.RawFile, 0, *size)) return fw.Refuse(kMsgCannotOpen);
  fw.FileSize = static_cast<uint32_t>(*size);
  fw.ImageSize = kPatchImageBytes;
  // Sections missing from the file, and the tail of a block cut short, stay zero. The vector is
  // one byte longer than ImageSize, so its own size is not the length of the image.
  fw.Image.assign(kPatchImageBytes + 1, 0);
  const auto blocks =
      FindSectionBlocks(ByteView(fw.RawFile.data(), fw.RawFile.size()), fw.BaseAddress);
  bool found = false;
  for (size_t s = 0; s < blocks.size(); ++s) {
    if (!blocks[s]) continue;
    found = true;
    // Stays inside the image: seven blocks of 0x10000 bytes end at 0x70000, which is
    // kPatchImageBytes. Length is already limited to what the file holds.
    std::memcpy(fw.Image.data() + s * kSectionBytes, fw.RawFile.data() + blocks[s]->DataAt,
                blocks[s]->Length);
  }
  if (!found) return fw.Refuse(kMsgNoBlocks);
  return true;
}

// The nodes of one section below its node.
void AddSectionNodes(TFirmware& fw, TTreeNode* section, ByteView bytes,
                     const SectionContents& contents) {
  TNodeTree& tree = *fw.Tree;
  if (contents.What == SectionContents::Kind::Code) {
    AddNode(bytes.data(), static_cast<int32_t>(contents.CodeLength), kCodeFileName, section, tree,
            NodeKind::File);
    return;
  }
  // A section of kind Empty has no directories either, so it stays a node without children.
  for (const PatchDirectoryRecord& record : contents.Directories) {
    TTreeNode* dir = AddNode(nullptr, 0, record.Name, section, tree, NodeKind::Directory);
    for (const PatchFileEntry& file : record.Files) {
      AddNode(file.Size > 0 ? bytes.data() + file.Offset : nullptr, static_cast<int32_t>(file.Size),
              file.Name, dir, tree, NodeKind::File);
    }
  }
}

bool LoadPatch(TFirmware& fw, const PatchFamily& family) {
  if (!ReadPatchFile(fw, family)) return false;
  fw.RootName = FileNameWithoutPath(fw.FileName);
  TNodeTree& tree = *fw.Tree;
  bool sound = true;
  {
    // Lives until the end of the inner block, so the update is over before a refusal is raised
    // below.
    TreeUpdate update(tree);
    tree.Selected = nullptr;
    TTreeNode* root = AddNode(nullptr, 0, fw.RootName, nullptr, tree);
    for (const int number : SectionNumbers(fw, family)) {
      TTreeNode* section = AddNode(nullptr, 0, SectionCaption(fw.App().Messages, number), root,
                                   tree, NodeKind::Section);
      // The position in the tree does not tell the number: Philips files start at section 1, and a
      // record file can lack a block in the middle. CaptionSections and the writer go by this
      // field.
      section->Data().Section = number;
      const ByteView bytes = SectionBytes(fw, family, number);
      const SectionContents contents = ReadSection(bytes, family);
      // One unsound section is enough to refuse the file, but the loop goes on, so the tree is
      // already filled when the refusal comes.
      sound = sound && contents.Sound;
      AddSectionNodes(fw, section, bytes, contents);
    }
    root->Expanded = true;
  }
  if (!sound) return fw.Refuse(kMsgNotOfType);
  return true;
}

}  // namespace

// Built on the first call and shared from then on. What is not named keeps its default:
// little-endian, whole 4-byte numbers, plain sections 0 to 6.
const PatchFamily& PatchPioneerFamily() {
  static const PatchFamily kFamily{.Name = "Parche Pioneer", .SizeMessages = {0, 1, 2}};
  return kFamily;
}

const PatchFamily& PatchSonyFamily() {
  static const PatchFamily kFamily{.Name = "Parche Sony",
                                   .Order = ByteOrder::Big,
                                   .ShortNumbers = true,
                                   .SizeMessages = {0, 1, 2}};
  return kFamily;
}

const PatchFamily& PatchPhilipsFamily() {
  // The first 64 KB and everything from 512 KB on are not sections.
  static const PatchFamily kFamily{
      .Name = "Parche Philips", .FirstSection = 1, .SizeMessages = {kMsgWrongLength}};
  return kFamily;
}

const PatchFamily& PatchStrongFamily() {
  static const PatchFamily kFamily{.Name = "Parche Strong",
                                   .Order = ByteOrder::Big,
                                   .ShortNumbers = true,
                                   .Container = SectionContainer::Records,
                                   .SizeMessages = {kMsgWrongLength}};
  return kFamily;
}

// Null also when no receiver is set, so a caller has to test the result before using it.
const PatchFamily* PatchFamilyOf(const TFirmware& fw) {
  if (fw.Receiver() == nullptr) return nullptr;
  switch (fw.Receiver()->Family) {
    case ImageFamily::PatchPioneer:
      return &PatchPioneerFamily();
    case ImageFamily::PatchSony:
      return &PatchSonyFamily();
    case ImageFamily::PatchPhilips:
      return &PatchPhilipsFamily();
    case ImageFamily::PatchStrong:
      return &PatchStrongFamily();
    default:
      return nullptr;
  }
}

std::string SectionCaption(const MessageTable& messages, int number) {
  char digits[8];
  // The mask keeps the number to two digits, so the text fits the buffer; 10 gives "0A".
  std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(number & 0xFF));
  return messages[kMsgSection] + "-" + digits;
}

void CaptionSections(TNodeTree& tree, const MessageTable& messages) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return;
  for (int i = 0; i < root->Count(); ++i) {
    TTreeNode* section = root->Child(i);
    // Nodes of another kind and sections with a negative number keep their text.
    if (section->Kind() == NodeKind::Section && section->Data().Section >= 0) {
      tree.SetText(section, SectionCaption(messages, section->Data().Section));
    }
  }
}

bool IsCodeSection(ByteView section) {
  // The first bytes as text: up to the first zero byte.
  const uint64_t window = std::min<uint64_t>(section.size(), kKindWindow + 2);
  // The window is two bytes longer than the 256 offsets tried, so that a "ucr" starting at 255 and
  // ending at 257 is still whole. A zero byte cuts the text short, and nothing behind it counts.
  const void* zero = std::memchr(section.data(), 0, window);
  const uint64_t text =
      zero != nullptr ? static_cast<uint64_t>(static_cast<const uint8_t*>(zero) - section.data())
                      : window;
  const ByteView chars(section.data(), text);
  for (uint64_t i = 0; i < kKindWindow; ++i) {
    if (HasTextAt(chars, i, "ucr", 3)) return true;
  }
  return false;
}

// Unlike IsCodeSection, this looks past zero bytes. If the first "ucr" stands behind a zero byte,
// in a file name say, the section is neither directory nor code, and ReadSection leaves it Empty.
bool IsDirSection(ByteView section) {
  for (uint64_t i = 0; i < kKindWindow; ++i) {
    if (HasTextAt(section, i, "ucr", 3) || HasTextAt(section, i, "UCR", 3)) return false;
  }
  if (!section.Has(0, kSectionTableBytes)) return false;
  const uint8_t* table = section.data();
  const auto all = [table](uint8_t b) {
    return std::all_of(table, table + kSectionTableBytes, [b](uint8_t c) { return c == b; });
  };
  // A section of zeros fails here and, having no text, is not code either.
  return !all(0x00) && !all(0xFF);
}

uint32_t CodeFileLength(ByteView section) {
  const uint64_t length = std::min<uint64_t>(section.size(), kSectionBytes);
  // Only a name whose zero byte lies inside the section ends the code file.
  if (length >= kCodeFileEndBytes) {
    // An ending of 10 bytes fits at length - 9 different starts; with a length of 10 that is
    // offset 0 alone.
    const int64_t at =
        SearchBytes(kCodeFileEnd, section.data(), static_cast<uint32_t>(length - 9), true, length);
    // An ending found at offset 100 gives 110, its nine letters and the zero byte included.
    if (at >= 0) return static_cast<uint32_t>(at) + kCodeFileEndBytes;
  }
  return static_cast<uint32_t>(length);
}

SectionContents ReadSection(ByteView section, const PatchFamily& family) {
  SectionContents contents;
  if (IsDirSection(section)) {
    contents.What = SectionContents::Kind::Directories;
    uint64_t taken = 0;
    // The bound on taken stops lists that name the same bytes again and again. If 16 words point
    // to one record with a single file of 5000 bytes, each adds 16 + 20 + 5000 = 5036; the 14th
    // brings the sum to 70504, the loop ends and the section is not sound.
    for (int d = 0; d < kMaxSectionDirectories && taken <= kSectionBytes; ++d) {
      const uint32_t word =
          family.Order == ByteOrder::Little ? section.LE(2 * d, 2) : section.BE(2 * d, 2);
      if (word == 0 || word == 0xFFFF) break;
      // A record whose head would pass the section's end ends the list.
      if (!section.Has(word, kPatchRecordHead)) break;
      contents.Directories.push_back(ReadRecord(section, word, family, taken));
    }
    contents.Sound = taken <= kSectionBytes;
  } else if (IsCodeSection(section)) {
    contents.What = SectionContents::Kind::Code;
    contents.CodeLength = CodeFileLength(section);
  }
  return contents;
}

std::array<std::optional<SectionBlock>, 7> FindSectionBlocks(ByteView file, uint32_t baseAddress) {
  std::array<std::optional<SectionBlock>, 7> blocks;
  // Every record whose address lies inside the file is looked at, also a last one cut short.
  for (uint64_t at = 0; file.Has(at, kPatchRecordDataAt); at += kPatchRecordBytes) {
    const uint32_t address = file.BE(at + 4, 4);
    // The difference is taken modulo 2^32, so a block whose address wraps past the top is still
    // found: with base 0xF0000000, address 0x10000000 gives 0. An address below block 0 becomes a
    // large number, which the next test throws out.
    const uint64_t s = (uint64_t{address} - baseAddress - kPatchBlockOffset) & 0xFFFFFFFFu;
    if (s % kSectionBytes != 0 || s / kSectionBytes >= blocks.size()) continue;
    std::optional<SectionBlock>& block = blocks[s / kSectionBytes];
    if (block) continue;  // the first record of a block counts
    const uint64_t data = at + kPatchRecordDataAt;
    // A last record cut short gets the bytes that are there, down to a Length of 0 when the file
    // ends right after the address.
    block = SectionBlock{
        data, static_cast<uint32_t>(std::min<uint64_t>(kSectionBytes, file.size() - data))};
  }
  return blocks;
}

std::vector<int> SectionNumbers(const TFirmware& fw, const PatchFamily& family) {
  std::vector<int> numbers;
  if (family.Container == SectionContainer::Records) {
    const auto blocks =
        FindSectionBlocks(ByteView(fw.RawFile.data(), fw.RawFile.size()), fw.BaseAddress);
    for (size_t s = 0; s < blocks.size(); ++s) {
      if (blocks[s]) numbers.push_back(static_cast<int>(s));
    }
    return numbers;
  }
  for (int s = family.FirstSection; s < family.FirstSection + family.SectionCount; ++s) {
    // A plain section counts when the file holds it whole: a size of 0x28000 gives sections 0 and
    // 1, and the remaining 0x8000 bytes belong to none.
    if (uint64_t(s + 1) * kSectionBytes > fw.FileSize) break;
    numbers.push_back(s);
  }
  return numbers;
}

ByteView SectionBytes(const TFirmware& fw, const PatchFamily& family, int number) {
  const uint64_t size =
      family.Container == SectionContainer::Records ? fw.ImageSize : uint64_t{fw.FileSize};
  const uint64_t at = uint64_t(number) * kSectionBytes;
  // An unusable number, or an image shorter than its stated size, gives an empty view, which
  // ReadSection takes as an Empty section.
  if (number < 0 || at >= size || fw.Image.size() < size) return {};
  return ByteView(fw.Image.data() + at, std::min<uint64_t>(kSectionBytes, size - at));
}

// For record files this can be less than SectionBytes returns. A last record with 0x8000 bytes of
// data still shows as 64 KB in the zero-filled image, but what lies beyond 0x8000 has no place in
// the file.
uint32_t SectionRoom(const TFirmware& fw, const PatchFamily& family, int number) {
  if (family.Container == SectionContainer::Records) {
    const auto blocks =
        FindSectionBlocks(ByteView(fw.RawFile.data(), fw.RawFile.size()), fw.BaseAddress);
    if (number < 0 || static_cast<size_t>(number) >= blocks.size() || !blocks[number]) return 0;
    return blocks[number]->Length;
  }
  return static_cast<uint32_t>(SectionBytes(fw, family, number).size());
}

// These bind LoadPatch to a family; the loaders differ in nothing else.
bool LoadPatchPioneer(TFirmware& fw) { return LoadPatch(fw, PatchPioneerFamily()); }
bool LoadPatchSony(TFirmware& fw) { return LoadPatch(fw, PatchSonyFamily()); }
bool LoadPatchPhilips(TFirmware& fw) { return LoadPatch(fw, PatchPhilipsFamily()); }
bool LoadPatchStrong(TFirmware& fw) { return LoadPatch(fw, PatchStrongFamily()); }

}  // namespace tessera
