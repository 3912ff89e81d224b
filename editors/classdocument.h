#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editors/editordocument.h"
#include "resources/class.h"

namespace tessera {

// The class editor's edit state: the class of one ".cl" file node and the variable chosen for
// editing. Each setter is what leaving one field of the window does; it stores a value only when
// the file can keep it, and marks the class modified only when something changed.
class ClassDocument : public EditorDocument {
 public:
  // The four number fields of a variable.
  enum class Number : uint8_t { Dim1, Dim2, Len1, Len2 };
  // What leaving a number field did.
  enum class NumberResult : uint8_t { Stored, Empty, TooLarge };

  // Characters a name field takes.
  static constexpr int kNameLength = 16;
  // Digits a number field takes.
  static constexpr int kNumberDigits = 5;

  // The document of a class node, or none after an error box told the user why.
  static std::unique_ptr<ClassDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWClass& Class() const { return *class_; }
  int VarCount() const { return class_->VarCount(); }
  // The variable being edited; -1 while the class has none.
  int Selected() const { return selected_; }
  const TClassVariable& Variable(int index) const;

  // The texts of the grid's row of variable i: its number in four hexadecimal digits, its name,
  // the name of its type.
  std::string NumberText(int index) const;
  std::string TypeName(int type) const;
  // The items of the type list: each type the file can store, as its number in hexadecimal, " - "
  // and its name ("A - ..." for type 10). The item's position is the type.
  std::vector<std::string> TypeItems() const;

  // Which of the precision field and the lower-case box a type shows: the box for types 0, 1, 6
  // and 8, the precision for type 3, neither for the others.
  static bool ShowsLowerCase(int type);
  static bool ShowsPrecision(int type);

  // A variable name may hold 0-9, A-Z, a-z, "_", "+" and "."; an empty one is no name.
  static bool ValidName(std::string_view name);
  // What typing leaves in a number field: the text upper-cased and every character other than a
  // digit removed; caret, a position in text, is moved to the same place in the result.
  static std::string DigitsOnly(std::string_view text, int& caret);
  // The most a number field of a variable of type `type` holds in the file: 65535 for the
  // dimensions; Len1 65535, 255 or 15 and Len2 255, 15 or 0 by the width of its field.
  static int32_t MaxNumber(int type, Number field);

  void Select(int index);
  // The variable name field was left with text: a valid name is stored; otherwise false and the
  // field shows the stored name again.
  bool SetName(const std::string& text);
  // The class name field was left: a non-empty text is stored, an empty one is refused.
  bool SetClassName(const std::string& text);
  // A number field was left with its digits: empty text is refused (the field shows the stored
  // value again); a value above what the file holds for the variable's type is refused with a
  // message that names the limit; any other value is stored.
  NumberResult SetNumber(Number field, const std::string& digits);
  int32_t NumberValue(Number field) const;
  // A type chosen from the list; types 2 and 3 make the variable a single value's count of
  // dimensions 0.
  void SetType(int type);
  // The lower-case box: Len2 1 when ticked, 0 when not.
  void SetLowerCase(bool ticked);
  // A new variable after the selected one (the first of a class without variables), selected.
  void NewVariable();
  // Deletes the selected variable while at least two are left; the one before it is selected
  // (the new first one when the first was deleted). False when nothing was deleted.
  bool DeleteVariable();
  // The variable at from moves to position to; the one moved stays selected.
  void MoveVariable(int from, int to);

 protected:
  // Refused with a message (and nothing stored) for a value that the file cannot keep.
  void SaveToNode() override;

 private:
  ClassDocument(EditorContext& context, TTreeNode& node, std::unique_ptr<TMHWClass> cls);
  TClassVariable* Current();

  std::unique_ptr<TMHWClass> class_;
  int selected_ = -1;
};

}  // namespace tessera
