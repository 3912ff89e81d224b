#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "editors/colourpicker.h"

class QCheckBox;

namespace tessera {

class MessageTable;

// The screen-visibility dialog: 32 check boxes, one per receiver screen, that show and edit a
// widget's visibility mask. One dialog serves the whole run. Mostrar ticks the boxes from a mask
// and shows the dialog modally; it closes only through its title bar and changes nothing itself:
// the caller reads the boxes afterwards (Mask).
class TForm13 : public QDialog {
  Q_OBJECT

 public:
  TForm13(const MessageTable& messages, QWidget* parent = nullptr);

  // Ticks box n when bit n of mask is set, then shows the dialog modally until it is closed.
  void Mostrar(uint32_t mask);
  // Ticks the boxes from a mask without showing the dialog.
  void SetMask(uint32_t mask);
  // The mask that the boxes hold.
  uint32_t Mask() const;
  QCheckBox* Box(int screen) const { return boxes_[static_cast<size_t>(screen)]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The caption and the box texts from the message table.
  void FormShow();

  const MessageTable& messages_;
  std::array<QCheckBox*, kScreenCount> boxes_{};
};

}  // namespace tessera
