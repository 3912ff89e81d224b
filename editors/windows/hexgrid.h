#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <cstddef>
#include <cstdint>
#include <functional>

class QKeyEvent;

namespace tessera {

class HexDocument;

// The hexadecimal editing grid: one row per BytesPerLine bytes of a HexDocument, each row its
// offset as 8 upper-case hexadecimal digits and ":", the bytes as pairs of hexadecimal digits in
// columns of BytesPerColumn bytes, then the same bytes as Windows-1252 characters. Only the rows
// in view are drawn, each read from the document as it is painted.
//
// The caret stands on a digit of the hex column or on a character of the character column (Tab
// switches); the arrows, Page Up and Down, Home and End move it (with Ctrl, Home and End go to
// the ends of the document), and with Shift they select. The mouse puts the caret and selects by
// dragging or with Shift. Typing writes through TypeKey.
class THexGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit THexGrid(QWidget* parent = nullptr);

  // The document shown; it must outlive the grid or be replaced first.
  void SetDocument(HexDocument* doc);
  HexDocument* Document() const { return doc_; }

  // The font of the grid (monospaced: every character cell has the width of a digit).
  void SetGridFont(const QFont& font);
  QFont GridFont() const { return font_; }

  // Repaints after the document was changed from outside, keeping the caret in view.
  void Refresh();

  // Runs for every key before the grid's own handling; true when it took the key.
  std::function<bool(QKeyEvent*)> OnKeyDown;
  // Writes a typed character (Windows-1252 code) at the caret; the default types it into the
  // document. True when the bytes changed.
  std::function<bool(uint8_t)> TypeKey;

  // Geometry, in viewport coordinates: the cell of a byte's high digit (or its character), and
  // the byte, column and digit under a point.
  QRect CellRect(size_t pos, bool charColumn, int nibble = 0) const;
  struct Hit {
    size_t Pos = 0;
    bool CharColumn = false;
    int Nibble = 0;
  };
  Hit HitAt(QPoint point) const;
  // The first row in view and how many rows fit.
  size_t FirstVisibleRow() const;
  int VisibleRows() const;

 Q_SIGNALS:
  // A click (mouse button released) and a key released in the grid.
  void Clicked();
  void KeyReleased();
  // The bytes changed by typing.
  void Edited();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  size_t RowCount() const;
  int BytesPerLine() const;
  int BytesPerColumn() const;
  // Character cells from the left edge of the offsets to a byte's high digit.
  int HexCellOf(int indexInRow) const;
  int HexCells() const;
  int CharColumnCell() const;
  int TotalCells() const;
  void UpdateScrollBars();
  void EnsureCaretVisible();
  // Moves the caret by keys: nibble steps in the hex column, bytes in the character column.
  void MoveBy(long long bytes, bool extend);
  void StepNibble(int direction, bool extend);
  void PlaceCaret(size_t pos, int nibble, bool extend);

  HexDocument* doc_ = nullptr;
  QFont font_;
  int cellWidth_ = 8;
  int rowHeight_ = 14;
  int ascent_ = 11;
  bool dragging_ = false;
  size_t pressPos_ = 0;
};

}  // namespace tessera
