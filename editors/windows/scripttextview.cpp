/*
 * A text box that colours its script line by line and numbers the lines beside it. The gutter is a
 * child widget lying over a margin kept free at the left of the viewport; changes in the line
 * count set that margin, and update requests carry scrolling and repaints over to the gutter. The
 * gutter passes its paint event back to the text box, which knows where its blocks lie.
 */
#include "editors/windows/scripttextview.h"

#include <QPainter>
#include <QTextBlock>
#include <algorithm>
#include <string>

#include "editors/scripthighlight.h"
#include "platform/cp1252.h"

namespace tessera {

namespace {

constexpr int kGutterMargin = 6;

// The line as the code page's bytes, one byte for each character of the box so that the pieces'
// positions are the box's; a character the code page lacks counts as a word character.
std::string LineBytes(const QString& text) {
  // The loop runs over UTF-16 units, which is how setFormat counts positions too. A character made
  // of two units gives two bytes, so the pieces after it still line up.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (const QChar c : text) {
    const int b = CodePointToCp1252(c.unicode());
    bytes.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return bytes;
}

// The painted area of the gutter, drawn by its text box.
class GutterWidget : public QWidget {
 public:
  explicit GutterWidget(ScriptTextView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("Gutter"));
    QFont font(QStringLiteral("Terminal"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
  }
  QSize sizeHint() const override { return {view_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { view_->PaintGutter(event); }

 private:
  ScriptTextView* view_;
};

}  // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void ScriptHighlighter::highlightBlock(const QString& text) {
  QTextCharFormat keyword;
  keyword.setFontWeight(QFont::Bold);
  QTextCharFormat number;
  number.setForeground(QColor(0x80, 0x00, 0x00));  // maroon
  // Each line is divided on its own, with no state carried over from the line before. Text outside
  // the pieces keeps the box's normal format.
  for (const ScriptToken& t : ScriptTokens(LineBytes(text))) {
    setFormat(t.Start, t.Length, t.Kind == ScriptTokenKind::Keyword ? keyword : number);
  }
}

ScriptTextView::ScriptTextView(QWidget* parent) : QPlainTextEdit(parent) {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(12);
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Made before UpdateGutterWidth runs, since GutterWidth measures digits in the gutter's own
  // font.
  gutter_ = new GutterWidget(this);
  highlighter_ = new ScriptHighlighter(document());
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this,
          [this](const QRect& rect, int dy) { UpdateGutter(rect, dy); });
  UpdateGutterWidth();
}

int ScriptTextView::GutterWidth() const {
  // With digits 6 pixels wide, 99 lines need 12 + 2 * 6 = 24 pixels and 100 lines need 30. The
  // count is taken as at least 1, so there is room for one digit at the least.
  const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
  return 2 * kGutterMargin + gutter_->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void ScriptTextView::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void ScriptTextView::UpdateGutter(const QRect& rect, int dy) {
  if (dy != 0) {
    // Moves the pixels already painted, so only the uncovered strip needs painting.
    gutter_->scroll(0, dy);
  } else {
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  }
  if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void ScriptTextView::resizeEvent(QResizeEvent* event) {
  // The base class places the viewport first; the gutter then fills the margin inside the frame,
  // at full height.
  QPlainTextEdit::resizeEvent(event);
  const QRect inner = contentsRect();
  gutter_->setGeometry(inner.left(), inner.top(), GutterWidth(), inner.height());
}

void ScriptTextView::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  shownNumbers_.clear();
  // Starts at the first block in view rather than at the top of the document, so the cost does not
  // grow with the script's length. The content offset turns the block's place into viewport
  // coordinates, which are the gutter's vertical ones as well.
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int height = gutter_->fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    const int bottom = top + qRound(blockBoundingRect(block).height());
    if (block.isVisible() && bottom >= event->rect().top()) {
      const int number = block.blockNumber() + 1;
      painter.drawText(0, top, gutter_->width() - kGutterMargin, height, Qt::AlignRight,
                       QString::number(number));
      shownNumbers_.append(number);
    }
    block = block.next();
    top = bottom;
  }
}

}  // namespace tessera
