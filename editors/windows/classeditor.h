#pragma once

#include <array>
#include <memory>

#include "editors/classdocument.h"
#include "editors/windows/editorwindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tessera {

// The class editor: the class's variables in a grid, one row per variable in file order (its
// number in the row's header, its name and the name of its type), and beside it the class name
// and the fields of the selected variable. Rows are inserted after the selected one, deleted, and
// dragged by their header to another position.
//
// A field stores its value when it is left, as the user moves to another control, and also when
// OK is pressed or the window closes in any way, so that nothing typed is lost without the
// question of unsaved edits. The type list offers the types that the file can store.
class TForm16 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of a class node; null after an error box when the node holds no class.
  static TForm16* Create(EditorContext& context, TTreeNode* node);

  ClassDocument& Document() const;
  void CambiaIdioma() override;
  // Fills the grid and the class name field.
  void MostrarVariables();
  // Fills the fields of variable i and shows the precision field or the lower-case box as its
  // type has them; without variables the fields are empty and disabled.
  void MostrarDatos(int i);
  // Stores what the fields hold, as leaving each of them does.
  void CommitFields();

  QTableWidget* StringGrid1() const { return grid_; }
  // Edit1 (name), Edit3 to Edit6 (Dim1, Dim2, Len1, Len2) and Edit7 (class name).
  QLineEdit* Edit(int n) const { return edits_[static_cast<size_t>(n - 1)]; }
  QComboBox* ComboBox1() const { return combo1_; }
  QCheckBox* CheckBox1() const { return check1_; }
  QLabel* Label(int n) const { return labels_[static_cast<size_t>(n - 1)]; }
  QGroupBox* GroupBox(int n) const { return groups_[static_cast<size_t>(n - 1)]; }
  QToolButton* BitBtn(int n) const { return bitBtns_[static_cast<size_t>(n - 1)]; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

  // The handlers of the controls.
  void StringGrid1Click(int row);
  void Edit1Change();
  void Edit1Exit();
  void Edit7Exit();
  void NumberChange(int edit);
  void NumberExit(int edit);
  void ComboBox1Change(int index);
  void CheckBox1Click(bool ticked);
  void BitBtn1Click();
  void BitBtn2Click();
  void StringGrid1RowMoved(int from, int to);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit TForm16(std::unique_ptr<ClassDocument> document);
  void SelectRow(int row);
  void SetTypeCell(int row);

  QTableWidget* grid_ = nullptr;
  std::array<QLineEdit*, 7> edits_{};  // Edit2 does not exist
  QComboBox* combo1_ = nullptr;
  QCheckBox* check1_ = nullptr;
  std::array<QLabel*, 8> labels_{};  // Label4 does not exist
  std::array<QGroupBox*, 2> groups_{};
  std::array<QToolButton*, 2> bitBtns_{};
  std::array<QPushButton*, 2> buttons_{};
  // A field's exit handler is running.
  bool exiting_ = false;
};

}  // namespace tessera
