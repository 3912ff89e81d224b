#pragma once

#include "editors/windows/pictureeditor.h"

class QToolButton;

namespace tessera {

// The icon collection editor: the icons of one collection file, one at a time, with a palette of
// the tree; icons are exported, replaced, inserted from BMP files and deleted.
class TForm5 : public TPictureEditor {
  Q_OBJECT

 public:
  static TForm5* Create(EditorContext& context, TTreeNode* node);

  IconDocument& Document() const;
  void CambiaIdioma() override;
  QComboBox* ComboBox2() const { return combo2_; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }
  QToolButton* BitBtn(int n) const { return bitBtns_[static_cast<size_t>(n - 1)]; }
  QLabel* Label(int n) const { return labels_[static_cast<size_t>(n - 1)]; }

 protected:
  void ComboBox1Change() override;

 private:
  explicit TForm5(std::unique_ptr<IconDocument> document);
  // Fills the icon list from the collection and selects the current icon.
  void FillIcons();
  // Draws the current icon and lays the window out.
  void ShowCurrent();

  QComboBox* combo2_ = nullptr;
  std::array<QPushButton*, 4> buttons_{};
  std::array<QToolButton*, 2> bitBtns_{};
  std::array<QLabel*, 6> labels_{};
};

}  // namespace tessera
