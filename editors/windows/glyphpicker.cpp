/*
 * Shows the glyphs of one font as a single picture and keeps the code the user clicks. Mostrar
 * resets and prepares picker_, then blocks in exec while eventFilter turns mouse events on the
 * image label into calls on picker_. The choice stays in picker_ after closing, so a caller reads
 * SelectedCode() once Mostrar has returned.
 */
#include "editors/windows/glyphpicker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "editors/windows/bitmapimage.h"
#include "shell/windows/qttext.h"

namespace tessera {

TForm22::TForm22(FormatContext& app, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), app_(app) {
  setObjectName(QStringLiteral("Form22"));
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  // Without tracking, moves would arrive only while a button is held down.
  image1_->setMouseTracking(true);
  image1_->installEventFilter(this);
  statusBar1_ = new QStatusBar(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar1_->setSizeGripEnabled(false);
  status0_ = new QLabel(statusBar1_);
  status0_->setTextFormat(Qt::PlainText);
  status1_ = new QLabel(statusBar1_);
  status1_->setTextFormat(Qt::PlainText);
  // The first panel tells the code under the pointer; the second is kept narrow.
  statusBar1_->addWidget(status0_, 1);
  statusBar1_->addWidget(status1_, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(image1_);
  layout->addWidget(statusBar1_);
  // Ties the window to its layout's size, so it follows the picture and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm22::ShowPicture() { image1_->setPixmap(QPixmap::fromImage(ToQImage(picker_.Picture))); }

void TForm22::Mostrar(uint8_t fontIndex) {
  // Reset before anything can return, so that a code picked at an earlier showing is not taken for
  // this one's.
  picker_ = GlyphPicker();
  if (app_.CurrentFonts == nullptr) return;
  picker_.Prepare(*app_.CurrentFonts, fontIndex);
  image1_->setFixedSize(picker_.Picture.Width(), picker_.Picture.Height());
  ShowPicture();
  status0_->clear();
  status1_->clear();
  setWindowTitle(ToQt(app_.Messages[342]));
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  exec();
}

void TForm22::Image1MouseMove(int x, int y) {
  // Nothing is redrawn when MoveTo reports false.
  if (!picker_.MoveTo(x, y)) return;
  ShowPicture();
  status0_->setText(ToQt(picker_.StatusText(app_.Messages)));
}

void TForm22::Image1Click() {
  // No position is passed: the pick rests on what the last MoveTo left in picker_.
  picker_.Click();
  accept();
}

bool TForm22::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image1_) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      Image1MouseMove(at.x(), at.y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The label keeps receiving the mouse after a press on it, so a release outside its
      // rectangle must be told apart; dragging off the picture cancels the click.
      if (mouse->button() == Qt::LeftButton &&
          image1_->rect().contains(mouse->position().toPoint())) {
        Image1Click();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessera
