#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "editors/fonteditor.h"
#include "shell/appstate.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tessera {

class TForm22;

// The font editor: a modal dialog on a copy of the program's fonts, with the glyph enlarged
// above (a press toggles a pixel) and the font, zoom, code and width lists, the glyph picker,
// the glyph files and OK / Cancel below. Made once with the main window and reused.
class TForm14 : public QDialog {
  Q_OBJECT

 public:
  TForm14(AppState& app, TForm22& picker, QWidget* parent);

  // Opens the editor on the program's fonts, whose room in the image follows the receiver type,
  // and returns when it closes. Nothing happens while the program has no fonts.
  void ShowModal(uint8_t firmwareType);

  const FontEditor& Editor() const { return editor_; }
  QLabel* Image2() const { return image2_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the dialog through the same question as the close box.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();
  void ComboBox4Change();
  void Image2MouseDown(int x, int y);
  void BitBtn1Click();
  void Button1Click();
  void Button3Click();
  void Button4Click();
  // The controls the current glyph allows.
  void ApplyControls();
  void DibujaCaracter();
  void SetCaptions();
  // Runs a handler; an error it raises is shown, and the editor stays as it was.
  void Guarded(const std::function<void()>& handler);

  AppState& app_;
  TForm22& picker_;
  FontEditor editor_;

  QFrame* panel2_ = nullptr;
  QLabel* image2_ = nullptr;
  QWidget* panel3_ = nullptr;
  QComboBox* comboBox1_ = nullptr;
  QComboBox* comboBox2_ = nullptr;
  QComboBox* comboBox3_ = nullptr;
  QComboBox* comboBox4_ = nullptr;
  QToolButton* bitBtn1_ = nullptr;
  QLabel* fontLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* codeLabel_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QLabel* heightLabel_ = nullptr;
  QLabel* heightValue_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* button3_ = nullptr;
  QPushButton* button4_ = nullptr;
};

}  // namespace tessera
