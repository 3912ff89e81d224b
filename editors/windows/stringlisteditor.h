#pragma once

#include <array>
#include <memory>

#include "editors/stringlistdocument.h"
#include "editors/windows/editorwindow.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessera {

// The string list editor: one string of the list at a time in a text box, the string chosen by
// its number in the list beside "Texto :", small buttons that open the virtual keyboard, add a
// string after the one shown and delete the one shown.
//
// The text box shows each line feed of a string as a line break and each carriage return as the
// symbol for a carriage return (U+240D), so that what it shows maps back to the stored bytes
// exactly: showing a string never changes it, and editing one keeps the parts that were not
// touched. Every change the user makes (typing, pasting, dropping, deleting, the keyboard's text)
// is stored at once, cut to the most a string of the list holds, and marks the list modified.
// While the list holds no string the box is empty and read-only.
class TForm6 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of a string list node; null after an error box when the node holds no list.
  static TForm6* Create(EditorContext& context, TTreeNode* node);

  StringListDocument& Document() const;
  void CambiaIdioma() override;

  QPlainTextEdit* Memo1() const { return memo1_; }
  QComboBox* ComboBox1() const { return combo1_; }
  QLabel* Label1() const { return label1_; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }
  QToolButton* BitBtn(int n) const { return bitBtns_[static_cast<size_t>(n - 1)]; }

  // The handlers of the controls.
  void ComboBox1Change(int index);
  void Memo1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 private:
  explicit TForm6(std::unique_ptr<StringListDocument> document);
  // The numbers 0 to count - 1 in the list, the selected one chosen.
  void FillIndices();
  // Shows the selected string; the program's own display, not an edit.
  void ShowSelected();

  QPlainTextEdit* memo1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label1_ = nullptr;
  std::array<QPushButton*, 2> buttons_{};
  std::array<QToolButton*, 3> bitBtns_{};
};

}  // namespace tessera
