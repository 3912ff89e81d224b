/*
 * Loads laid-out image bytes again in a scratch context and turns the first mismatch into a
 * sentence for the user. ReadBack drives the check: OpenScratch loads a copy, the layout fields
 * are compared first, and then the laid and the read tree are walked side by side. The image left
 * by the loader is handed back, so that FirstChangeOutside can look for bytes changed beyond the
 * given areas. WriteImageToTarget compares nothing itself, so the check has to come before it.
 */
#include "firmware/imagesave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "firmware/firmware.h"
#include "platform/files.h"

namespace tessera {

namespace {

// File names stand in 12 bytes in every family's file tables.
constexpr int kFileNameLength = 12;

// "<what> se encontrar\xED" "a en <found> en lugar de <laid>." and the like: one difference between
// the fields read back and those laid.
struct FieldCheck {
  uint32_t Found;
  uint32_t Laid;
  const char* Text;  // printf text with the found and the laid value
};

// Text must hold exactly two unsigned conversions, found value first. The format comes from a
// table at run time, and a result longer than 199 characters is cut.
std::string FieldText(const FieldCheck& c) {
  char buf[200];
  std::snprintf(buf, sizeof buf, c.Text, static_cast<unsigned>(c.Found),
                static_cast<unsigned>(c.Laid));
  return buf;
}

// The first difference between the children of `laid` and those of `read`, or an empty text.
std::string CompareChildren(const TTreeNode* laid, const TTreeNode* read, int dirNameLength) {
  // Counts are compared only after the common children, so a missing node is reported by name
  // where possible. With A, B, C laid and A, C read, the message says that B would be read as C.
  const int common = std::min(laid->Count(), read->Count());
  for (int i = 0; i < common; ++i) {
    const TTreeNode* a = laid->Child(i);
    const TTreeNode* b = read->Child(i);
    // The root is level 0, so its children are the directories; deeper nodes get the file name
    // width.
    const bool isDirectory = a->Level() == 1;
    const std::string what = isDirectory ? "El directorio " : "El archivo ";
    // Only the laid name is cut; the name read back has to equal the cut form as it stands.
    if (b->Text() != StoredName(a->Text(), isDirectory ? dirNameLength : kFileNameLength)) {
      return what + QuotedPath(a) +
             " se leer\xED"
             "a como " +
             QuotedText(b->Text()) + ".";
    }
    if (a->Data().Size != b->Data().Size || a->Data().Data != b->Data().Data) {
      return what + QuotedPath(a) +
             " no se leer\xED"
             "a con sus datos.";
    }
    std::string below = CompareChildren(a, b, dirNameLength);
    if (!below.empty()) return below;
  }
  if (laid->Count() != read->Count()) {
    if (laid->Parent() == nullptr) {
      return "Se leer\xED"
             "an " +
             std::to_string(read->Count()) + " directorios en lugar de " +
             std::to_string(laid->Count()) + ".";
    }
    return (laid->Level() == 1 ? "El directorio " : "El archivo ") + QuotedPath(laid) +
           " tendr\xED"
           "a " +
           std::to_string(read->Count()) + " archivos en lugar de " +
           std::to_string(laid->Count()) + ".";
  }
  return {};
}

}  // namespace

std::string StoredName(const std::string& name, int nameLength) {
  // Without a zero byte find gives npos, the largest size_t, so the minimum ignores it. A
  // 14-character name with a width of 12 keeps its first 12 characters.
  const size_t cut = std::min({name.find('\0'), name.size(), static_cast<size_t>(nameLength)});
  return name.substr(0, cut);
}

std::string QuotedText(const std::string& text) { return "\xAB" + text + "\xBB"; }

std::string QuotedPath(const TTreeNode* node) {
  std::string path;
  // The walk stops below the root, whose name stays out of the path; the root itself gives empty
  // quotes. File b in directory a grows from "b" to "a:b".
  for (const TTreeNode* n = node; n != nullptr && n->Parent() != nullptr; n = n->Parent()) {
    path = path.empty() ? n->Text() : n->Text() + ":" + path;
  }
  return QuotedText(path);
}

std::string HexOffset(uint32_t offset) {
  char buf[16];
  // Six digits are a minimum: 0x1234 becomes 0x001234, while 0x1000000 shows seven. The longest
  // result, eight digits, still fits the buffer.
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(offset));
  return buf;
}

std::string ReadBackRefusal(const std::string& cause) {
  return "\xA1 No se ha guardado el firmware: al volver a leerlo no quedar\xED"
         "a igual !\r\n" +
         cause;
}

// Quiet is declared before Context and so exists when ScratchCopy receives it; swapping the two
// members would pass an object not yet constructed.
ScratchOpen::ScratchOpen(const TFirmware& fw) : Context(fw.App().ScratchCopy(Quiet)) {}

std::unique_ptr<ScratchOpen> OpenScratch(const TFirmware& fw, const std::vector<uint8_t>& bytes) {
  auto scratch = std::make_unique<ScratchOpen>(fw);
  // The copy has room for the zero byte the loader puts after the image.
  std::vector<uint8_t> copy;
  // Reserving first matters: assign keeps the larger capacity and the move below passes the same
  // buffer on, while a plain copy need not have the spare byte.
  copy.reserve(bytes.size() + 1);
  copy.assign(bytes.begin(), bytes.end());
  // Firmware is the last member of ScratchOpen, so it is destroyed before the tree and context it
  // was given.
  scratch->Firmware = std::make_unique<TFirmware>(fw.FileName, fw.FirmwareType, scratch->Tree,
                                                  scratch->Context, std::move(copy));
  return scratch;
}

