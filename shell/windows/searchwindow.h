#pragma once

#include <QDialog>

#include "shell/treesearch.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessera {

class TMainForm;

// The search window: a small tool window over the main window, not modal, that finds the next
// node of the tree after the selected one whose name or unpacked contents hold a text. A hit
// becomes the selected node (opened in its editor when the option to open search results is
// ticked); the window stays, so that the user can search again. Made once at start-up; closing
// only hides it, and its text and choices stay for the next showing.
class TForm20 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm20(TMainForm& main);

  QLineEdit* Edit1() const { return edit_; }
  QPushButton* Button1() const { return button_; }
  QCheckBox* CheckBox1() const { return matchCase_; }
  QRadioButton* RadioButton(int n) const;  // 1 to 3

  SearchScope Scope() const;
  // Searches for the text of the box from the tree's selection on; nothing with an empty box.
  void FindNextInTree();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();

  TMainForm& main_;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* button_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QGroupBox* options_ = nullptr;
  QRadioButton* both_ = nullptr;
  QRadioButton* names_ = nullptr;
  QRadioButton* contents_ = nullptr;
};

}  // namespace tessera
