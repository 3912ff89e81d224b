#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "editors/colourpicker.h"

class QFrame;
class QLabel;
class QTimer;

namespace tessera {

class MessageTable;

// The colour picker pop-up: made for each use and freed by its caller. The caller places it,
// runs it modally (exec) and reads the result: the chosen palette index + 1 (1..16). While it is
// open every mouse event reaches it; a move shows the swatch under the pointer in the main
// window's status bar, any left click ends the pick. The mark "X" on the current swatch pulses
// between black and white on a 60 ms timer.
class TForm11 : public QDialog {
  Q_OBJECT

 public:
  // Shows a status text in the main window's status bar.
  using StatusSink = std::function<void(const std::string&)>;

  TForm11(QWidget* owner, const PaletteEntries& entries, uint8_t selected,
          const MessageTable& messages, StatusSink status);

  const ColourPickerState& State() const { return state_; }
  QLabel* Swatch(int index) const { return swatches_[static_cast<size_t>(index)]; }
  QTimer* PulseTimer() const { return timer_; }
  // One tick of the mark's pulse.
  void Timer1Timer();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PaintMark();

  ColourPickerState state_;
  const MessageTable& messages_;
  StatusSink status_;
  QFrame* frame_ = nullptr;
  std::array<QLabel*, kPaletteEntries> swatches_{};
  QTimer* timer_ = nullptr;
};

}  // namespace tessera
