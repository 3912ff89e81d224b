#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace tessera {

struct AppState;
class TScrollingCredits;

// The about box: the program's pictures, its version, who helped make it, in a scrolling list.
class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(AppState& app, QWidget* parent = nullptr);

  TScrollingCredits* ScrollingCredits1() const { return credits_; }
  QLabel* Label6() const { return version_; }

  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  AppState& app_;
  QLabel* picture_;
  QLabel* logo_;
  QLabel* version_;
  QLabel* label2_;
  QLabel* label3_;
  TScrollingCredits* credits_;
  QPushButton* ok_;
};

// The version in a program title: the text from its first "v", at most 13 characters.
std::string VersionOfTitle(const std::string& title);

}  // namespace tessera
