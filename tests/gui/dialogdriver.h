#pragma once

// Drives the modal dialog that the code under test opens and then waits in. A dialog is not
// ready when it first appears: a file dialog lists its folder on a thread of its own, and a
// choice made before the list is there is dropped, after which the dialog waits for a user who
// never comes. So each step waits for a state of the dialog (shown, its list loaded, a choice
// made) before it acts as a user would, and while the dialog stays open after the last step the
// steps run again. A dialog that does not get where the steps want it within a few seconds is
// closed, so that the test fails saying what it waited for instead of hanging.
//
//   DialogDriver<QMessageBox> driver;
//   driver.Step("the box with a No button", [](QMessageBox& b) { return b.button(...); },
//               [](QMessageBox& b) { b.button(...)->click(); });
//   prompt.Message(...);  // runs the box
//   QVERIFY2(driver.Finished(), qPrintable(driver.Failure()));

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>
#include <vector>

namespace tessera::testing {

// The names a file dialog lists in its folder, sorted; empty while the folder is still loading.
inline QStringList ListedFiles(const QFileDialog& dialog) {
  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  QStringList names;
  if (list == nullptr || list->model() == nullptr) return names;
  const QModelIndex root = list->rootIndex();
  for (int r = 0; r < list->model()->rowCount(root); ++r) {
    names << list->model()->index(r, 0, root).data().toString();
  }
  names.sort();
  return names;
}

// Selects a listed name as a click on it does; false when it is not listed.
inline bool ChooseListedFile(QFileDialog& dialog, const QString& name) {
  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (list == nullptr || list->model() == nullptr) return false;
  const QModelIndex root = list->rootIndex();
  for (int r = 0; r < list->model()->rowCount(root); ++r) {
    const QModelIndex at = list->model()->index(r, 0, root);
    if (at.data().toString() == name) {
      list->setCurrentIndex(at);
      return true;
    }
  }
  return false;
}

// A standard button of a dialog's button box, or null.
inline QPushButton* DialogButton(const QDialog& dialog, QDialogButtonBox::StandardButton which) {
  for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
    if (QPushButton* b = box->button(which)) return b;
  }
  return nullptr;
}

template <typename Dialog>
class DialogDriver {
 public:
  explicit DialogDriver(int limitMs = 5000) : limitMs_(limitMs) {
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Adds a step: once ready holds for the dialog, act runs on it. waitsFor says in words what
  // ready waits for; the failure message names it.
  DialogDriver& Step(QString waitsFor, std::function<bool(Dialog&)> ready,
                     std::function<void(Dialog&)> act) {
    steps_.push_back({std::move(waitsFor), std::move(ready), std::move(act)});
    return *this;
  }

  // Every step ran and the dialog closed, without the driver closing it.
  bool Finished() const {
    return failure_.isEmpty() && acted_ && (dialog_.isNull() || !dialog_->isVisible());
  }
  QString Failure() const {
    if (!failure_.isEmpty()) return failure_;
    if (Finished()) return {};
    if (!acted_ && (dialog_.isNull() || !dialog_->isVisible())) {
      return QStringLiteral("no dialog open (any more) while waiting for %1").arg(Waiting());
    }
    return QStringLiteral("the dialog is still open, waiting for %1").arg(Waiting());
  }

 private:
  struct Entry {
    QString waitsFor;
    std::function<bool(Dialog&)> ready;
    std::function<void(Dialog&)> act;
  };

  // Shown, on the screen and the window that takes the input.
  static bool Shown(QWidget* w) {
    return w != nullptr && w->isVisible() && w->windowHandle() != nullptr &&
           w->windowHandle()->isExposed() && QApplication::activeModalWidget() == w;
  }

  QString Waiting() const {
    if (next_ < steps_.size()) return steps_[next_].waitsFor;
    return QStringLiteral("the dialog to close after its last step");
  }

  static QString Describe(QWidget* w) {
    if (w == nullptr) return QStringLiteral("no dialog");
    QString s = QStringLiteral("%1 \"%2\"")
                    .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(w))
      s += QStringLiteral(" saying \"%1\"").arg(box->text());
    if (auto* files = qobject_cast<QFileDialog*>(w)) {
      s += QStringLiteral(" in %1 listing [%2], chosen [%3]")
               .arg(files->directory().path(), ListedFiles(*files).join(QLatin1String(", ")),
                    files->selectedFiles().join(QLatin1String(", ")));
    }
    return s;
  }

  void Tick() {
    if (!failure_.isEmpty()) {
      CloseWhatIsOpen();
      return;
    }
    if (dialog_.isNull()) {
      if (acted_) {
        timer_.stop();  // closed and gone
        return;
      }
      auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (Shown(d)) dialog_ = d;
    } else if (acted_ && !dialog_->isVisible()) {
      timer_.stop();
      return;
    }
    if (clock_.elapsed() > limitMs_) {
      QWidget* onScreen = QApplication::activeModalWidget();
      failure_ = QStringLiteral("waited %1 ms for %2; on screen: %3")
                     .arg(limitMs_)
                     .arg(Waiting(), Describe(onScreen != nullptr ? onScreen : dialog_.data()));
      CloseWhatIsOpen();
      return;
    }
    if (dialog_.isNull() || !Shown(dialog_)) return;
    if (next_ == steps_.size()) {
      // The last step did not close the dialog (yet): give it a moment, then start over.
      if (sinceLastStep_.elapsed() < kRetryMs) return;
      next_ = 0;
    }
    Entry& step = steps_[next_];
    if (!step.ready(*dialog_)) return;
    ++next_;
    if (next_ == steps_.size()) {
      acted_ = true;
      sinceLastStep_.start();
    }
    // Last: the action may close the dialog and end the loop this timer runs in.
    step.act(*dialog_);
  }

  // Closes the modal widgets one by one (a message box the dialog raised first, then the dialog),
  // until none is left.
  void CloseWhatIsOpen() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr && !dialog_.isNull() && dialog_->isVisible()) w = dialog_;
    if (w == nullptr) {
      timer_.stop();
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) {
      d->reject();
    } else {
      w->close();
    }
  }

  static constexpr qint64 kRetryMs = 200;
  const int limitMs_;
  std::vector<Entry> steps_;
  size_t next_ = 0;
  bool acted_ = false;
  QString failure_;
  QPointer<Dialog> dialog_;
  QElapsedTimer clock_;
  QElapsedTimer sinceLastStep_;
  QTimer timer_;
};

}  // namespace tessera::testing
