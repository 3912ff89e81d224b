/*
 * Draws a document's bytes as rows of offset, hexadecimal digits and characters, and turns keys
 * and mouse into caret moves and edits. The document holds the bytes, caret, selection and active
 * column; the grid adds only the scroll position, the font's measures and the drag state.
 * Positions are counted in character cells: CellRect maps a byte to its cell, and HitAt does the
 * reverse, so the two must agree. Caret moves go through PlaceCaret, which also scrolls and
 * repaints.
 */
#include "editors/windows/hexgrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "editors/hexdocument.h"
#include "platform/cp1252.h"

namespace tessera {
namespace {

// Cells of the offset column: 8 digits, ":" and a blank.
constexpr int kOffsetCells = 10;

// The mask lets a caller pass a whole byte for its low digit: 0x3A gives "A".
QChar DigitChar(int v) { return QLatin1Char("0123456789ABCDEF"[v & 0x0F]); }

// The character shown for a byte: its Windows-1252 character, or a dot for control codes and the
// bytes the code page leaves undefined.
QChar ShownChar(uint8_t b) {
  if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
    return QLatin1Char('.');
  }
  return QChar(static_cast<char16_t>(Cp1252ToCodePoint(b)));
}

}  // namespace

THexGrid::THexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(12);
  SetGridFont(f);
  // The typing used unless another function is assigned. It reads doc_ at each key, so it goes on
  // working after SetDocument; true means that the edit was made.
  TypeKey = [this](uint8_t key) {
    if (doc_ == nullptr) return false;
    return doc_->GetInCharField() ? doc_->TypeCharacter(key)
                                  : doc_->TypeHexDigit(static_cast<char>(key));
  };
}

// Null is allowed and leaves a blank grid.
void THexGrid::SetDocument(HexDocument* doc) {
  doc_ = doc;
  Refresh();
}

void THexGrid::SetGridFont(const QFont& font) {
  font_ = font;
  const QFontMetrics m(font_);
  // At least 1, because HitAt divides by the cell size and VisibleRows by the row height.
  cellWidth_ = std::max(1, m.horizontalAdvance(QLatin1Char('0')));
  rowHeight_ = std::max(1, m.height());
  ascent_ = m.ascent();
  Refresh();
}

int THexGrid::BytesPerLine() const { return doc_ != nullptr ? doc_->BytesPerLine() : 16; }
int THexGrid::BytesPerColumn() const { return doc_ != nullptr ? doc_->BytesPerColumn() : 4; }

size_t THexGrid::RowCount() const {
  // One row more than the bytes fill when the last row is full: the caret may stand after the
  // last byte, where typing appends.
  const size_t size = doc_ != nullptr ? doc_->GetDataSize() : 0;
  // With 16 bytes per line, 0 bytes give 1 row, 31 give 2 and 32 give 3.
  return size / static_cast<size_t>(BytesPerLine()) + 1;
}

int THexGrid::HexCellOf(int indexInRow) const {
  // Two digits per byte and one blank after each full column: with 4 bytes per column, byte 5
  // starts at cell 10 + 10 + 1 = 21.
  return kOffsetCells + 2 * indexInRow + indexInRow / BytesPerColumn();
}

int THexGrid::HexCells() const {
  // Rounded up, so a last column that is not full still gets its blank. 16 bytes in columns of 4
  // take 32 + 4 = 36 cells.
  const int groups = (BytesPerLine() + BytesPerColumn() - 1) / BytesPerColumn();
  return 2 * BytesPerLine() + groups;
}

int THexGrid::CharColumnCell() const { return kOffsetCells + HexCells() + 1; }

int THexGrid::TotalCells() const { return CharColumnCell() + BytesPerLine() + 1; }

size_t THexGrid::FirstVisibleRow() const {
  return static_cast<size_t>(std::max(0, verticalScrollBar()->value()));
}

// Counts whole rows only; paintEvent adds one for a row cut off at the bottom.
int THexGrid::VisibleRows() const { return std::max(1, viewport()->height() / rowHeight_); }

void THexGrid::UpdateScrollBars() {
  const size_t rows = RowCount();
  const int visible = VisibleRows();
  // Compared before subtracting, since the unsigned difference would wrap when all rows fit.
  const size_t maxFirst =
      rows > static_cast<size_t>(visible) ? rows - static_cast<size_t>(visible) : 0;
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<size_t>(maxFirst, INT32_MAX)));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  const int width = TotalCells() * cellWidth_;
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(cellWidth_);
}

