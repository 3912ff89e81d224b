/*
 * Runs hex editing commands on a byte document kept apart from its tree node, with dialogs and
 * errors going through AppState. Open fills the document from the node, unpacking on request; the
 * commands edit doc_ and set Modified. Accept calls GuardarDatos when there are edits, and only a
 * successful save writes the node, marks the firmware as modified and clears Modified. The session
 * works on the AppState and the node it was given, so both must outlive it.
 */
#include "editors/hexeditsession.h"

#include <cstdio>

#include "firmware/nodes.h"
#include "firmware/pack.h"
#include "platform/bytes.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/appstate.h"

namespace tessera {
namespace {

constexpr int kMsgNotFound = 18;        // "¡ No se ha encontrado esa cadena !"
constexpr int kMsgHexTitle = 41;        // "Editor Hexadecimal -"
constexpr int kMsgAllFilesFilter = 44;  // "Todos los archivos (*.*)|*.*"

// Used for error texts alone, which are Windows-1252; reading and writing use the path as the
// dialog gave it.
std::string PathText(const std::string& path) { return Utf8ToCp1252Lossy(path); }

}  // namespace

// Two adjacent literals are needed here: a hex escape has no fixed length, so \xED followed
// directly by "a" would be read as \xEDa.
const char* const kHexTextTooLargeToShow =
    "\xA1 El archivo descomprimido ocupar\xED"
    "a m\xE1s de 64 MB y no se puede mostrar entero !";
const char* const kHexTextEmptyFile =
    "\xA1 El archivo no puede quedar vac\xEDo: no se han guardado los cambios !";
const char* const kHexTextTooLarge = "\xA1 El archivo no puede ocupar m\xE1s de 64 MB !";
const char* const kHexTextCannotRead = "\xA1 No se ha podido leer el archivo !";
const char* const kHexTextCannotWrite = "\xA1 El fichero no se ha podido guardar !";

int HexWindowWidth(int setting, int current) {
  return setting >= kHexWindowMinWidth ? setting : current;
}

int32_t SelectionValueBE(std::span<const uint8_t> bytes) {
  uint32_t v = 0;
  // The loop works on an unsigned value so that shifting out high bytes is well defined. For 12 34
  // it gives 0x12, then 0x1234, which is 4660; with more than four bytes only the last four
  // remain.
  for (uint8_t b : bytes) v = v << 8 | b;
  return static_cast<int32_t>(v);
}

uint32_t SelectionValueLE(std::span<const uint8_t> bytes) {
  // At most four bytes are passed on, so the bytes after the fourth do not affect the value.
  return ReadLE(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 4)));
}

std::unique_ptr<HexEditorSession> HexEditorSession::Open(AppState& app, TTreeNode* node,
                                                         bool decompress) {
  if (node == nullptr || !node->IsFile()) return nullptr;
  const std::vector<uint8_t>& stored = node->Data().Data;
  if (!decompress) {
    // The stored bytes are copied into the by-value parameter, so the session never edits the
    // node's own vector.
    return std::unique_ptr<HexEditorSession>(new HexEditorSession(app, node, false, stored));
  }
  // Decoded in full up to what a document may hold; one byte more tells that the stream goes on.
  UnpackResult unpacked = UnpackData(stored, std::min(UnpackBound(stored.size()), kMaxHexDocument));
  if (unpacked.Cut) {
    ShowError(*app.UserPrompt, kHexTextTooLargeToShow);
    return nullptr;
  }
  return std::unique_ptr<HexEditorSession>(
      new HexEditorSession(app, node, true, std::move(unpacked.Data)));
}

HexEditorSession::HexEditorSession(AppState& app, TTreeNode* node, bool decompress,
                                   std::vector<uint8_t> bytes)
    : app_(app), node_(node), decompress_(decompress) {
  doc_.SetBytesPerLine(app.BytesPerLine);
  doc_.SetBytesPerColumn(app.ColumnWidth);
  doc_.CreateEmptyFile();
  // Undo does not revert a buffer insertion, so this first load stays in place as the base of all
  // later edits.
  doc_.InsertBuffer(bytes, 0);
  doc_.SetSelStart(0);
}

std::string HexEditorSession::Caption() const {
  const TTreeNode* parent = node_->Parent();
  // The text has the form "title parent:node"; a node without a parent leaves that part empty but
  // keeps the colon.
  return app_.Messages[kMsgHexTitle] + " " + (parent != nullptr ? parent->Text() : std::string()) +
         ":" + node_->Text();
}

void HexEditorSession::TooLarge() const { ShowError(*app_.UserPrompt, kHexTextTooLarge); }

std::optional<std::string> HexEditorSession::Copy() const {
  if (doc_.GetSelCount() == 0) return std::nullopt;
  return BytesToHexText(doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount()));
}

std::string HexEditorSession::Cut() {
  std::string text;
  if (doc_.GetSelCount() > 0) {
    text = BytesToHexText(doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount()));
  }
  // Runs even with nothing selected, and Modified is set then too, so a later Accept saves.
  doc_.DeleteSelection();
  Modified = true;
  return text;
}

