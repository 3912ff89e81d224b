#pragma once

#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace tessera {

// Receiver texts in a multi-line text box. The box breaks a line at each line feed and shows each
// carriage return as the symbol for a carriage return (U+240D), so that what it shows maps back
// to the same bytes: a text shown and read back unchanged is the text as it was.

// A text (Windows-1252 bytes) as the box shows it.
QString MemoText(const std::string& text);
// The box's own text (MemoRawText) as Windows-1252 bytes; characters that the code page lacks
// become "?".
std::string StoredMemoText(QString raw);
// The characters of the box, its lines joined by paragraph separators; no character is replaced
// on the way (as the box's plain text would replace a no-break space by a blank).
QString MemoRawText(const QPlainTextEdit& memo);

// The lines of a box, as lines of a list are shown and read back: the lines joined by line
// feeds, and the text cut at its line ends, where a line end at the very end starts no further
// line.
void SetMemoLines(QPlainTextEdit& memo, const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);

}  // namespace tessera
