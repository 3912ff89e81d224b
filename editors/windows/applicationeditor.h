#pragma once

#include <array>
#include <memory>

#include "editors/applicationdocument.h"
#include "editors/windows/editorwindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tessera {

// The application editor: the initial and final scripts and the default palette in boxes that
// offer the script and palette files of the application's directory (any other name may be
// typed), the list of classes with a box that offers the directory's class files and buttons to
// add and remove them, and the comment lines.
//
// A box stores its text when it is left, and also when OK is pressed or the window closes in any
// way, so that nothing typed is lost without the question of unsaved edits. A name longer than
// the file keeps (8 characters) is refused with a message.
class TForm18 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of an application node; null after an error box when the node holds none.
  static TForm18* Create(EditorContext& context, TTreeNode* node);

  ApplicationDocument& Document() const;
  void CambiaIdioma() override;
  // Stores what the boxes hold, as leaving each of them does.
  void CommitFields();

  // ComboBox1 to ComboBox4.
  QComboBox* ComboBox(int n) const { return combos_[static_cast<size_t>(n - 1)]; }
  QListWidget* ListBox1() const { return list1_; }
  QPlainTextEdit* Memo1() const { return memo1_; }
  QLabel* Label(int n) const { return labels_[static_cast<size_t>(n - 1)]; }
  QGroupBox* GroupBox1() const { return group1_; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

  // The handlers of the controls; ComboBoxExit takes the box's number, 1 to 3.
  void ComboBoxExit(int n);
  void Memo1Exit();
  void Button3Click();
  void ListBox1Click();
  void Button4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit TForm18(std::unique_ptr<ApplicationDocument> document);
  void FillClasses();
  // The box (1 to 3) that a widget belongs to, or 0.
  int NameBoxOf(QObject* watched) const;

  std::array<QComboBox*, 4> combos_{};
  QListWidget* list1_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  std::array<QLabel*, 4> labels_{};
  QGroupBox* group1_ = nullptr;
  std::array<QPushButton*, 4> buttons_{};
  // A box's exit handler is running.
  bool exiting_ = false;
};

}  // namespace tessera
