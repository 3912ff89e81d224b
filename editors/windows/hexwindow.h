#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "editors/hexeditor.h"
#include "editors/windows/editorwindow.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace tessera {

class THexGrid;

// The hex editor window: the bytes of any file node in a hexadecimal grid, either as stored or
// unpacked (then saved packed again). Below the grid the caret's position and the big- and
// little-endian values of the selection; the menus import and export the bytes, edit them through
// the clipboard as hexadecimal text, search them (the shared find dialog) and set the grid's
// layout, which the settings keep for the next hex window together with the window's width.
class TForm7 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of a file node; null when the node is no file or its bytes cannot be shown (after
  // telling the user).
  static TForm7* Create(EditorContext& context, TTreeNode* node, bool decompress);
  ~TForm7() override;

  HexEditorDocument& Document() const;
  THexGrid* HexEditor1() const { return grid_; }
  QLabel* Label(int n) const { return labels_[static_cast<size_t>(n - 1)]; }
  QPushButton* Button(int n) const { return n == 1 ? ok_ : cancel_; }
  QMenuBar* MenuBar() const { return menuBar_; }

  void CambiaIdioma() override;
  // Lays the controls out for the window's size and rebuilds the caption.
  void Tamano();
  // The status line: the caret's position and the values of the selection.
  void etiq();

  // The window's commands (menu items and keys).
  void Copiar();
  void Cortar();
  void Pegar();
  void Eliminar();
  void SelAll();
  void Deshacer();
  void Buscar(FindMode mode);
  void Importar();
  void Exportar();
  void SetBytesPerLine(int value);
  void SetColumnWidth(int value);
  // OK: saves when there are edits and closes; a refused save keeps the window open.
  void Aceptar();

  // The font dialog: given the grid's font, true with the font chosen when confirmed. A standard
  // font dialog unless replaced.
  std::function<bool(QFont& font)> FontDialog1;

  // The sub-window's width, kept as it changes, and stored in the settings when the window goes.
  int WindowWidth() const { return windowWidth_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TForm7(std::unique_ptr<HexEditorDocument> document);
  void BuildMenus();
  void BuildPanel();
  // HexEditor1KeyDown: the keys that the window takes before the grid.
  bool KeyDown(QKeyEvent* event);
  // FormActivate: the layout items of the grid's current layout are checked.
  void CheckLayoutItems();
  // After a command that changed the bytes or the selection.
  void Changed();

  THexGrid* grid_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QWidget* panel_ = nullptr;
  std::array<QLabel*, 6> labels_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  std::vector<std::pair<QAction*, int>> textItems_;  // item and its message position
  std::vector<QAction*> lineItems_;
  std::vector<QAction*> columnItems_;
  bool sized_ = false;
  int windowWidth_ = kHexWindowWidth;
};

}  // namespace tessera
