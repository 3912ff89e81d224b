/*
 * Holds the edit state of one class: the parsed class object and the position of the selected
 * variable, which is -1 when there is none. Open builds both from a node; the setters for a
 * variable's fields act on the selected one, so Select comes before them. A change is checked,
 * stored in the object and marked in Modified, and SaveToNode later writes the object back to the
 * node. Inserting, deleting and moving variables also shift the selection, to keep it on a valid
 * position.
 */
#include "editors/classdocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "shell/appstate.h"

namespace tessera {

namespace {

// Our own text for a number that the file cannot keep; the limit follows it.
constexpr char kNumberTooLargeMessage[] = "\xA1 El valor m\xE1ximo de este campo es ";

// The digits argument is a minimum width: Hex(10, 4) gives "000A", while a larger value is printed
// whole. Even the eight digits of a negative int fit the buffer.
std::string Hex(int value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

// How the file keeps the two length parameters of a type: the widths of its fields.
struct LengthWidths {
  int32_t Len1;
  int32_t Len2;
};

LengthWidths WidthsOf(int type) {
  switch (type) {
    case 0:
    case 1:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
      return {65535, 255};  // a byte Len2, then 16-bit Len1
    case 2:
    case 5:
      return {255, 0};  // a byte Len1; Len2 is not kept
    case 3:
    case 10:
      return {15, 15};  // four bits each
    default:
      // An unlisted type has no room for lengths, so SetNumber accepts only 0 for them.
      return {0, 0};
  }
}

}  // namespace

std::unique_ptr<ClassDocument> ClassDocument::Open(EditorContext& context, TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWClass> cls = TMHWClass::Create(&node, &why);
  if (cls == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  return std::unique_ptr<ClassDocument>(new ClassDocument(context, node, std::move(cls)));
}

ClassDocument::ClassDocument(EditorContext& context, TTreeNode& node,
                             std::unique_ptr<TMHWClass> cls)
    : EditorDocument(context, EditorKind::Class, node),
      class_(std::move(cls)),
      selected_(class_->Vars.empty() ? -1 : 0) {}

const TClassVariable& ClassDocument::Variable(int index) const {
  // A negative index turns into a huge size_t, so at() throws for it as it does for one past the
  // end.
  return class_->Vars.at(static_cast<size_t>(index));
}

TClassVariable* ClassDocument::Current() {
  return selected_ < 0 ? nullptr : &class_->Vars[static_cast<size_t>(selected_)];
}

std::string ClassDocument::NumberText(int index) const { return Hex(index, 4); }

std::string ClassDocument::TypeName(int type) const {
  return std::string(VariableTypeName(App().VariableTypes, type));
}

std::vector<std::string> ClassDocument::TypeItems() const {
  std::vector<std::string> items;
  // Items run in type order from 0, so an item's position in the list is its type number.
  for (int t = 0; t <= kLastStoredVariableType; ++t) {
    items.push_back(Hex(t, 1) + " - " + TypeName(t));
  }
  return items;
}

bool ClassDocument::ShowsLowerCase(int type) {
  return type == 0 || type == 1 || type == 6 || type == 8;
}

bool ClassDocument::ShowsPrecision(int type) { return type == 3; }

bool ClassDocument::ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // The cast above keeps isalnum defined for bytes from 0x80 up, and the second test refuses
    // those bytes whatever the locale says, so accented letters do not pass.
    if (!(std::isalnum(u) && u < 0x80) && c != '_' && c != '+' && c != '.') return false;
  }
  return true;
}

// Drops what is not a digit and moves the caret back by the number of characters dropped before
// it. With "a1b2" and the caret at 3, "a" and "b" go, the text becomes "12" and the caret 1, still
// just after the "1".
std::string ClassDocument::DigitsOnly(std::string_view text, int& caret) {
  std::string digits;
  int kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (static_cast<int>(i) < caret) {
      ++kept;  // a character before the caret went away
    }
  }
  caret = std::max(0, caret - kept);
  // Needed when the caret came in beyond the end of the text.
  if (caret > static_cast<int>(digits.size())) caret = static_cast<int>(digits.size());
  return digits;
}

int32_t ClassDocument::MaxNumber(int type, Number field) {
  switch (field) {
    case Number::Dim1:
    case Number::Dim2:
      return 65535;
    case Number::Len1:
      return WidthsOf(type).Len1;
    case Number::Len2:
      return WidthsOf(type).Len2;
  }
  return 0;
}

