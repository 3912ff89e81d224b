#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tessera {

// A box in which lines of text scroll upwards, one pixel per step, on a timer of its own. The text
// comes in again from the bottom once it has passed the top.
class TScrollingCredits : public QWidget {
  Q_OBJECT

 public:
  explicit TScrollingCredits(QWidget* parent = nullptr);

  void SetCredits(const QStringList& lines);
  const QStringList& Credits() const { return lines_; }
  void SetAnimate(bool on);
  bool Animate() const { return timer_.isActive(); }
  // Pixels scrolled since the text stood at the bottom edge.
  int Offset() const { return offset_; }
  int StepInterval() const { return timer_.interval(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Step();
  int TextHeight() const;

  QStringList lines_;
  QTimer timer_;
  int offset_ = 0;
};

}  // namespace tessera
