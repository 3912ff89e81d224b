#pragma once

#include <QDialog>

#include "shell/firmwarecompare.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessera {

class TMainForm;

// The compare window: two image files picked (or typed) in two boxes, compared by Comparar with
// the report growing line by line in the text box below, which Guardar resumen writes to a text
// file. The image open in the main window takes no part. Made once at start-up and shown
// modally; each showing starts with empty boxes, and the types chosen last stay.
class TForm21 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm21(TMainForm& main);

  FirmwareComparison& Comparison() { return comparison_; }
  QLineEdit* Edit(int n) const { return n == 1 ? edit1_ : edit2_; }
  QToolButton* BitBtn(int n) const { return n == 1 ? pick1_ : pick2_; }
  QPushButton* Button1() const { return compare_; }
  QPushButton* Button2() const { return save_; }
  QPlainTextEdit* Memo1() const { return memo_; }

  void BitBtnClick(int n);
  void EditExit(int n);
  void EnableCompare();
  void Button1Click();
  void Button2Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void AddReportLine(const std::string& line);

  TMainForm& main_;
  FirmwareComparison comparison_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QToolButton* pick1_ = nullptr;
  QToolButton* pick2_ = nullptr;
  QPushButton* compare_ = nullptr;
  QPushButton* save_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
};

}  // namespace tessera
