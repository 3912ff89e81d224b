#pragma once

#include <QWidget>

#include "shell/simplepie.h"

namespace tessera {

// The pie gauge on the screen: shows the picture of its TSimplePie, which follows the control's
// size and is drawn on the colour of the window's buttons.
class TSimplePieControl : public QWidget {
  Q_OBJECT

 public:
  explicit TSimplePieControl(QWidget* parent = nullptr);

  TSimplePie& Pie() { return pie_; }
  const TSimplePie& Pie() const { return pie_; }
  void SetPosition(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TakeFaceColour();

  TSimplePie pie_;
};

}  // namespace tessera
