/*
 * Edits a byte document through a caret, a selection and a stack of undo steps. An edit notes the
 * old caret in a Step, changes the bytes and pushes the step only afterwards, so one refused for
 * size leaves no step behind. Undo takes the steps back newest first, which keeps their stored
 * positions valid. Changing the content also drops the selection, so its ends do not outlive the
 * bytes they referred to.
 */
#include "editors/hexdocument.h"

#include <algorithm>

namespace tessera {

// A value out of range gives the default, not the nearest bound: 40 becomes 16, not 32.
int ClampBytesPerLine(int value) {
  return value >= kMinBytesPerLine && value <= kMaxBytesPerLine ? value : 16;
}

int ClampColumnWidth(int value) { return value == 1 || value == 2 || value == 4 ? value : 4; }

// The caret's column, InsertMode and the grid layout are kept.
void HexDocument::CreateEmptyFile() {
  bytes_.Clear();
  undo_.clear();
  caret_ = 0;
  nibble_ = 0;
  selecting_ = false;
}

bool HexDocument::LoadBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxHexDocument) return false;
  CreateEmptyFile();
  bytes_.Insert(0, bytes);
  return true;
}

HexDocument::Step HexDocument::StartStep(const char* description, size_t pos) const {
  Step s;
  s.Description = description;
  s.Pos = pos;
  s.Caret = caret_;
  s.Nibble = nibble_;
  s.InChar = inChar_;
  return s;
}

bool HexDocument::InsertBuffer(std::span<const uint8_t> bytes, size_t pos) {
  if (!Fits(bytes.size())) return false;
  // The step stores this clamped position, so Undo erases where the bytes really went.
  pos = std::min(pos, bytes_.size());
  selecting_ = false;
  if (bytes.empty()) return true;
  Step s = StartStep(kInsertBufferStep, pos);
  s.Inserted = bytes.size();
  bytes_.Insert(pos, bytes);
  undo_.push_back(std::move(s));
  return true;
}

bool HexDocument::ReplaceSelection(std::span<const uint8_t> bytes) {
  if (!selecting_) {
    const size_t at = caret_;
    if (!InsertBuffer(bytes, at)) return false;
    caret_ = at + bytes.size();
    nibble_ = 0;
    return true;
  }
  const size_t low = SelectionLow();
  const size_t count = GetSelCount();
  // Only growth needs room, and the unsigned difference would wrap if fewer bytes came in.
  // Replacing 4 bytes by 6 needs room for 2.
  if (bytes.size() > count && !Fits(bytes.size() - count)) return false;
  Step s = StartStep("Replace selection", low);
  s.Removed = bytes_.Copy(low, count);
  s.Inserted = bytes.size();
  bytes_.Erase(low, count);
  bytes_.Insert(low, bytes);
  undo_.push_back(std::move(s));
  selecting_ = false;
  caret_ = low + bytes.size();
  nibble_ = 0;
  return true;
}

void HexDocument::DeleteSelection() {
  if (!selecting_) return;
  const size_t low = SelectionLow();
  const size_t count = GetSelCount();
  Step s = StartStep("Delete selection", low);
  s.Removed = bytes_.Copy(low, count);
  bytes_.Erase(low, count);
  undo_.push_back(std::move(s));
  selecting_ = false;
  caret_ = low;
  nibble_ = 0;
}

std::string HexDocument::UndoDescription() const {
  return undo_.empty() ? std::string() : undo_.back().Description;
}

void HexDocument::Undo() {
  if (undo_.empty()) return;
  Step s = std::move(undo_.back());
  undo_.pop_back();
  // The inserted bytes go first. Both calls work at the same position, so the reverse order would
  // erase the bytes just restored.
  bytes_.Erase(s.Pos, s.Inserted);
  bytes_.Insert(s.Pos, s.Removed);
  selecting_ = false;
  caret_ = std::min(s.Caret, bytes_.size());
  nibble_ = s.Nibble;
  inChar_ = s.InChar;
}

