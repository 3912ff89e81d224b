/*
 * Centres a window by placing its top-left corner half its size before the middle of the free
 * area.
 */
#include "shell/windows/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessera {

void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
}

}  // namespace tessera
