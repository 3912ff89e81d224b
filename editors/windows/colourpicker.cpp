/*
 * Shows the palette as a pop-up of swatches and turns a left press into the dialog's result.
 * ColourPickerState and the Picker functions supply layout, hit testing and the chosen colour,
 * while the dialog paints them and feeds them coordinates. A repeating timer advances the mark's
 * grey until the press stops it.
 */
#include "editors/windows/colourpicker.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace tessera {

namespace {

constexpr int kPulseMilliseconds = 60;

}  // namespace

// Keeps a reference to the message table, which must outlive the pop-up.
TForm11::TForm11(QWidget* owner, const PaletteEntries& entries, uint8_t selected,
                 const MessageTable& messages, StatusSink status)
    : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint),
      state_(entries, selected),
      messages_(messages),
      status_(std::move(status)) {
  setObjectName(QStringLiteral("Form11"));
  setFixedSize(kPickerSize, kPickerSize);
  // Every move reaches the pop-up, with or without a button held.
  setMouseTracking(true);

  frame_ = new QFrame(this);
  frame_->setObjectName(QStringLiteral("Panel17"));
  frame_->setGeometry(kPickerFrameOffset, kPickerFrameOffset, kPickerFrameSize, kPickerFrameSize);
  frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Frame and swatches let the mouse through, so moves and presses arrive at the dialog in its own
  // coordinates, as PickerSwatchAt and Click expect.
  frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (int i = 0; i < kPaletteEntries; ++i) {
    const PickerRect r = PickerSwatchRect(i);
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    swatch->setGeometry(r.Left, r.Top, r.Width, r.Height);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setAutoFillBackground(true);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    const TPaletteEntry& e = state_.Colours[static_cast<size_t>(i)];
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, QColor(e.R, e.G, e.B));
    swatch->setPalette(pal);
    swatches_[static_cast<size_t>(i)] = swatch;
  }
  // A selected value past the palette marks no swatch.
  if (state_.Selected < kPaletteEntries) swatches_[state_.Selected]->setText(QStringLiteral("X"));
  PaintMark();

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kPulseMilliseconds);
  connect(timer_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer_->start();
  // Closing by any way gives the current colour.
  setResult(state_.Result());
}

// Recolours the text of all swatches; only the one holding the "X" visibly changes.
void TForm11::PaintMark() {
  const int g = state_.Mark.Grey();
  for (QLabel* swatch : swatches_) {
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::WindowText, QColor(g, g, g));
    swatch->setPalette(pal);
  }
}

void TForm11::Timer1Timer() {
  state_.Mark.Tick();
  PaintMark();
}

void TForm11::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Negative between swatches, which clears the status text below.
  const int swatch = PickerSwatchAt(at.x(), at.y());
  if (status_) {
    status_(swatch < 0
                ? std::string()
                : PickerStatusText(messages_, swatch, state_.Colours[static_cast<size_t>(swatch)]));
  }
  event->accept();
}

void TForm11::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  state_.Click(at.x(), at.y());
  // Empties the status bar before closing, since no further move will do it.
  if (status_) status_(std::string());
  timer_->stop();
  done(state_.Result());
}

}  // namespace tessera
