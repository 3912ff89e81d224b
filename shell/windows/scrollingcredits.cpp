/*
 * Paints lines of text that creep upwards in a framed box. A timer calls Step, which moves the
 * offset on and asks for a repaint; paintEvent derives the position of the lines from that offset
 * alone.
 */
#include "shell/windows/scrollingcredits.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessera {

namespace {

constexpr int kStepMilliseconds = 100;

}  // namespace

TScrollingCredits::TScrollingCredits(QWidget* parent) : QWidget(parent) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);
  timer_.setInterval(kStepMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &TScrollingCredits::Step);
}

void TScrollingCredits::SetCredits(const QStringList& lines) {
  lines_ = lines;
  offset_ = 0;
  update();
}

// Stopping keeps the offset, so the text goes on from where it stood when started again.
void TScrollingCredits::SetAnimate(bool on) {
  if (on) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

int TScrollingCredits::TextHeight() const {
  return QFontMetrics(font()).lineSpacing() * static_cast<int>(lines_.size());
}

// In a box 100 pixels high with 60 pixels of text, the offset runs from 0 to 160; there the text
// starts at -60, just out of sight, and the next step gives 0.
void TScrollingCredits::Step() {
  // Once the last line has left the top, the first comes in at the bottom again.
  offset_ = offset_ + 1 > height() + TextHeight() ? 0 : offset_ + 1;
  update();
}

void TScrollingCredits::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setClipRect(rect().adjusted(1, 1, -1, -1));
  p.setPen(Qt::black);
  const QFontMetrics metrics(font());
  int y = height() - offset_;
  for (const QString& line : lines_) {
    const QRect box(0, y, width(), metrics.lineSpacing());
    p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace tessera
