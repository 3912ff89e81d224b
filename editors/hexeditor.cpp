/*
 * Runs the commands of a hex editor on an in-memory copy of one file node's bytes. Open takes the
 * stored bytes, or unpacks them, and the constructor loads them into doc_; the editing commands
 * change doc_ and set Modified, not the node. Accept starts a save only when Modified is set, and
 * SaveToNode packs the bytes again if they were unpacked and puts them in the node. Layout
 * settings are read from App() on construction and written back by StoreSettings.
 */
#include "editors/hexeditor.h"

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

// The message texts are Windows-1252, so a path is converted before it is appended to one. The
// result is for display only: the file calls get the unconverted path, since the conversion may
// lose characters.
std::string PathText(const std::string& path) { return Utf8ToCp1252Lossy(path); }

}  // namespace

// The literal is split after \xED because a hex escape takes in every hex digit that follows it:
// joined, the "a" would become part of the escape.
const char* const kHexTextTooLargeToShow =
    "\xA1 El archivo descomprimido ocupar\xED"
    "a m\xE1s de 64 MB y no se puede mostrar entero !";
const char* const kHexTextEmptyFile =
    "\xA1 El archivo no puede quedar vac\xEDo: no se han guardado los cambios !";
const char* const kHexTextTooLarge = "\xA1 El archivo no puede ocupar m\xE1s de 64 MB !";
const char* const kHexTextCannotRead = "\xA1 No se ha podido leer el archivo !";
const char* const kHexTextCannotWrite = "\xA1 El fichero no se ha podido guardar !";

int HexWindowWidth(int setting, int current) {
  // With the minimum of 601, a setting of 600 gives current, while 601 is taken.
  return setting >= kHexWindowMinWidth ? setting : current;
}

int32_t SelectionValueBE(std::span<const uint8_t> bytes) {
  uint32_t v = 0;
  // Each step shifts the earlier bytes up, and what passes 32 bits falls out: 01 02 03 04 05 ends
  // as 02030405. FF alone gives 255, FF FF FF FF gives -1 after the cast, and no bytes give 0.
  for (uint8_t b : bytes) v = v << 8 | b;
  return static_cast<int32_t>(v);
}

uint32_t SelectionValueLE(std::span<const uint8_t> bytes) {
  // The cap of 4 keeps the value within 32 bits; a shorter selection is read at its own length, so
  // 01 02 gives 0201, which is 513.
  return ReadLE(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 4)));
}

std::unique_ptr<HexEditorDocument> HexEditorDocument::Open(EditorContext& context, TTreeNode* node,
                                                           bool decompress) {
  if (node == nullptr || !node->IsFile()) return nullptr;
  const std::vector<uint8_t>& stored = node->Data().Data;
  if (!decompress) {
    // The constructor takes its bytes by value, so stored is copied and edits stay out of the node
    // until SaveToNode.
    return std::unique_ptr<HexEditorDocument>(new HexEditorDocument(context, *node, false, stored));
  }
  // Decoded in full up to what a document may hold; the decoder says when the stream goes on.
  UnpackResult unpacked = UnpackData(stored, std::min(UnpackBound(stored.size()), kMaxHexDocument));
  if (unpacked.Cut) {
    tessera::ShowError(*context.App().UserPrompt, kHexTextTooLargeToShow);
    return nullptr;
  }
  return std::unique_ptr<HexEditorDocument>(
      new HexEditorDocument(context, *node, true, std::move(unpacked.Data)));
}

HexEditorDocument::HexEditorDocument(EditorContext& context, TTreeNode& node, bool decompress,
                                     std::vector<uint8_t> bytes)
    : EditorDocument(context, EditorKind::Hex, node), decompress_(decompress) {
  doc_.SetBytesPerLine(App().BytesPerLine);
  doc_.SetBytesPerColumn(App().ColumnWidth);
  doc_.CreateEmptyFile();
  // The load goes in as an inserted buffer, the kind of step that Undo refuses to revert, so
  // undoing cannot take the file's own bytes away. Modified is not set here, so a document that
  // was only opened is not saved.
  doc_.InsertBuffer(bytes, 0);
  doc_.SetSelStart(0);
}

std::string HexEditorDocument::Caption() const {
  return EditorCaption(App().Messages[kMsgHexTitle], " ", *nodoAbierto);
}

void HexEditorDocument::TooLarge() const { ShowError(kHexTextTooLarge); }

std::optional<std::string> HexEditorDocument::Copy() const {
  if (doc_.GetSelCount() == 0) return std::nullopt;
  return BytesToHexText(doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount()));
}