void HexEditorSession::Paste(std::string_view clipboardText) {
  const std::vector<uint8_t> bytes = HexTextToBytes(clipboardText);
  // ReplaceSelection returns false when the result would be too large; Modified then keeps its
  // value.
  if (!doc_.ReplaceSelection(bytes)) {
    TooLarge();
    return;
  }
  Modified = true;
}

void HexEditorSession::Delete() {
  doc_.DeleteSelection();
  Modified = true;
}

void HexEditorSession::Undo() {
  // CanUndo is asked first, so the description is read only when there is a step to describe.
  if (!doc_.CanUndo() || doc_.UndoDescription() == kInsertBufferStep) return;
  doc_.Undo();
  Modified = true;
}

bool HexEditorSession::Type(uint8_t key) {
  if (doc_.GetInCharField()) {
    Modified = true;
    return doc_.TypeCharacter(key);
  }
  const char c = static_cast<char>(key);
  const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  // In the hex column any other key is ignored without marking the document as edited.
  if (!digit) return false;
  Modified = true;
  return doc_.TypeHexDigit(c);
}

HexStatus HexEditorSession::Status() const {
  HexStatus s;
  char buf[16];
  // Pads with zeros to eight digits: position 255 becomes 000000FF.
  std::snprintf(buf, sizeof buf, "%08zX", doc_.GetCursorPosition());
  s.Position = buf;
  if (doc_.GetSelCount() >= 1) {
    // The same bytes feed both readings: FF FF FF FF shows -1 as big-endian and 4294967295 as
    // little-endian.
    const std::vector<uint8_t> bytes = doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount());
    s.BigEndian = std::to_string(SelectionValueBE(bytes));
    s.LittleEndian = std::to_string(SelectionValueLE(bytes));
  }
  return s;
}

bool HexEditorSession::Find(std::string_view field, FindMode mode) {
  if (FindNext(doc_, SearchPattern(field, mode), mode)) return true;
  ShowError(*app_.UserPrompt, app_.Messages[kMsgNotFound]);
  return false;
}

void HexEditorSession::Import() {
  // The dialog state is shared and d refers to it directly, so whatever is set here stays for its
  // next user. FileName is cleared so that an earlier choice is not taken for a new one.
  FileDialogState& d = app_.OpenDialog;
  d.Filter = app_.Messages[kMsgAllFilesFilter];
  d.FilterIndex = 1;
  d.FileName.clear();
  d.InitialDir = app_.LastOpenedDirectory;
  if (!app_.RunOpenDialog() || d.FileName.empty()) return;
  std::vector<uint8_t> bytes;
  // The document is replaced only after the whole file was read; in the other two cases it keeps
  // its bytes and Modified its value.
  switch (ReadFileLimited(d.FileName, kMaxHexDocument, bytes)) {
    case ReadStatus::Ok:
      doc_.LoadBytes(bytes);
      Modified = true;
      return;
    case ReadStatus::TooLarge:
      TooLarge();
      return;
    case ReadStatus::CannotOpen:
      ShowError(*app_.UserPrompt, std::string(kHexTextCannotRead) + "\r\n" + PathText(d.FileName));
      return;
  }
}

void HexEditorSession::Export() {
  // Exporting leaves Modified alone, because a copy on disk does not save the edits into the node.
  FileDialogState& d = app_.SaveDialog;
  d.Filter = app_.Messages[kMsgAllFilesFilter];
  d.FilterIndex = 1;
  d.FileName.clear();
  d.InitialDir = app_.LastSavedDirectory;
  if (!app_.RunSaveDialog() || d.FileName.empty()) return;
  const std::vector<uint8_t> bytes = doc_.AllBytes();
  if (IsReadOnlyTarget(d.FileName) || !WriteFileReplacing(d.FileName, bytes)) {
    ShowError(*app_.UserPrompt, std::string(kHexTextCannotWrite) + "\r\n" + PathText(d.FileName));
  }
}

bool HexEditorSession::GuardarDatos() {
  const size_t n = doc_.GetDataSize();
  // Tested on the unpacked bytes, before packing, so that an empty document is refused whatever
  // PackData would make of it.
  if (n == 0) {
    ShowError(*app_.UserPrompt, kHexTextEmptyFile);
    return false;
  }
  std::vector<uint8_t> bytes = doc_.AllBytes();
  if (decompress_) bytes = PackData(bytes, kPackAll);
  // What counts is the size after packing, as that is what the node will hold.
  if (bytes.size() > static_cast<size_t>(kMaxNodeSize)) {
    TooLarge();
    return false;
  }
  SetNodeBytes(node_, bytes.data(), static_cast<int32_t>(bytes.size()));
  // Set only after the node has its new bytes, so a refused save does not mark the firmware as
  // changed.
  app_.FirmwareModified = true;
  return true;
}

bool HexEditorSession::Accept() {
  if (!Modified) return true;
  // On a refused save Modified stays set, so the edits are kept and another Accept tries again.
  if (!GuardarDatos()) return false;
  Modified = false;
  return true;
}

void HexEditorSession::StoreSettings(int windowWidth) const {
  app_.BytesPerLine = doc_.BytesPerLine();
  app_.ColumnWidth = doc_.BytesPerColumn();
  app_.HexEditorWidth = windowWidth;
}

}  // namespace tessera
