#pragma once

#include <QDialog>
#include <QPointer>

#include "editors/hexfind.h"

class QLabel;
class QLineEdit;

namespace tessera {

class HexEditorDocument;
class MessageTable;
class THexGrid;

// The hex editor's find dialog: one line of search text under its label. One dialog serves every
// hex window of the run; the window that opens it makes itself the search target first. Enter
// searches from after the target's selection and selects the hit, and the dialog stays open so
// that each further Enter finds the next one; Esc closes it. The field keeps its text from one
// search to the next. In hexadecimal mode it takes only hexadecimal digits.
class TForm8 : public QDialog {
  Q_OBJECT

 public:
  TForm8(const MessageTable& messages, QWidget* parent = nullptr);

  // The dialog of the program's main window (the top-level window of anchor), made there on first
  // use and reused from then on.
  static TForm8* Shared(QWidget* anchor, const MessageTable& messages);

  // The hex window whose bytes the dialog searches.
  void SetSearchTarget(HexEditorDocument* document, THexGrid* grid);
  // Shows the dialog modally in a mode, with its title, until it is closed.
  void Mostrar(FindMode mode, const QString& title);

  FindMode Mode() const { return mode_; }
  QLineEdit* Edit1() const { return edit_; }
  QLabel* Label1() const { return label_; }

  // Enter in the field.
  void Edit1Enter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Edit1Change();

  const MessageTable& messages_;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  FindMode mode_ = FindMode::Text;
  HexEditorDocument* document_ = nullptr;
  QPointer<THexGrid> grid_;
};

}  // namespace tessera
