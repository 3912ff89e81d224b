#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editors/editordocument.h"
#include "editors/hexdocument.h"
#include "editors/hexfind.h"

namespace tessera {

class TTreeNode;

// Texts the hex editor shows where the message table has none.
extern const char* const kHexTextTooLargeToShow;
extern const char* const kHexTextEmptyFile;
extern const char* const kHexTextTooLarge;
extern const char* const kHexTextCannotRead;
extern const char* const kHexTextCannotWrite;

// The window sizes of the hex editor: its design size and the smallest it accepts.
inline constexpr int kHexWindowWidth = 881;
inline constexpr int kHexWindowHeight = 530;
inline constexpr int kHexWindowMinWidth = 601;
inline constexpr int kHexWindowMinHeight = 401;
// The width a new hex window takes from the setting: the setting when the window may be that
// wide, else the width it has.
int HexWindowWidth(int setting, int current);

// Values of selected bytes as the status line shows them: big-endian over all the bytes in 32
// bits (so the last four count), and little-endian over the first four.
int32_t SelectionValueBE(std::span<const uint8_t> bytes);
uint32_t SelectionValueLE(std::span<const uint8_t> bytes);

// The texts of the status line under the grid. The values are absent when nothing is selected:
// the labels then keep what they showed.
struct HexStatus {
  std::string Position;  // the caret as 8 upper-case hexadecimal digits
  std::optional<std::string> BigEndian;
  std::optional<std::string> LittleEndian;
};

// A save that the hex editor refuses; its text is the message the user is shown. The editor
// window's handlers catch it and show the text in an error box, and the window stays open.
class HexSaveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the hex editor window does, without the window: it holds the byte document made from one
// file node (its stored bytes, or those bytes unpacked), runs the window's commands on it and
// writes the bytes back into the node. Questions and errors go through the program's prompt.
// `Modified` is set by every command that may change the bytes: typing, cut, paste, delete, undo
// and import.
class HexEditorDocument : public EditorDocument {
 public:
  // The document for a file node. With decompress the node's stored bytes are unpacked first; a
  // stream that would unpack to more than a document may hold is refused with a message rather
  // than shown cut, and null is returned. Null, silently, for a node that is not a file.
  static std::unique_ptr<HexEditorDocument> Open(EditorContext& context, TTreeNode* node,
                                                 bool decompress);

  HexDocument& Document() { return doc_; }
  const HexDocument& Document() const { return doc_; }
  bool Decompressed() const { return decompress_; }

  // The window's caption: the hex editor's title, the node's parent and the node.
  std::string Caption() const;

  // Clipboard commands. Copy gives the text for the clipboard, or nothing (the clipboard stays
  // as it is) when no byte is selected. Cut always gives a text, empty without a selection, and
  // removes the selected bytes. Paste turns the clipboard text into bytes and puts them in place
  // of the selection or at the caret; a result beyond the size limit is refused with a message.
  std::optional<std::string> Copy() const;
  std::string Cut();
  void Paste(std::string_view clipboardText);
  void Delete();
  void SelectAll() { doc_.SelectAll(); }
  // Reverts the last edit unless it is the loading of the bytes or a paste at the caret.
  void Undo();
  // A key typed into the grid: a hexadecimal digit in the hex column or any character in the
  // character column (Windows-1252 code). True when it changed the bytes.
  bool Type(uint8_t key);

  HexStatus Status() const;

  // Runs a search as the find dialog does; a miss shows the "not found" message.
  bool Find(std::string_view field, FindMode mode);

  // Replaces the bytes by a file's, chosen in the shared open dialog.
  void Import();
  // Writes the bytes to a file chosen in the shared save dialog.
  void Export();

  // OK: saves (GuardarDatos) only when there are edits, so that opening a file and confirming
  // never rewrites it; then Modified clears. Throws HexSaveRefused as the save does.
  void Accept();

  // The layout and the width go back into the settings when the window closes.
  void StoreSettings(int windowWidth) const;

 protected:
  // Writes the bytes back into the node, packed again when they were shown unpacked. Refused with
  // HexSaveRefused, the node unchanged, when the bytes are empty (a file of an image holds at
  // least one byte) or too large for a node.
  void SaveToNode() override;

 private:
  HexEditorDocument(EditorContext& context, TTreeNode& node, bool decompress,
                    std::vector<uint8_t> bytes);
  void TooLarge() const;

  bool decompress_;
  HexDocument doc_;
};

}  // namespace tessera