ReadBackResult ReadBack(const TFirmware& fw, const TNodeTree& tree,
                        const std::vector<uint8_t>& bytes, const ExpectedLayout& expected,
                        int dirNameLength) {
  ReadBackResult result;
  const std::unique_ptr<ScratchOpen> scratch = OpenScratch(fw, bytes);
  TFirmware& again = *scratch->Firmware;
  const ScriptedPrompt& quiet = scratch->Quiet;
  TNodeTree& scratchTree = scratch->Tree;
  // The order counts: row 0 must stay the root table, which is used by index below, and the loop
  // reports only the first row that differs.
  const FieldCheck checks[] = {
      {again.RootTable, expected.RootTable,
       "La tabla de directorios se encontrar\xED"
       "a en 0x%06X en lugar de 0x%06X."},
      {again.FileSize, expected.FileSize,
       "El fichero tendr\xED"
       "a %u bytes en lugar de %u."},
      {again.DirSlots, expected.DirSlots,
       "La tabla de directorios tendr\xED"
       "a %u huecos en lugar de %u."},
      {again.AddrTable, expected.AddrTable,
       "La tabla de direcciones de las tablas de archivos se encontrar\xED"
       "a en 0x%06X en lugar "
       "de 0x%06X."},
      {again.DirCount, expected.DirCount,
       "La tabla de directorios contar\xED"
       "a %u directorios en lugar de %u."},
      {again.FirstFileTable, expected.FirstFileTable,
       "La tabla de archivos del primer directorio se encontrar\xED"
       "a en 0x%06X en lugar de "
       "0x%06X."},
      {again.Section1Start, expected.Section1Start,
       "Los datos del primer directorio empezar\xED"
       "an en 0x%06X en lugar de 0x%06X."},
      {again.BaseAddress, expected.BaseAddress,
       "La direcci\xF3n base ser\xED"
       "a 0x%08X en lugar de 0x%08X."},
  };
  // A root table found elsewhere explains everything after it, also a refused open.
  if (again.RootTable != 0 && again.RootTable != expected.RootTable) {
    result.Cause = FieldText(checks[0]);
    // Set on this path alone. A root table of 0 does not count as found elsewhere and goes on to
    // the tests below.
    result.RootTableFound = again.RootTable;
    return result;
  }
  if (!again.Loaded) {
    result.Cause =
        "El firmware guardado no se podr\xED"
        "a volver a abrir";
    if (!quiet.Messages.empty()) result.Cause += ": " + quiet.Messages.front().Text;
    result.Cause += ".";
    return result;
  }
  // Reached only after a successful load; a root table of 0 is caught here by the first row.
  for (const FieldCheck& c : checks) {
    if (c.Found == c.Laid) continue;
    result.Cause = FieldText(c);
    return result;
  }
  const TTreeNode* laidRoot = tree.GetFirstNode();
  const TTreeNode* readRoot = scratchTree.GetFirstNode();
  // CompareChildren dereferences both roots, so a tree without one has to end here.
  if (laidRoot == nullptr || readRoot == nullptr) {
    result.Cause =
        "El firmware guardado no tendr\xED"
        "a directorios.";
    return result;
  }
  result.Cause = CompareChildren(laidRoot, readRoot, dirNameLength);
  // Moved out before the scratch objects go away. The earlier returns leave ReadImage empty, and
  // FirstChangeOutside finds no change in an empty image, so callers need to look at Same() first.
  result.ReadImage = std::move(again.Image);
  return result;
}

std::optional<uint32_t> FirstChangeOutside(
    const std::vector<uint8_t>& laid, const std::vector<uint8_t>& read,
    const std::vector<std::pair<uint32_t, uint32_t>>& areas) {
  // Bytes beyond the shorter image are not compared, so a difference in length alone gives no
  // offset.
  const size_t size = std::min(laid.size(), read.size());
  // Blocks that read back unchanged are passed over in one comparison each.
  constexpr size_t kBlock = 4096;
  for (size_t block = 0; block < size; block += kBlock) {
    // The last block may be short: with 5000 bytes the second one runs from 4096 to 5000.
    const size_t end = std::min(size, block + kBlock);
    if (std::memcmp(laid.data() + block, read.data() + block, end - block) == 0) continue;
    for (size_t i = block; i < end; ++i) {
      if (laid[i] == read[i]) continue;
      const auto inside = [i](const std::pair<uint32_t, uint32_t>& a) {
        return i >= a.first && i < a.second;
      };
      // A change inside an area does not end the scan. The end of an area is outside it: for [100,
      // 200) a change at 200 is returned.
      if (std::none_of(areas.begin(), areas.end(), inside)) return static_cast<uint32_t>(i);
    }
  }
  return std::nullopt;
}

std::string BlankedOutsideCause(uint32_t offset) {
  return "Al volver a abrirlo se tomar\xED"
         "an por espacio libre datos del firmware que no son "
         "archivos (en " +
         HexOffset(offset) + ").";
}

bool WriteImageToTarget(const TFirmware& fw, const std::vector<uint8_t>& bytes) {
  const std::string& target = fw.App().SaveDialog.FileName;
  // A read-only target is turned down before any write is tried; both failures share one message.
  if (!IsReadOnlyTarget(target) && WriteFileReplacing(target, bytes)) return true;
  return fw.RefuseText("\xA1 El fichero no se ha podido guardar !\r\n" + target);
}

}  // namespace tessera