// Leaves the caret alone: the callers move it after success, since a high digit stays on its byte.
// At the end of the document the byte is appended even when insert is false.
bool HexDocument::PutByte(uint8_t value, bool insert, const char* description) {
  const size_t pos = caret_;
  Step s = StartStep(description, pos);
  s.Inserted = 1;
  if (insert || pos == bytes_.size()) {
    if (!Fits(1)) return false;
    const uint8_t one[1] = {value};
    bytes_.Insert(pos, one);
  } else {
    s.Removed.push_back(bytes_.At(pos));
    bytes_.Set(pos, value);
  }
  undo_.push_back(std::move(s));
  selecting_ = false;
  return true;
}

bool HexDocument::TypeHexDigit(char digit) {
  const int v = HexDigitValue(digit);
  if (inChar_ || v < 0) return false;
  const size_t pos = caret_;
  const bool onByte = pos < bytes_.size();
  if (nibble_ == 0) {
    const bool insert = InsertMode || !onByte;
    // A new byte starts with low digit 0, an overwritten one keeps its own. Typing 4 then 1 over
    // 0x7F gives 0x4F, then 0x41; inserting gives 0x40, then 0x41.
    const uint8_t low = insert ? 0 : static_cast<uint8_t>(bytes_.At(pos) & 0x0F);
    if (!PutByte(static_cast<uint8_t>(v << 4 | low), insert, "Typing")) return false;
    nibble_ = 1;
    return true;
  }
  // The low digit of the byte under the caret (it exists: the caret reached its low digit on it).
  const uint8_t high = onByte ? static_cast<uint8_t>(bytes_.At(pos) & 0xF0) : 0;
  // Replaces even in InsertMode, because the high digit already made the byte.
  if (!PutByte(static_cast<uint8_t>(high | v), false, "Typing")) return false;
  caret_ = pos + 1;
  nibble_ = 0;
  return true;
}

bool HexDocument::TypeCharacter(uint8_t value) {
  if (!inChar_) return false;
  if (!PutByte(value, InsertMode, "Typing")) return false;
  caret_ += 1;
  return true;
}

void HexDocument::SetInCharField(bool inChar) {
  inChar_ = inChar;
  nibble_ = 0;
}

size_t HexDocument::GetSelCount() const {
  if (!selecting_) return 0;
  // Both ends count and may be in either order: 7 and 3 select 5 bytes.
  return std::max(selStart_, selEnd_) - std::min(selStart_, selEnd_) + 1;
}

size_t HexDocument::SelectionLow() const {
  return selecting_ ? std::min(selStart_, selEnd_) : caret_;
}

void HexDocument::SetSelStart(size_t pos) {
  selecting_ = false;
  caret_ = std::min(pos, bytes_.size());
  nibble_ = 0;
}

void HexDocument::SetSelEnd(size_t pos) {
  if (bytes_.empty()) return;
  const size_t last = bytes_.size() - 1;
  // A caret past the last byte selects from the last byte.
  selStart_ = std::min(caret_, last);
  selEnd_ = std::min(pos, last);
  selecting_ = true;
}

void HexDocument::MoveCaret(size_t pos, int nibble, bool extend) {
  pos = std::min(pos, bytes_.size());
  if (extend && !bytes_.empty()) {
    const size_t last = bytes_.size() - 1;
    // The first extending move fixes this end at the old caret, so caret_ may change only
    // afterwards. Later moves shift just selEnd_.
    if (!selecting_) selStart_ = std::min(caret_, last);
    selEnd_ = std::min(pos, last);
    selecting_ = true;
  } else {
    selecting_ = false;
  }
  caret_ = pos;
  // The low digit can be chosen only in the hex column and on an existing byte.
  nibble_ = inChar_ || pos == bytes_.size() ? 0 : (nibble != 0 ? 1 : 0);
}

void HexDocument::SelectAll() {
  if (bytes_.empty()) {
    selecting_ = false;
    return;
  }
  caret_ = 0;
  nibble_ = 0;
  selStart_ = 0;
  selEnd_ = bytes_.size() - 1;
  selecting_ = true;
}

}  // namespace tessera
