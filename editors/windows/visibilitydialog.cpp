/*
 * Places the 32 check boxes once, in the constructor, and moves a visibility mask into and out of
 * them. The ticks are the only store of that mask, so Mask returns whatever SetMask or the user
 * left last. Caption and labels come from the message table at construction and again at each
 * show.
 */
#include "editors/windows/visibilitydialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include "firmware/messagetable.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgCaption = 164;
constexpr int kMsgFirstScreen = 165;  // "Pantalla 00" ... "Pantalla 1F"
constexpr int kColumnLeft[2] = {12, 116};
constexpr int kBoxTop = 4;
constexpr int kBoxStep = 16;
constexpr int kBoxWidth = 90;

}  // namespace

TForm13::TForm13(const MessageTable& messages, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      messages_(messages) {
  setObjectName(QStringLiteral("Form13"));
  setFixedSize(206, 262);
  for (int n = 0; n < kScreenCount; ++n) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(n + 1));
    // Boxes 0 to 15 fill the left column and 16 to 31 the right. Box 17 gets column 1 and row 1,
    // so it stands at x 116, y 4 + 16 * 1 = 20.
    box->setGeometry(kColumnLeft[n / 16], kBoxTop + kBoxStep * (n % 16), kBoxWidth, kBoxStep);
    boxes_[static_cast<size_t>(n)] = box;
  }
  FormShow();
}

void TForm13::SetMask(uint32_t mask) {
  const std::array<bool, kScreenCount> screens = ScreensOfMask(mask);
  for (int n = 0; n < kScreenCount; ++n) {
    boxes_[static_cast<size_t>(n)]->setChecked(screens[static_cast<size_t>(n)]);
  }
}

uint32_t TForm13::Mask() const {
  std::array<bool, kScreenCount> screens{};
  for (int n = 0; n < kScreenCount; ++n) {
    screens[static_cast<size_t>(n)] = boxes_[static_cast<size_t>(n)]->isChecked();
  }
  return MaskOfScreens(screens);
}

void TForm13::Mostrar(uint32_t mask) {
  SetMask(mask);
  // Blocks until the dialog closes; the result is dropped because the ticks carry the answer.
  exec();
}

void TForm13::FormShow() {
  setWindowTitle(ToQt(messages_[kMsgCaption]));
  for (int n = 0; n < kScreenCount; ++n) {
    boxes_[static_cast<size_t>(n)]->setText(ToQt(messages_[kMsgFirstScreen + n]));
  }
}

void TForm13::showEvent(QShowEvent* event) {
  // Read again here so that texts changed since construction appear.
  FormShow();
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

}  // namespace tessera
