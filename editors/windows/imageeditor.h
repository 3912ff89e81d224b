#pragma once

#include "editors/windows/pictureeditor.h"

namespace tessera {

// The image editor: one image file shown at its size with a palette of the tree, exported to and
// imported from 4-bit BMP files.
class TForm4 : public TPictureEditor {
  Q_OBJECT

 public:
  // The window of an image node; null after an error box when the node holds no image.
  static TForm4* Create(EditorContext& context, TTreeNode* node);

  ImageDocument& Document() const;
  void CambiaIdioma() override;
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }
  QLabel* Label(int n) const { return labels_[static_cast<size_t>(n - 1)]; }

 private:
  explicit TForm4(std::unique_ptr<ImageDocument> document);

  std::array<QPushButton*, 4> buttons_{};
  std::array<QLabel*, 5> labels_{};
};

}  // namespace tessera
