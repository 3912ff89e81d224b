#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

namespace tessera {

// Colours a script's text as ScriptTokens divides it: the keywords bold, the numbers maroon.
class ScriptHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit ScriptHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;
};

// A text box for a script's text: a fixed-pitch font, no wrapping, the colours of
// ScriptHighlighter and the number of each line in a gutter at the left.
class ScriptTextView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ScriptTextView(QWidget* parent = nullptr);

  QWidget* Gutter() const { return gutter_; }
  // The gutter's width: room for the digits of the last line's number and a margin.
  int GutterWidth() const;
  // The numbers the gutter shows, top to bottom, as it painted them last.
  const QList<int>& ShownNumbers() const { return shownNumbers_; }
  void PaintGutter(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);

  QWidget* gutter_ = nullptr;
  ScriptHighlighter* highlighter_ = nullptr;
  QList<int> shownNumbers_;
};

}  // namespace tessera
