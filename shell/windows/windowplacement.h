#pragma once

class QWidget;

namespace tessera {

// Moves a window to the middle of the primary screen's free area.
void CentreOnScreen(QWidget& window);

}  // namespace tessera
