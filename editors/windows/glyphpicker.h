#pragma once

#include <QDialog>
#include <cstdint>

#include "editors/glyphpicker.h"
#include "firmware/context.h"

class QLabel;
class QStatusBar;

namespace tessera {

// The glyph picker: the 256 glyphs of one of the program's fonts in a 16 x 16 grid; the cell
// under the pointer is framed and described in the status bar, and a click picks its code. Made
// once with the main window and shown by the font editor.
class TForm22 : public QDialog {
  Q_OBJECT

 public:
  TForm22(FormatContext& app, QWidget* parent);

  // Shows the grid of a font of the program's fonts modally; afterwards SelectedCode() is the
  // code clicked, or -1 when the picker was closed any other way.
  void Mostrar(uint8_t fontIndex);
  int32_t SelectedCode() const { return picker_.SelectedCode; }

  QLabel* Image1() const { return image1_; }
  QLabel* StatusPanel(int i) const { return i == 0 ? status0_ : status1_; }
  const GlyphPicker& Picker() const { return picker_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Image1MouseMove(int x, int y);
  void Image1Click();
  void ShowPicture();

  FormatContext& app_;
  GlyphPicker picker_;
  QLabel* image1_ = nullptr;
  QStatusBar* statusBar1_ = nullptr;
  QLabel* status0_ = nullptr;
  QLabel* status1_ = nullptr;
};

}  // namespace tessera