void ClassDocument::Select(int index) {
  // An index out of range leaves the selection as it was.
  if (index >= 0 && index < VarCount()) selected_ = index;
}

bool ClassDocument::SetName(const std::string& text) {
  TClassVariable* v = Current();
  // A refused name changes nothing; true also covers a name equal to the stored one, which does
  // not set Modified.
  if (v == nullptr || !ValidName(text)) return false;
  if (v->Name != text) {
    v->Name = text;
    Modified = true;
  }
  return true;
}

bool ClassDocument::SetClassName(const std::string& text) {
  if (text.empty()) return false;
  if (class_->ClassName != text) {
    class_->ClassName = text;
    Modified = true;
  }
  return true;
}

int32_t ClassDocument::NumberValue(Number field) const {
  if (selected_ < 0) return 0;
  const TClassVariable& v = Variable(selected_);
  switch (field) {
    case Number::Dim1:
      return v.Dim1;
    case Number::Dim2:
      return v.Dim2;
    case Number::Len1:
      return v.Len1;
    case Number::Len2:
      return v.Len2;
  }
  return 0;
}

ClassDocument::NumberResult ClassDocument::SetNumber(Number field, const std::string& digits) {
  TClassVariable* v = Current();
  if (v == nullptr || digits.empty()) return NumberResult::Empty;
  // At most five digits reach here; more are cut so that the value stays well inside 32 bits.
  int64_t value = 0;
  for (char c : digits.substr(0, 9)) {
    if (c < '0' || c > '9') return NumberResult::Empty;
    value = value * 10 + (c - '0');
  }
  // The limit depends on the variable's current type: 16 as Len1 is refused for type 3, whose
  // limit is 15, but stored for type 2, whose limit is 255. A refusal leaves the old value in
  // place.
  const int32_t max = MaxNumber(v->Type, field);
  if (value > max) {
    ShowError(kNumberTooLargeMessage + std::to_string(max) + " !");
    return NumberResult::TooLarge;
  }
  int32_t* target = field == Number::Dim1   ? &v->Dim1
                    : field == Number::Dim2 ? &v->Dim2
                    : field == Number::Len1 ? &v->Len1
                                            : &v->Len2;
  if (*target != value) {
    *target = static_cast<int32_t>(value);
    Modified = true;
  }
  return NumberResult::Stored;
}

void ClassDocument::SetType(int type) {
  TClassVariable* v = Current();
  if (v == nullptr || type < 0 || type > kLastStoredVariableType || v->Type == type) return;
  v->Type = static_cast<uint8_t>(type);
  // These two types are stored with no dimensions; changing to another type later does not bring
  // the old Dims back.
  if (type == 2 || type == 3) v->Dims = 0;
  Modified = true;
}

void ClassDocument::SetLowerCase(bool ticked) {
  TClassVariable* v = Current();
  // The tick is kept in Len2 as 1 or 0, the same field that Number::Len2 reads and writes.
  const int32_t value = ticked ? 1 : 0;
  if (v == nullptr || v->Len2 == value) return;
  v->Len2 = value;
  Modified = true;
}

void ClassDocument::NewVariable() {
  if (!class_->InsertVariable(selected_, App().Messages)) return;
  // With no variable selected this goes from -1 to 0, the first position.
  ++selected_;
  Modified = true;
}

bool ClassDocument::DeleteVariable() {
  // The last remaining variable cannot be deleted, so the selection stays valid afterwards.
  if (VarCount() < 2 || selected_ < 0 || !class_->DeleteVariable(selected_)) return false;
  // Deleting position 3 selects 2; deleting position 0 keeps 0, which is now the variable that
  // followed.
  selected_ = std::max(selected_ - 1, 0);
  Modified = true;
  return true;
}

void ClassDocument::MoveVariable(int from, int to) {
  if (from == to || !class_->MoveVariable(from, to)) return;
  // The selection follows the moved variable, even if another one was selected before; a refused
  // move leaves it alone.
  selected_ = to;
  Modified = true;
}

void ClassDocument::SaveToNode() {
  const ResourceStatus status = class_->SaveToNode();
  // Thrown because the override has no result to return; the text is the reason the class gave.
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera
