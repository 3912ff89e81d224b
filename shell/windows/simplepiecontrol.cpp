/*
 * Puts the picture that a TSimplePie draws on the screen. Size, position and button colour flow
 * from the widget into the pie; each paint then copies the pie's bitmap into a QImage.
 */
#include "shell/windows/simplepiecontrol.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

namespace tessera {

TSimplePieControl::TSimplePieControl(QWidget* parent) : QWidget(parent) {
  resize(pie_.Width(), pie_.Height());
  TakeFaceColour();
}

void TSimplePieControl::SetPosition(int position) {
  pie_.SetPosition(position);
  update();
}

void TSimplePieControl::TakeFaceColour() {
  const QColor face = palette().color(QPalette::Button);
  pie_.SetFacecolor(
      ColorValue(RgbColor{static_cast<uint8_t>(face.red()), static_cast<uint8_t>(face.green()),
                          static_cast<uint8_t>(face.blue())}));
}

// The pie holds a copy of the button colour, so a new palette has to be handed over before the
// repaint.
void TSimplePieControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    TakeFaceColour();
    update();
  }
  QWidget::changeEvent(event);
}

void TSimplePieControl::resizeEvent(QResizeEvent* event) {
  pie_.SetBounds(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

void TSimplePieControl::paintEvent(QPaintEvent*) {
  const Bitmap& picture = pie_.Picture();
  // Without a pixel in one direction there is no image to build.
  if (picture.Width() == 0 || picture.Height() == 0) return;
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB888);
  // Goes row by row through scanLine because QImage pads its rows to four bytes: a row of 5 pixels
  // has 15 bytes of colour but takes 16.
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.ScanLine(y);
    uchar* out = image.scanLine(y);
    // The bitmap keeps blue, green, red; the image wants red first.
    for (int x = 0; x < picture.Width(); ++x) {
      out[3 * x] = row[3 * x + 2];
      out[3 * x + 1] = row[3 * x + 1];
      out[3 * x + 2] = row[3 * x];
    }
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace tessera
