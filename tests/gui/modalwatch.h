#pragma once

// Runs an action on the first modal widget that appears while the watch lives. Whatever the
// action finds, the widget is ended after it, so that a failed check never leaves a dialog
// waiting; Ran() tells whether a dialog came at all.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace tessera::testing {

class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QWidget*)> action) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, action = std::move(action)] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr) return;
      timer_.stop();
      ran_ = true;
      action(w);
      if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) d->done(0);
    });
    timer_.start();
  }
  bool Ran() const { return ran_; }

 private:
  QTimer timer_;
  bool ran_ = false;
};

}  // namespace tessera::testing
