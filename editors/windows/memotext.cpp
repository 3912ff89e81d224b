/*
 * Converts between stored text and the contents of a QPlainTextEdit so that carriage returns
 * survive editing: they are shown as a visible sign and turned back on reading, while the box's
 * own separators become '\n'.
 */
#include "editors/windows/memotext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr char16_t kCarriageReturnSign = 0x240D;

}  // namespace

QString MemoText(const std::string& text) {
  QString shown = ToQt(text);
  shown.replace(QChar(u'\r'), QChar(kCarriageReturnSign));
  return shown;
}

std::string StoredMemoText(QString raw) {
  raw.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
  raw.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
  raw.replace(QChar(kCarriageReturnSign), QChar(u'\r'));
  return FromQt(raw);
}

// toPlainText() would turn non-breaking spaces into ordinary ones; the raw text keeps them, with
// separators that StoredMemoText() converts.
QString MemoRawText(const QPlainTextEdit& memo) { return memo.document()->toRawText(); }

void SetMemoLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  memo.setPlainText(MemoText(text));
}

std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
  const std::string text = StoredMemoText(MemoRawText(memo));
  std::vector<std::string> lines;
  // Only the box's own line breaks end a line: a carriage return shown as its sign stays in it.
  size_t start = 0;
  // "a\n\nb" gives "a", "" and "b"; a final '\n' adds no empty line, and empty text gives no
  // lines.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace tessera