void THexGrid::Refresh() {
  // The range has to be current first: a scroll bar clamps its value to the range, so the caret's
  // row might otherwise be out of reach.
  UpdateScrollBars();
  EnsureCaretVisible();
  viewport()->update();
}

void THexGrid::EnsureCaretVisible() {
  if (doc_ == nullptr) return;
  const size_t row = doc_->GetCursorPosition() / static_cast<size_t>(BytesPerLine());
  const size_t first = FirstVisibleRow();
  const auto visible = static_cast<size_t>(VisibleRows());
  if (row < first) {
    verticalScrollBar()->setValue(static_cast<int>(row));
  } else if (row >= first + visible) {
    // Scrolls just far enough to make the caret's row the last one: row 30 with 10 rows visible
    // gives first row 21.
    verticalScrollBar()->setValue(static_cast<int>(row - visible + 1));
  }
}

QRect THexGrid::CellRect(size_t pos, bool charColumn, int nibble) const {
  const auto bpl = static_cast<size_t>(BytesPerLine());
  // Signed, because a byte above the first visible row gets a negative y.
  const auto row = static_cast<long long>(pos / bpl) - static_cast<long long>(FirstVisibleRow());
  const int index = static_cast<int>(pos % bpl);
  const int cell = charColumn ? CharColumnCell() + index : HexCellOf(index) + nibble;
  const int x = cell * cellWidth_ - horizontalScrollBar()->value();
  const auto y = static_cast<int>(row * rowHeight_);
  return QRect(x, y, cellWidth_, rowHeight_);
}

THexGrid::Hit THexGrid::HitAt(QPoint point) const {
  Hit hit;
  if (doc_ == nullptr) return hit;
  const int bpl = BytesPerLine();
  const int bpc = BytesPerColumn();
  const int cell = (point.x() + horizontalScrollBar()->value()) / cellWidth_;
  const size_t row = FirstVisibleRow() + static_cast<size_t>(std::max(0, point.y() / rowHeight_));
  int index = 0;
  // The blank just before the characters belongs to them, and the clamp below gives it to the
  // first one.
  if (cell >= CharColumnCell() - 1) {
    hit.CharColumn = true;
    index = std::clamp(cell - CharColumnCell(), 0, bpl - 1);
  } else {
    const int rel = std::max(0, cell - kOffsetCells);
    // A column takes its digits and one blank, 9 cells for 4 bytes. Cell 21 gives rel 11, column
    // 1, and 2 cells into it: byte 5, high digit, the reverse of HexCellOf.
    const int group = rel / (2 * bpc + 1);
    const int within = rel % (2 * bpc + 1);
    if (within >= 2 * bpc) {
      // The blank after a column counts as its last digit.
      index = group * bpc + bpc - 1;
      hit.Nibble = 1;
    } else {
      index = group * bpc + within / 2;
      hit.Nibble = within % 2;
    }
    // Happens when the last column is not full. With 10 bytes per line in columns of 4, rel 22
    // gives byte 10, which is taken back to 9.
    if (index >= bpl) {
      index = bpl - 1;
      hit.Nibble = 1;
    }
  }
  const size_t pos = row * static_cast<size_t>(bpl) + static_cast<size_t>(index);
  // A point beyond the data puts the caret after the last byte. There is no low digit there, so
  // the nibble goes back to 0.
  hit.Pos = std::min(pos, doc_->GetDataSize());
  if (hit.Pos == doc_->GetDataSize()) hit.Nibble = 0;
  return hit;
}