std::string HexEditorDocument::Cut() {
  std::string text;
  if (doc_.GetSelCount() > 0) {
    // The text has to be taken before DeleteSelection removes the bytes.
    text = BytesToHexText(doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount()));
  }
  doc_.DeleteSelection();
  Modified = true;
  return text;
}

void HexEditorDocument::Paste(std::string_view clipboardText) {
  const std::vector<uint8_t> bytes = HexTextToBytes(clipboardText);
  if (!doc_.ReplaceSelection(bytes)) {
    TooLarge();
    return;
  }
  Modified = true;
}

void HexEditorDocument::Delete() {
  doc_.DeleteSelection();
  Modified = true;
}

void HexEditorDocument::Undo() {
  // Only the latest step is examined, so a buffer insertion on top also keeps the older edits
  // below it from being undone.
  if (!doc_.CanUndo() || doc_.UndoDescription() == kInsertBufferStep) return;
  doc_.Undo();
  Modified = true;
}

bool HexEditorDocument::Type(uint8_t key) {
  if (doc_.GetInCharField()) {
    // Set before the result is known, so Modified can be true even when TypeCharacter returns
    // false.
    Modified = true;
    return doc_.TypeCharacter(key);
  }
  const char c = static_cast<char>(key);
  if (HexDigitValue(c) < 0) return false;
  Modified = true;
  return doc_.TypeHexDigit(c);
}

HexStatus HexEditorDocument::Status() const {
  HexStatus s;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08zX", doc_.GetCursorPosition());
  s.Position = buf;
  if (doc_.GetSelCount() >= 1) {
    const std::vector<uint8_t> bytes = doc_.BufferFromFile(doc_.SelectionLow(), doc_.GetSelCount());
    s.BigEndian = std::to_string(SelectionValueBE(bytes));
    s.LittleEndian = std::to_string(SelectionValueLE(bytes));
  }
  return s;
}

bool HexEditorDocument::Find(std::string_view field, FindMode mode) {
  // FindNext also returns false for an empty pattern or an empty document, so those show the same
  // message.
  if (FindNext(doc_, SearchPattern(field, mode), mode)) return true;
  ShowError(App().Messages[kMsgNotFound]);
  return false;
}

void HexEditorDocument::Import() {
  // The dialog keeps the default extension it last had.
  const std::string file =
      AskFileToOpen(App().Messages[kMsgAllFilesFilter], App().OpenDialog.DefaultExt);
  if (file.empty()) return;
  std::vector<uint8_t> bytes;
  switch (ReadFileLimited(file, kMaxHexDocument, bytes)) {
    case ReadStatus::Ok:
      doc_.LoadBytes(bytes);
      Modified = true;
      return;
    case ReadStatus::TooLarge:
      TooLarge();
      return;
    case ReadStatus::CannotOpen:
      ShowError(std::string(kHexTextCannotRead) + "\r\n" + PathText(file));
      return;
  }
}

void HexEditorDocument::Export() {
  const std::string file =
      AskFileToSave(App().Messages[kMsgAllFilesFilter], App().SaveDialog.DefaultExt, true);
  if (file.empty()) return;
  const std::vector<uint8_t> bytes = doc_.AllBytes();
  // The read-only test comes first; when it holds, no write is attempted.
  if (IsReadOnlyTarget(file) || !WriteFileReplacing(file, bytes)) {
    ShowError(std::string(kHexTextCannotWrite) + "\r\n" + PathText(file));
  }
}

void HexEditorDocument::SaveToNode() {
  if (doc_.GetDataSize() == 0) throw HexSaveRefused(kHexTextEmptyFile);
  std::vector<uint8_t> bytes = doc_.AllBytes();
  if (decompress_) bytes = PackData(bytes, kPackAll);
  // The limit applies to the form that is stored, so it is tested after packing and before the
  // node is touched.
  if (bytes.size() > static_cast<size_t>(kMaxNodeSize)) throw HexSaveRefused(kHexTextTooLarge);
  SetNodeBytes(nodoAbierto, bytes.data(), static_cast<int32_t>(bytes.size()));
}

void HexEditorDocument::Accept() {
  if (Modified) Ok();
}

void HexEditorDocument::StoreSettings(int windowWidth) const {
  App().BytesPerLine = doc_.BytesPerLine();
  App().ColumnWidth = doc_.BytesPerColumn();
  App().HexEditorWidth = windowWidth;
}

}  // namespace tessera
