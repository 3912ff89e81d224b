#include "shell/openfilter.h"

#include <set>

#include "firmware/receivertypes.h"

namespace tessera {

namespace {

bool IsOnePair(const std::string& text) {
  const size_t bar = text.find('|');
  return bar != std::string::npos && bar > 0 && bar + 1 < text.size() &&
         text.find('|', bar + 1) == std::string::npos;
}

}  // namespace

std::string FirmwareOpenFilter(const MessageTable& messages) {
  std::string filter;
  std::set<std::string> seen;
  for (const ReceiverType& type : ReceiverTypes()) {
    std::string pair = messages[type.MessagePosition];
    if (!IsOnePair(pair) || seen.count(pair) != 0) {
      pair = std::string(type.Description) + "|" + type.Pattern;
    }
    // The dialog tells the entries apart by their text alone.
    if (seen.count(pair) != 0) {
      pair = std::string(type.Description) + " " + std::to_string(type.Type) + "|" + type.Pattern;
    }
    seen.insert(pair);
    if (!filter.empty()) filter += '|';
    filter += pair;
  }
  return filter;
}

}  // namespace tessera