void THexGrid::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.base());
  if (doc_ == nullptr) return;
  p.setFont(font_);

  const int bpl = BytesPerLine();
  const size_t size = doc_->GetDataSize();
  const size_t first = FirstVisibleRow();
  // The inner minimum keeps the unsigned subtraction from wrapping should the scroll position lie
  // past the last row.
  const size_t rows = std::min<size_t>(RowCount() - std::min(first, RowCount()),
                                       static_cast<size_t>(VisibleRows()) + 1);
  const bool selecting = doc_->HasSelection();
  const size_t selLow = doc_->SelectionLow();
  // The last selected byte, inclusive: low 4 and count 3 give 6. Nothing is subtracted without a
  // selection, where the count may be 0.
  const size_t selHigh = selLow + doc_->GetSelCount() - (selecting ? 1 : 0);
  const int dx = -horizontalScrollBar()->value();

  for (size_t r = 0; r < rows; ++r) {
    const size_t row = first + r;
    const size_t start = row * static_cast<size_t>(bpl);
    const int y = static_cast<int>(r) * rowHeight_;
    const int baseline = y + ascent_;
    QString offset = QString::number(static_cast<qulonglong>(start), 16).toUpper();
    offset = offset.rightJustified(8, QLatin1Char('0')) + QLatin1Char(':');
    p.setPen(pal.color(QPalette::Disabled, QPalette::Text));
    p.drawText(dx, baseline, offset);

    const std::vector<uint8_t> bytes = doc_->BufferFromFile(start, static_cast<size_t>(bpl));
    for (size_t i = 0; i < bytes.size(); ++i) {
      const size_t pos = start + i;
      const bool selected = selecting && pos >= selLow && pos <= selHigh;
      const QRect hex = CellRect(pos, false, 0);
      const QRect chr = CellRect(pos, true);
      if (selected) {
        // The blank after a column is marked too when the selection goes on in the same row.
        const bool joined = pos < selHigh && i + 1 < static_cast<size_t>(bpl);
        // From byte 3 to byte 4 in columns of 4 the step is 3 cells, so the mark bridges the
        // blank; within a column it is 2.
        const int width =
            joined
                ? (HexCellOf(static_cast<int>(i) + 1) - HexCellOf(static_cast<int>(i))) * cellWidth_
                : 2 * cellWidth_;
        p.fillRect(QRect(hex.x(), hex.y(), width, rowHeight_), pal.highlight());
        p.fillRect(chr, pal.highlight());
      }
      p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
      p.drawText(hex.x(), baseline, QString(DigitChar(bytes[i] >> 4)));
      p.drawText(hex.x() + cellWidth_, baseline, QString(DigitChar(bytes[i])));
      p.drawText(chr.x(), baseline, QString(ShownChar(bytes[i])));
    }
  }

  // The caret: its digit or character drawn inverted, a dotted box round the same byte in the
  // other column.
  const size_t caret = doc_->GetCursorPosition();
  const auto bplSize = static_cast<size_t>(bpl);
  // The caret may equal the size, the place after the last byte; it is drawn only when its row is
  // among those painted.
  if (caret <= size && caret / bplSize >= first && caret / bplSize < first + rows) {
    const bool inChar = doc_->GetInCharField();
    const int nibble = inChar ? 0 : doc_->CaretNibble();
    const QRect active = CellRect(caret, inChar, nibble);
    QRect other = CellRect(caret, !inChar, 0);
    // The box takes both digits when it stands in the hexadecimal column and one cell among the
    // characters.
    if (inChar) other.setWidth(2 * cellWidth_);
    const QColor ink = hasFocus() ? pal.color(QPalette::Text) : pal.color(QPalette::Mid);
    p.fillRect(active, ink);
    // After the last byte there is nothing to draw inside the block, and nothing to read from the
    // document.
    if (caret < size) {
      const uint8_t b = doc_->At(caret);
      const QChar shown = inChar ? ShownChar(b) : DigitChar(nibble == 0 ? b >> 4 : b);
      p.setPen(pal.color(QPalette::Base));
      p.drawText(active.x(), active.y() + ascent_, QString(shown));
    }
    p.setPen(QPen(ink, 1, Qt::DotLine));
    // One pixel less each way, because drawRect's outline falls one pixel beyond the rectangle's
    // width and height.
    p.drawRect(other.adjusted(0, 0, -1, -1));
  }
}

void THexGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

bool THexGrid::focusNextPrevChild(bool next) {
  // Tab switches the column instead of leaving the grid.
  (void)next;
  // Refusing the focus change lets Qt hand Tab to keyPressEvent as an ordinary key.
  return false;
}

// Needs a document; the key and mouse handlers check for one before they get here.
void THexGrid::PlaceCaret(size_t pos, int nibble, bool extend) {
  doc_->MoveCaret(pos, nibble, extend);
  EnsureCaretVisible();
  viewport()->update();
}

void THexGrid::MoveBy(long long bytes, bool extend) {
  const auto size = static_cast<long long>(doc_->GetDataSize());
  // Works in signed numbers, so a step back past the start ends at 0 instead of wrapping; a step
  // too far ends after the last byte.
  const long long to =
      std::clamp(static_cast<long long>(doc_->GetCursorPosition()) + bytes, 0LL, size);
  PlaceCaret(static_cast<size_t>(to), extend ? 0 : doc_->CaretNibble(), extend);
}

void THexGrid::StepNibble(int direction, bool extend) {
  // Among the characters, or while selecting, a step is a whole byte. Otherwise it is one digit:
  // right from the low digit of byte 7 goes to the high digit of byte 8, and left goes back.
  if (doc_->GetInCharField() || extend) {
    MoveBy(direction, extend);
    return;
  }
  const size_t pos = doc_->GetCursorPosition();
  int nibble = doc_->CaretNibble() + direction;
  size_t to = pos;
  if (nibble < 0) {
    if (pos == 0) return;
    to = pos - 1;
    nibble = 1;
  } else if (nibble > 1) {
    to = pos + 1;
    nibble = 0;
  }
  PlaceCaret(std::min(to, doc_->GetDataSize()), nibble, false);
}

