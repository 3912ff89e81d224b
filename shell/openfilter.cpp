#include "shell/openfilter.h"

#include <set>

#include "firmware/receivertypes.h"

namespace tessera {

namespace {

constexpr int kImageTypeCount = 26;

bool IsOnePair(const std::string& text) {
  const size_t bar = text.find('|');
  return bar != std::string::npos && bar > 0 && bar + 1 < text.size() &&
         text.find('|', bar + 1) == std::string::npos;
}

std::string FilterOfTypes(const MessageTable& messages, bool withPatches) {
  std::string filter;
  std::set<std::string> seen;
  for (const ReceiverType& type : ReceiverTypes()) {
    if (type.IsPatch && !withPatches) continue;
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

}  // namespace

std::string FirmwareOpenFilter(const MessageTable& messages) {
  return FilterOfTypes(messages, true);
}

std::string CompareOpenFilter(const MessageTable& messages) {
  return FilterOfTypes(messages, false);
}

int TypeOfCompareFilterIndex(int index) {
  if (index < 1 || index > kImageTypeCount) return 0;
  // Past each patch type the types run one (after 4) or two (after 14 and 15, after 17 and 18)
  // ahead of the index.
  int type = index;
  if (type > 3) type += 1;
  if (type > 13) type += 2;
  if (type > 16) type += 2;
  return type;
}

}  // namespace tessera
