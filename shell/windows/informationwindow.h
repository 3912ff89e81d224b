#pragma once

#include <QDialog>
#include <array>

class QLabel;

namespace tessera {

class TMainForm;
class TSimplePieControl;

// The information window: how full the open image is, directories, files and data bytes, each
// as a text and as a pie gauge. Made once at start-up and shown modally; every showing works the
// figures out again from the image as it is then.
class TForm19 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm19(TMainForm& main);

  // The three panels: directories, files, space. Their caption labels are Label1, Label4 and
  // Label5, their gauges SimplePie1 to SimplePie3 and their results Label7, Label10 and Label12.
  TSimplePieControl* Gauge(int panel) const { return gauges_[static_cast<size_t>(panel)]; }
  QLabel* Caption(int panel) const { return captions_[static_cast<size_t>(panel)]; }
  QLabel* Result(int panel) const { return results_[static_cast<size_t>(panel)]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  TMainForm& main_;
  std::array<TSimplePieControl*, 3> gauges_{};
  std::array<QLabel*, 3> captions_{};
  std::array<QLabel*, 3> results_{};
};

}  // namespace tessera
