/*
 * Turns a filter string into entries with their masks and tests file names against such masks.
 */
#include "shell/filefilter.h"

#include <fnmatch.h>

namespace tessera {

namespace {

// Empty parts are kept, so "a||b" gives "a", "" and "b". ParseFileFilter needs this to keep
// descriptions and masks paired.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<FilterEntry> ParseFileFilter(std::string_view filter) {
  const std::vector<std::string> parts = Split(filter, '|');
  std::vector<FilterEntry> entries;
  // Takes the parts in twos: "Text|*.txt; *.ini|Rest" gives one entry with the masks "*.txt" and
  // "*.ini", and "Rest" is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry e;
    e.Description = parts[i];
    for (const std::string& mask : Split(parts[i + 1], ';')) {
      const std::string m = Trimmed(mask);
      // Blank masks are left out, so an entry can end up with none and then matches no file.
      if (!m.empty()) e.Masks.push_back(m);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

bool MatchesMasks(std::string_view name, const std::vector<std::string>& masks) {
  // fnmatch needs a zero-terminated string, which a string_view does not promise.
  const std::string n(name);
  for (const std::string& mask : masks) {
    // "*.*" lists every file, those without a dot too.
    if (mask == "*.*" || ::fnmatch(mask.c_str(), n.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

}  // namespace tessera
