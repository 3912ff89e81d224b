#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editors/hexbytes.h"
#include "firmware/nodes.h"

namespace tessera {

// Largest document the hex editor holds: what one file node of an image may hold.
inline constexpr size_t kMaxHexDocument = static_cast<size_t>(kMaxNodeSize);

// The layouts the grid can draw: 12 to 32 bytes per line, columns of 1, 2 or 4 bytes. Values from
// elsewhere (the settings file) outside them give the defaults 16 and 4.
inline constexpr int kMinBytesPerLine = 12;
inline constexpr int kMaxBytesPerLine = 32;
int ClampBytesPerLine(int value);
int ClampColumnWidth(int value);

// The description of the undo step that loading bytes and inserting a buffer record; the editor
// window does not undo such a step.
inline constexpr const char* kInsertBufferStep = "Insert buffer";

// A byte document with a caret and a selection, as the hex grid edits it.
//
// The caret stands on a byte (or just past the last one, where typing appends), in the hex column
// on its high or low digit or in the character column. A selection is a range of whole bytes
// between two ends, both included; with nothing selected the count is 0.
class HexDocument {
 public:
  HexDocument() = default;

  // Content.
  size_t GetDataSize() const { return bytes_.size(); }
  uint8_t At(size_t pos) const { return bytes_.At(pos); }
  // A copy of at most count bytes from pos.
  std::vector<uint8_t> BufferFromFile(size_t pos, size_t count) const {
    return bytes_.Copy(pos, count);
  }
  std::vector<uint8_t> AllBytes() const { return bytes_.All(); }

  // Starts an empty document without undo steps.
  void CreateEmptyFile();
  // Replaces the whole content (a file loaded from disk); the undo steps are dropped and the caret
  // goes to the first byte. False, with nothing changed, when the bytes exceed the limit.
  bool LoadBytes(std::span<const uint8_t> bytes);
  // Inserts bytes at pos (at most the size); the caret stays. Records a step kInsertBufferStep.
  // False, with nothing changed, when the result would exceed the limit.
  bool InsertBuffer(std::span<const uint8_t> bytes, size_t pos);
  // Replaces the selected bytes by the given ones (one undo step), or, with nothing selected,
  // inserts them at the caret as InsertBuffer does. The caret ends after the new bytes.
  bool ReplaceSelection(std::span<const uint8_t> bytes);
  // Removes the selected bytes; the caret goes to where they began. Nothing without a selection.
  void DeleteSelection();

  bool CanUndo() const { return !undo_.empty(); }
  // Description of the last step; empty when there is none.
  std::string UndoDescription() const;
  // Reverts the last step and puts the caret where it was before it.
  void Undo();

  // Typing. In the hex column a hexadecimal digit (either case) sets the digit under the caret
  // and moves on by one digit; in the character column any byte replaces the byte under the
  // caret and moves on by one byte. On the position after the last byte the typed digit or
  // character appends a byte. With InsertMode a digit typed on a high digit, or a character,
  // inserts a byte instead. Each typed key is one undo step. False when nothing changed (not a
  // digit in the hex column, or the document is full).
  bool TypeHexDigit(char digit);
  bool TypeCharacter(uint8_t value);
  bool InsertMode = false;

  // Caret and selection.
  size_t GetCursorPosition() const { return caret_; }
  // 0 for the high digit, 1 for the low one.
  int CaretNibble() const { return nibble_; }
  bool GetInCharField() const { return inChar_; }
  void SetInCharField(bool inChar);
  bool HasSelection() const { return selecting_; }
  size_t GetSelStart() const { return selecting_ ? selStart_ : caret_; }
  size_t GetSelEnd() const { return selecting_ ? selEnd_ : caret_; }
  size_t GetSelCount() const;
  // The lower of the two selection ends (the caret without a selection).
  size_t SelectionLow() const;
  // Clears the selection and moves the caret to pos (at most the size) on its high digit.
  void SetSelStart(size_t pos);
  // Selects from the caret to pos, both included; the caret stays. Nothing in an empty document.
  void SetSelEnd(size_t pos);
  // Moves the caret as the keys and the mouse do: with extend the selection runs from where it
  // started (or from the caret) to the new position, else it is cleared.
  void MoveCaret(size_t pos, int nibble, bool extend);
  // Selection from the first to the last byte; nothing in an empty document.
  void SelectAll();

  // Layout of the grid, clamped to what it can draw.
  int BytesPerLine() const { return bytesPerLine_; }
  void SetBytesPerLine(int value) { bytesPerLine_ = ClampBytesPerLine(value); }
  int BytesPerColumn() const { return bytesPerColumn_; }
  void SetBytesPerColumn(int value) { bytesPerColumn_ = ClampColumnWidth(value); }

  // First position at or after start where the whole pattern lies up to last, or -1 (see
  // HexBytes::Find).
  int64_t Find(std::span<const uint8_t> pattern, size_t start, size_t last, bool ignoreCase) const {
    return bytes_.Find(pattern, start, last, ignoreCase);
  }

 private:
  struct Step {
    std::string Description;
    size_t Pos = 0;
    std::vector<uint8_t> Removed;  // the bytes that stood at Pos before the step
    size_t Inserted = 0;           // how many bytes the step put at Pos
    size_t Caret = 0;
    int Nibble = 0;
    bool InChar = false;
  };
  Step StartStep(const char* description, size_t pos) const;
  bool Fits(size_t added) const { return added <= kMaxHexDocument - bytes_.size(); }
  // Puts value at the caret (replacing, appending or inserting) and records the step.
  bool PutByte(uint8_t value, bool insert, const char* description);

  HexBytes bytes_;
  std::vector<Step> undo_;
  size_t caret_ = 0;
  int nibble_ = 0;
  bool inChar_ = false;
  bool selecting_ = false;
  size_t selStart_ = 0;
  size_t selEnd_ = 0;
  int bytesPerLine_ = 16;
  int bytesPerColumn_ = 4;
};

}  // namespace tessera
