/*
 * Builds the bytes of a patch file from the edited tree and writes them once they have been proved
 * to read back the same. LayOutPatch passes one PatchJob through five steps that match the
 * sections to the file, mark the changed ones, check their contents, lay them into a copy of the
 * image and test that the loader would recognise them; PackFile then makes the file from that
 * image. Sections that are not marked keep their old bytes. The steps build on each other's
 * results and the first refusal ends the run. SavePatch opens the result in a scratch firmware,
 * compares the trees and only then writes.
 */
#include "firmware/patch_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "firmware/firmware.h"
#include "firmware/imagesave.h"
#include "firmware/messagetable.h"
#include "firmware/nodes.h"

namespace tessera {

namespace {

constexpr int kMsgNoRoomInSection = 7;  // "¡ No hay espacio suficiente en esa sección !"

const std::string kCrLf = "\r\n";

// Rounds up to a multiple of 4: 41 gives 44, and 44 stays 44.
int64_t Align4(int64_t v) { return (v + 3) & ~int64_t{3}; }

// Numbers are written in full also for families that read just the low half: in big-endian order
// that half lands in the last two bytes, where RecordNumber looks for it.
void Put(uint8_t* at, uint32_t value, int bytes, const PatchFamily& family) {
  if (family.Order == ByteOrder::Little) {
    WriteLE(at, value, bytes);
  } else {
    WriteBE(at, value, bytes);
  }
}

// Ignores the case of the name, so a code file that was renamed to lower case is still laid as
// code.
bool IsCodeFile(const TTreeNode& node) {
  return node.IsFile() && AsciiUpper(node.Text()) == kCodeFileName;
}

// Both the Size field and the real length of the data have to match. The range is tested before
// std::equal reads from the section.
bool SameBytes(const TTreeNode& file, ByteView section, uint32_t offset, uint32_t size) {
  const std::vector<uint8_t>& data = file.Data().Data;
  return file.Data().Size == static_cast<int32_t>(size) && data.size() == size &&
         section.Has(offset, size) && std::equal(data.begin(), data.end(), section.data() + offset);
}

// Whether a section's nodes hold exactly what the open read from its bytes.
bool SameAsRead(const TTreeNode& section, ByteView bytes, const SectionContents& read) {
  switch (read.What) {
    case SectionContents::Kind::Empty:
      return section.Count() == 0;
    case SectionContents::Kind::Code: {
      const TTreeNode* code = section.GetFirstChild();
      // The count is tested before code is used, as an empty section has no first child to look
      // at. The name has to match exactly here, so a change of case alone makes the section count
      // as changed.
      return section.Count() == 1 && code->IsFile() && code->Text() == kCodeFileName &&
             SameBytes(*code, bytes, 0, read.CodeLength);
    }
    case SectionContents::Kind::Directories:
      break;
  }
  // Directories and files are compared by position, so a new order is a change even when the
  // contents are the same.
  if (section.Count() != static_cast<int>(read.Directories.size())) return false;
  for (int d = 0; d < section.Count(); ++d) {
    const TTreeNode* dir = section.Child(d);
    const PatchDirectoryRecord& record = read.Directories[static_cast<size_t>(d)];
    if (dir->Kind() != NodeKind::Directory || dir->Text() != record.Name ||
        dir->Count() != static_cast<int>(record.Files.size())) {
      return false;
    }
    for (int f = 0; f < dir->Count(); ++f) {
      const TTreeNode* file = dir->Child(f);
      const PatchFileEntry& entry = record.Files[static_cast<size_t>(f)];
      if (!file->IsFile() || file->Text() != entry.Name ||
          !SameBytes(*file, bytes, entry.Offset, entry.Size)) {
        return false;
      }
    }
  }
  return true;
}

// The part of the image that holds section `number`.
uint8_t* SectionIn(PatchJob& job, int number) {
  // Needs the image that LaySections makes, and a number that CheckSectionNumbers has accepted;
  // there is no bounds test here.
  return job.Image.data() + static_cast<size_t>(number) * kSectionBytes;
}

size_t SectionLength(const PatchJob& job, int number) {
  // The section has to start inside the image, or the subtraction below would wrap.
  const size_t at = static_cast<size_t>(number) * kSectionBytes;
  return std::min<size_t>(kSectionBytes, job.Image.size() - at);
}

// The string literals are split after the hexadecimal escape because a following "a" is itself a
// hexadecimal digit and would be taken into it. The other texts here are split for the same
// reason.
std::string RoomRefusal(const PatchJob& job, const PatchSectionPlan& s, int64_t used) {
  return job.Messages[kMsgNoRoomInSection] + kCrLf + "La secci\xF3n " + QuotedPath(s.Node) +
         " ocupar\xED"
         "a " +
         std::to_string(used) + " bytes de los " +
         std::to_string(SectionRoom(job.Fw, job.Family, s.Number)) + " que tiene.";
}

// The first of "ucr" and "UCR" that stands among the first bytes of a section.
std::string KindTextIn(ByteView section) {
  // Tries the same 256 offsets as IsDirSection, so it finds the text that made that test fail and
  // can show it in its own case.
  for (uint64_t i = 0; i < 256; ++i) {
    for (const char* text : {"ucr", "UCR"}) {
      if (section.Has(i, 3) && std::memcmp(section.data() + i, text, 3) == 0) return text;
    }
  }
  return {};
}

std::string CompareFiles(const TTreeNode* laid, const TTreeNode* read) {
  // The open names the code file itself, whatever case the tree gave its name.
  const bool named = IsCodeFile(*laid) ? AsciiUpper(read->Text()) == kCodeFileName
                                       : read->Text() == StoredName(laid->Text(), kEntryNameLength);
  // The expected name is the one StoredName gives for the 12-character field, not the text of the
  // node, so what the field does to a name is not reported as a difference.
  if (!named) {
    return "El archivo " + QuotedPath(laid) +
           " se leer\xED"
           "a como " +
           QuotedText(read->Text()) + ".";
  }
  if (laid->Data().Data != read->Data().Data) {
    return "El archivo " + QuotedPath(laid) +
           " no se leer\xED"
           "a con sus datos.";
  }
  return {};
}

std::string CompareSection(const TTreeNode* laid, const TTreeNode* read) {
  // Equal counts are settled first, so that Child(i) exists on both sides in the loop.
  if (laid->Count() != read->Count()) {
    return "La secci\xF3n " + QuotedPath(laid) +
           " tendr\xED"
           "a " +
           std::to_string(read->Count()) + " elementos en lugar de " +
           std::to_string(laid->Count()) + ".";
  }
  for (int i = 0; i < laid->Count(); ++i) {
    const TTreeNode* a = laid->Child(i);
    const TTreeNode* b = read->Child(i);
    // A code file sits directly in the section and has no directory level to compare.
    if (IsCodeFile(*a)) {
      std::string cause = CompareFiles(a, b);
      if (!cause.empty()) return cause;
      continue;
    }
    if (b->Text() != StoredName(a->Text(), kPatchDirNameLength)) {
      return "El directorio " + QuotedPath(a) +
             " se leer\xED"
             "a como " +
             QuotedText(b->Text()) + ".";
    }
    if (a->Count() != b->Count()) {
      return "El directorio " + QuotedPath(a) +
             " tendr\xED"
             "a " +
             std::to_string(b->Count()) + " archivos en lugar de " + std::to_string(a->Count()) +
             ".";
    }
    for (int j = 0; j < a->Count(); ++j) {
      std::string cause = CompareFiles(a->Child(j), b->Child(j));
      if (!cause.empty()) return cause;
    }
  }
  return {};
}

// Both the layout and the read-back have to succeed before WriteImageToTarget is called, so a
// refusal leaves the target untouched by this function.
bool SavePatch(TFirmware& fw, const PatchFamily& family) {
  const LaidPatch laid = LayOutPatch(fw, family);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  const std::string cause = PatchReadBackCause(fw, *fw.Tree, laid.Bytes);
  if (!cause.empty()) return fw.RefuseText(PatchReadBackRefusal(cause));
  return WriteImageToTarget(fw, laid.Bytes);
}

}  // namespace

// The head, 20 bytes for each entry and the file sizes, rounded up once at the end: one file of 5
// bytes takes 16 + 20 + 5 = 41, so 44. The sum is 64 bits wide, so large files give a large number
// for the room check and not a wrapped one. A negative size counts as 0.
int64_t RecordLength(const TTreeNode& dir) {
  int64_t bytes = kPatchRecordHead;
  for (int j = 0; j < dir.Count(); ++j) {
    bytes += kFileEntrySize + std::max<int32_t>(dir.Child(j)->Data().Size, 0);
  }
  return Align4(bytes);
}

// Writes one record at `at` and returns its length, which the caller adds to find the next one.
// There must be RecordLength bytes of room, already zero, because the padding at the end is not
// written. RecordLength measures by each file's Size and the copy goes by its data, so the two
// must agree.
uint32_t WriteDirRecord(const TTreeNode& dir, uint8_t* at, const PatchFamily& family) {
  const auto n = static_cast<uint32_t>(dir.Count());
  const int64_t length = RecordLength(dir);
  StrToBytes(at, dir.Text(), kPatchDirNameLength);
  // The record's size from its file count on: the 16 bytes of its head less the name and this
  // word.
  Put(at + 10, static_cast<uint32_t>(length - 12), 2, family);
  Put(at + 12, n, 4, family);
  // Bytes of file data laid so far. Files follow each other without padding: with two files, the
  // first of 5 bytes, the stored offsets are 4 + 40 + 0 = 44 and 44 + 5 = 49.
  uint32_t offset = 0;
  for (uint32_t j = 0; j < n; ++j) {
    const TTreeNode* file = dir.Child(static_cast<int>(j));
    const std::vector<uint8_t>& data = file->Data().Data;
    uint8_t* entry = at + kPatchRecordHead + kFileEntrySize * j;
    StrToBytes(entry, file->Text(), kEntryNameLength);
    // Counted from the file count, behind the entries.
    Put(entry + 12, 4 + kFileEntrySize * n + offset, 4, family);
    Put(entry + 16, static_cast<uint32_t>(data.size()), 4, family);
    // An empty file gets an entry but no bytes; its vector may have a null data pointer, which
    // memcpy must not be given.
    if (!data.empty()) {
      std::memcpy(at + kPatchRecordHead + kFileEntrySize * n + offset, data.data(), data.size());
    }
    offset += static_cast<uint32_t>(data.size());
  }
  return static_cast<uint32_t>(length);
}

// Without a tree Root is null, and CheckSectionNumbers refuses the save before the later steps
// run.
PatchJob::PatchJob(const TFirmware& fw, const PatchFamily& family)
    : Fw(fw),
      Family(family),
      Messages(fw.App().Messages),
      Root(fw.Tree != nullptr ? fw.Tree->GetFirstNode() : nullptr) {}

Refusal CheckSectionNumbers(PatchJob& job) {
  if (job.Root == nullptr) return "\xA1 El parche no tiene secciones !";
  const std::vector<int> numbers = SectionNumbers(job.Fw, job.Family);
  // Runs parallel to numbers and marks the ones a node has claimed, so that two nodes cannot write
  // the same section.
  std::vector<bool> taken(numbers.size(), false);
  for (int i = 0; i < job.Root->Count(); ++i) {
    const TTreeNode* node = job.Root->Child(i);
    const int number = node->Data().Section;
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    const size_t k = static_cast<size_t>(at - numbers.begin());
    // The order of the tests matters: for an unknown number k equals the size of taken, and the
    // end test keeps it from being used as an index.
    if (node->Kind() != NodeKind::Section || at == numbers.end() || taken[k]) {
      return "\xA1 La secci\xF3n " + QuotedPath(node) + " no es una secci\xF3n de este parche !";
    }
    taken[k] = true;
    // Rewrite and CodeFile are filled in by PlanSections and CheckSectionContents. A section
    // missing from the tree gets no plan and is not refused here; its bytes stay, and the section
    // counts compared in PatchReadBackCause then differ.
    job.Sections.push_back({node, number, false, nullptr});
  }
  return std::nullopt;
}

Refusal PlanSections(PatchJob& job) {
  for (PatchSectionPlan& s : job.Sections) {
    const ByteView bytes = SectionBytes(job.Fw, job.Family, s.Number);
    // The section is read again from the loaded image and compared with its nodes. What the reader
    // leaves out is missing on both sides, so an untouched section keeps such bytes as they are.
    s.Rewrite = !SameAsRead(*s.Node, bytes, ReadSection(bytes, job.Family));
  }
  return std::nullopt;
}

Refusal CheckSectionContents(PatchJob& job) {
  for (PatchSectionPlan& s : job.Sections) {
    if (!s.Rewrite) continue;
    const int64_t room = SectionRoom(job.Fw, job.Family, s.Number);
    const TTreeNode& section = *s.Node;
    // A directory section starts with its 32-byte list, so one directory with a single 5-byte file
    // uses 32 + 44 = 76 bytes.
    int64_t used = kSectionTableBytes;
    for (int i = 0; i < section.Count(); ++i) {
      const TTreeNode* child = section.Child(i);
      if (IsCodeFile(*child)) {
        if (section.Count() > 1) {
          return "\xA1 En la secci\xF3n " + QuotedPath(s.Node) +
                 " el archivo CANAL_P.RCU tiene que estar solo !";
        }
        s.CodeFile = child;
        // Code starts at the first byte and has no list of offsets, so its size replaces the sum.
        used = child->Data().Size;
        continue;
      }
      if (child->IsFile()) {
        return "\xA1 El archivo " + QuotedPath(child) +
               " tiene que estar dentro de un directorio de la secci\xF3n !";
      }
      // A record stores a flat list of files, so a directory with a deeper level has no form in
      // the section.
      for (int j = 0; j < child->Count(); ++j) {
        if (child->Child(j)->HasChildren()) {
          return "\xA1 El directorio " + QuotedPath(child) + " solo puede tener archivos !";
        }
      }
      used += RecordLength(*child);
    }
    if (s.CodeFile == nullptr && section.Count() > kMaxSectionDirectories) {
      return "\xA1 La secci\xF3n " + QuotedPath(s.Node) + " tiene " +
             std::to_string(section.Count()) + " directorios y solo caben " +
             std::to_string(kMaxSectionDirectories) + " !";
    }
    // LaySections copies without bounds tests and relies on this one. For record files the room is
    // what the record holds, which can be less than 64 KB.
    if (used > room) return RoomRefusal(job, s, used);
  }
  return std::nullopt;
}

Refusal LaySections(PatchJob& job) {
  const TFirmware& fw = job.Fw;
  const size_t size =
      job.Family.Container == SectionContainer::Records ? fw.ImageSize : fw.FileSize;
  if (fw.Image.size() < size) return "\xA1 El parche no tiene secciones !";
  // Copies just the stated size, since the vector can be longer than the image.
  job.Image.assign(fw.Image.begin(), fw.Image.begin() + static_cast<std::ptrdiff_t>(size));
  for (const PatchSectionPlan& s : job.Sections) {
    if (!s.Rewrite) continue;
    uint8_t* base = SectionIn(job, s.Number);
    // The zeros do more than clear old contents: they end the list of offsets when there are fewer
    // than 16 directories, fill names and records up, and leave a section without children as one
    // that reads back Empty.
    std::fill_n(base, SectionLength(job, s.Number), uint8_t{0});
    if (s.CodeFile != nullptr) {
      const std::vector<uint8_t>& code = s.CodeFile->Data().Data;
      if (!code.empty()) std::memcpy(base, code.data(), code.size());
      continue;
    }
    // The first record follows the list at 32. With a length of 44 the next starts at 76; lengths
    // are multiples of 4, so the starts are too.
    uint32_t record = kSectionTableBytes;
    for (int d = 0; d < s.Node->Count(); ++d) {
      Put(base + 2 * d, record, 2, job.Family);
      record += WriteDirRecord(*s.Node->Child(d), base + record, job.Family);
    }
  }
  return std::nullopt;
}

Refusal CheckLaidSections(PatchJob& job) {
  for (const PatchSectionPlan& s : job.Sections) {
    // An emptied section is all zeros and has no kind to be recognised by.
    if (!s.Rewrite || !s.Node->HasChildren()) continue;
    const ByteView laid(SectionIn(job, s.Number), SectionLength(job, s.Number));
    if (s.CodeFile == nullptr) {
      // The first word of the list is 32, so the list is neither all 0x00 nor all 0xFF. What can
      // fail here is a "ucr" or "UCR" near the start, which comes from a name or from file data,
      // as the text tells the user.
      if (IsDirSection(laid)) continue;
      return "\xA1 La secci\xF3n " + QuotedPath(s.Node) +
             " no se reconocer\xED"
             "a al abrir el parche !" +
             kCrLf + "Sus primeros bytes contienen " + QuotedText(KindTextIn(laid)) +
             ": cambia el nombre del directorio o del archivo que lo lleva.";
    }
    if (IsDirSection(laid) || !IsCodeSection(laid)) {
      return "\xA1 El archivo " + QuotedPath(s.CodeFile) +
             " no se reconocer\xED"
             "a como c\xF3"
             "digo al abrir el parche !" +
             kCrLf + "Su texto debe tener \xABucr\xBB entre sus primeros 256 caracteres.";
    }
    // The loader stops at the first ending it finds, so code with an earlier "patch.dbg" would
    // come back cut. Without an ending it takes the whole section, which equals the file's size
    // just when the file fills it.
    if (CodeFileLength(laid) != static_cast<uint32_t>(s.CodeFile->Data().Size)) {
      return "\xA1 El archivo " + QuotedPath(s.CodeFile) +
             " no se leer\xED"
             "a entero al abrir el parche !" +
             kCrLf + "Debe terminar con \xABpatch.dbg\xBB y un byte 0, o llenar la secci\xF3n.";
    }
  }
  return std::nullopt;
}

std::vector<uint8_t> PackFile(PatchJob& job) {
  // For plain files the image is the file. It is moved out, so the job has no image afterwards.
  if (job.Family.Container == SectionContainer::Plain) return std::move(job.Image);
  const TFirmware& fw = job.Fw;
  // Starting from the loaded file keeps the record heads, and any record that FindSectionBlocks
  // passes over, as they were.
  std::vector<uint8_t> file = fw.RawFile;
  const auto blocks = FindSectionBlocks(ByteView(file.data(), file.size()), fw.BaseAddress);
  for (size_t s = 0; s < blocks.size(); ++s) {
    if (!blocks[s]) continue;
    // Copies back as many bytes as the record holds, so the file keeps its length even when the
    // last block is cut short.
    std::memcpy(file.data() + blocks[s]->DataAt, job.Image.data() + s * kSectionBytes,
                blocks[s]->Length);
  }
  return file;
}

LaidPatch LayOutPatch(const TFirmware& fw, const PatchFamily& family) {
  PatchJob job(fw, family);
  // The order is fixed: the plans come first, the Rewrite marks decide what is checked and laid,
  // and the last step reads the image that LaySections filled.
  for (Refusal (*step)(PatchJob&) :
       {CheckSectionNumbers, PlanSections, CheckSectionContents, LaySections, CheckLaidSections}) {
    if (Refusal r = step(job)) return {{}, std::move(*r)};
  }
  return {PackFile(job), {}};
}

std::string PatchReadBackCause(const TFirmware& fw, const TNodeTree& tree,
                               const std::vector<uint8_t>& bytes) {
  const std::unique_ptr<ScratchOpen> scratch = OpenScratch(fw, bytes);
  if (!scratch->Firmware->Loaded) {
    std::string cause =
        "El parche guardado no se podr\xED"
        "a volver a abrir";
    // Adds the first message that the scratch open collected, so the user learns why the file
    // would be refused.
    if (!scratch->Quiet.Messages.empty()) cause += ": " + scratch->Quiet.Messages.front().Text;
    return cause + ".";
  }
  const TTreeNode* laid = tree.GetFirstNode();
  const TTreeNode* read = scratch->Tree.GetFirstNode();
  // A missing root counts as no sections, in the test and in the text.
  if (laid == nullptr || read == nullptr || laid->Count() != read->Count()) {
    return "Se leer\xED"
           "an " +
           std::to_string(read != nullptr ? read->Count() : 0) + " secciones en lugar de " +
           std::to_string(laid != nullptr ? laid->Count() : 0) + ".";
  }
  for (int i = 0; i < laid->Count(); ++i) {
    const TTreeNode* a = laid->Child(i);
    const TTreeNode* b = read->Child(i);
    // The loader lists sections by rising number, so sections that stand in another order in the
    // tree are reported here.
    if (a->Data().Section != b->Data().Section) {
      return "La secci\xF3n " + QuotedPath(a) +
             " se leer\xED"
             "a como " +
             QuotedText(b->Text()) + ".";
    }
    std::string cause = CompareSection(a, b);
    if (!cause.empty()) return cause;
  }
  return {};
}

// Puts the general sentence on the first line and the cause on the second.
std::string PatchReadBackRefusal(const std::string& cause) {
  return "\xA1 No se ha guardado el parche: al volver a leerlo no quedar\xED"
         "a igual !\r\n" +
         cause;
}

// These bind SavePatch to a family, as the loaders do for LoadPatch; a type has to be saved with
// the family it was opened with.
bool SavePatchPioneer(TFirmware& fw) { return SavePatch(fw, PatchPioneerFamily()); }
bool SavePatchSony(TFirmware& fw) { return SavePatch(fw, PatchSonyFamily()); }
bool SavePatchPhilips(TFirmware& fw) { return SavePatch(fw, PatchPhilipsFamily()); }
bool SavePatchStrong(TFirmware& fw) { return SavePatch(fw, PatchStrongFamily()); }

}  // namespace tessera
