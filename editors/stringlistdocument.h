#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "editors/editordocument.h"
#include "resources/stringlist.h"

namespace tessera {

// The string list editor's edit state: the list of one ".mp" file node and the string chosen for
// editing. Showing a string never changes it; only the user's edits store text, and each one
// marks the list modified.
class StringListDocument : public EditorDocument {
 public:
  // The document of a string list node, or none after an error box told the user why.
  static std::unique_ptr<StringListDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWStringsList& List() const { return *list_; }
  int Count() const { return static_cast<int>(list_->Strings.size()); }
  // The string being edited; -1 while the list holds none.
  int Selected() const { return selected_; }
  // Its text; empty while none is selected.
  const std::string& SelectedText() const;
  // The most characters a string of this list keeps: its length field holds 255 in the short form
  // of the file, 65535 in the long form.
  size_t MaxLength() const { return list_->LongLengths() ? 65535 : 255; }

  // Chooses the string to edit. Not an edit; an index outside the list changes nothing.
  void Select(int index);
  // The user changed the text of the selected string: it is stored, cut to MaxLength, and the
  // list is modified. Without a selected string nothing is stored. Returns what was stored.
  const std::string& EditText(const std::string& text);
  // A new, empty string after the selected one (the first one of an empty list), selected.
  void NewString();
  // Deletes the selected string; the same position is selected afterwards, or the new last one
  // when the last was deleted, or none when the list is empty. Nothing without a selection.
  void DeleteString();

 protected:
  // Refused with a message (and nothing stored) for a list that the file cannot hold: one
  // without strings, or one whose strings would start past the 16-bit offsets.
  void SaveToNode() override;

 private:
  StringListDocument(EditorContext& context, TTreeNode& node,
                     std::unique_ptr<TMHWStringsList> list);

  std::unique_ptr<TMHWStringsList> list_;
  int selected_ = -1;
};

}  // namespace tessera
