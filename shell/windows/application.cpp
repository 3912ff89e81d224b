/*
 * Catches exceptions at event delivery, since Qt's event loop does not support them passing
 * through; without a prompt set, the error is dropped silently.
 */
#include "shell/windows/application.h"

#include <exception>
#include <string>

#include "platform/prompt.h"

namespace tessera {

bool TesseraApplication::notify(QObject* receiver, QEvent* event) {
  std::string what;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "Error";
  }
  if (prompt_ != nullptr) ShowError(*prompt_, what);
  return false;
}

}  // namespace tessera