void THexGrid::keyPressEvent(QKeyEvent* event) {
  // The hook sees each key first, even without a document, and returning true keeps it from the
  // grid.
  if (OnKeyDown && OnKeyDown(event)) {
    event->accept();
    return;
  }
  if (doc_ == nullptr) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  const auto bpl = static_cast<long long>(BytesPerLine());
  const auto page = bpl * VisibleRows();
  const auto caret = static_cast<long long>(doc_->GetCursorPosition());
  switch (event->key()) {
    case Qt::Key_Left:
      StepNibble(-1, shift);
      return;
    case Qt::Key_Right:
      StepNibble(1, shift);
      return;
    case Qt::Key_Up:
      // On the first row the caret stays put, where MoveBy alone would take it to byte 0.
      if (caret >= bpl) MoveBy(-bpl, shift);
      return;
    case Qt::Key_Down:
      // Moves only if the same place exists one row down. With 20 bytes in rows of 16, byte 4 goes
      // to 20, after the last byte, while byte 5 stays.
      if (caret + bpl <= static_cast<long long>(doc_->GetDataSize())) MoveBy(bpl, shift);
      return;
    case Qt::Key_PageUp:
      // Limited to the full rows above the caret, so it keeps its place in the row: from byte 37
      // in rows of 16 at most 32 are taken, which gives byte 5.
      MoveBy(-std::min(page, caret - caret % bpl), shift);
      return;
    case Qt::Key_PageDown:
      MoveBy(page, shift);
      return;
    case Qt::Key_Home:
      MoveBy(ctrl ? -caret : -(caret % bpl), shift);
      return;
    case Qt::Key_End: {
      const auto size = static_cast<long long>(doc_->GetDataSize());
      // The last byte of the caret's row, or the place after the data if that comes first: from
      // byte 37 in rows of 16 it is 47, but 40 when there are 40 bytes.
      const long long lineEnd = std::min(size, caret - caret % bpl + bpl - 1);
      MoveBy((ctrl ? size : lineEnd) - caret, shift);
      return;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      doc_->SetInCharField(!doc_->GetInCharField());
      viewport()->update();
      return;
    default:
      break;
  }
  // Typing: one printable character without Ctrl or Alt.
  const QString text = event->text();
  if (!ctrl && (event->modifiers() & Qt::AltModifier) == 0 && text.size() == 1) {
    const char32_t cp = text.at(0).unicode();
    const int code = CodePointToCp1252(cp);
    if (code >= 0x20 && code != 0x7F && TypeKey) {
      // A refused key is still used up and repainted, but raises no Edited. After an edit the
      // scroll range is updated before the caret is sought, since an added byte may have opened a
      // new row.
      if (TypeKey(static_cast<uint8_t>(code))) {
        Q_EMIT Edited();
        UpdateScrollBars();
        EnsureCaretVisible();
      }
      viewport()->update();
      return;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void THexGrid::keyReleaseEvent(QKeyEvent* event) {
  QAbstractScrollArea::keyReleaseEvent(event);
  // Holding a key sends repeated releases too; the signal waits for the real one.
  if (!event->isAutoRepeat()) Q_EMIT KeyReleased();
}

void THexGrid::mousePressEvent(QMouseEvent* event) {
  if (doc_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const Hit hit = HitAt(event->position().toPoint());
  // The column is switched before the caret is placed, so the position and digit apply to the
  // column that was clicked.
  if (hit.CharColumn != doc_->GetInCharField()) doc_->SetInCharField(hit.CharColumn);
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  PlaceCaret(hit.Pos, hit.Nibble, extend);
  dragging_ = true;
  pressPos_ = hit.Pos;
}

void THexGrid::mouseMoveEvent(QMouseEvent* event) {
  // Only a drag that began with a left press in the grid extends the selection.
  if (!dragging_ || doc_ == nullptr) return;
  const Hit hit = HitAt(event->position().toPoint());
  // A selection starts once the mouse has left the byte it was pressed on.
  if (hit.Pos != pressPos_ || doc_->HasSelection()) PlaceCaret(hit.Pos, 0, true);
}

void THexGrid::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  // Comes after a drag as well as after a plain click, when the caret and selection are already in
  // place.
  Q_EMIT Clicked();
}

}  // namespace tessera
