#pragma once

#include <string_view>
#include <vector>

namespace tessera {

// One line of a text file and the line break that ended it.
struct TextLine {
  std::string_view Text;
  std::string_view Ending;  // "\r\n", "\n", "\r", or empty for a last line without one
};

// Cuts text into lines at CR LF, CR or LF. A break at the very end opens no further line.
std::vector<TextLine> SplitLines(std::string_view text);

}  // namespace tessera
