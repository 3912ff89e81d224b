#pragma once

#include <QDialog>
#include <string>

#include "editors/keyboardgrid.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tessera {

struct FormatContext;
class PixelView;

// The virtual keyboard: a modal tool window that shows the 256 glyphs of one receiver font in a
// 16 x 16 grid, so that characters which the computer's keyboard cannot type can be entered.
// Moving the mouse over the grid frames the glyph under it and names its code in the status bar;
// a click appends that character to the edit line, which also takes typed text; "Aceptar" hands
// the text to the caller.
//
// One keyboard serves the whole run: the main window makes it when it starts, and every caller
// (the string list editor, the panel editor) reuses it:
//
//   TForm12* keyboard = TForm12::Shared(this, app);
//   keyboard->Mostrar(0);
//   const std::string text = keyboard->AcceptedText();  // empty unless "Aceptar" was pressed
//
// Mostrar shows the fonts of the image open at the time of the call (none: an empty grid that
// takes no clicks; the edit line still takes typed text). Each call starts with an empty text and
// no hovered cell.
class TForm12 : public QDialog {
  Q_OBJECT

 public:
  TForm12(FormatContext& app, QWidget* parent = nullptr);

  // The keyboard of the program's main window (the top-level window of anchor), made there on
  // first use and reused from then on.
  static TForm12* Shared(QWidget* anchor, FormatContext& app);

  // Builds the grid of font Font (0 to 3) of the open image's fonts, shows the keyboard modally
  // in the middle of the screen and returns the modal result: QDialog::Accepted after "Aceptar",
  // QDialog::Rejected when it was closed any other way. Afterwards Edit1 holds the accepted text,
  // or nothing.
  int Mostrar(uint8_t Font);
  // The text of Edit1 as Windows-1252 bytes: the accepted text after Mostrar, else empty.
  std::string AcceptedText() const;

  const KeyboardGrid& Grid() const { return grid_; }
  PixelView* Image1() const { return image1_; }
  QLineEdit* Edit1() const { return edit1_; }
  QPushButton* Button1() const { return button1_; }
  QStatusBar* StatusBar1() const { return statusBar1_; }
  // The text of the status bar's first panel.
  QString StatusText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void Layout();
  void Image1MouseMove(int x, int y);
  void Image1MouseDown();

  FormatContext& app_;
  KeyboardGrid grid_;
  bool keyboardAccepted_ = false;
  PixelView* image1_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QPushButton* button1_ = nullptr;
  QStatusBar* statusBar1_ = nullptr;
  QLabel* statusPanel0_ = nullptr;
  QLabel* statusPanel1_ = nullptr;
};

}  // namespace tessera
