#pragma once

#include <array>
#include <functional>
#include <memory>

#include "editors/palettedocument.h"
#include "editors/windows/editorwindow.h"
#include "platform/bitmap.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace tessera {

// The palette editor: the 16 colours of a palette file as swatches, eight to a row, each with its
// name and its mode underneath. A left click on a swatch opens the colour dialog for that entry, a
// right click the swatch's menu of six modes. Importar / Exportar exchange the palette with
// JASC-PAL files (and take it from a BMP file's colour table).
class TForm3 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of a palette node; null after an error box when the node holds no palette.
  static TForm3* Create(EditorContext& context, TTreeNode* node);

  PaletteDocument& Document() const;

  void CambiaIdioma() override;
  // Paints the swatches from the palette; writes the mode labels.
  void ColorPaneles();
  void EtiqModos();

  // The colour dialog: given the current colour, true with the colour chosen when confirmed.
  // A standard colour dialog unless replaced (tests answer it themselves).
  std::function<bool(RgbColor& colour)> ColorDialog1;

  QLabel* Swatch(int entry) const { return panels_[static_cast<size_t>(entry)]; }
  QLabel* NameLabel(int entry) const { return names_[static_cast<size_t>(entry)]; }
  QLabel* ModeLabel(int entry) const { return modes_[static_cast<size_t>(entry)]; }
  QMenu* ModeMenu(int entry) const { return menus_[static_cast<size_t>(entry)]; }
  // The mode menu item k (entry k div 6, mode k mod 6).
  QAction* ModeItem(int k) const { return modeItems_[static_cast<size_t>(k)]; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

  // A left click on swatch N (1..16).
  void PanelClick(int n);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TForm3(std::unique_ptr<PaletteDocument> document);

  std::array<QLabel*, kPaletteEntries> panels_{};
  std::array<QLabel*, kPaletteEntries> names_{};
  std::array<QLabel*, kPaletteEntries> modes_{};
  std::array<QMenu*, kPaletteEntries> menus_{};
  std::array<QAction*, PaletteDocument::kModeHandlerCount> modeItems_{};
  std::array<QPushButton*, 4> buttons_{};
  QFrame* bevel_ = nullptr;
};

}  // namespace tessera
