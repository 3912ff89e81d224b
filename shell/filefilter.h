#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// One entry of a file filter: what the list shows and the masks it lets through.
struct FilterEntry {
  std::string Description;
  std::vector<std::string> Masks;
};

// "description|masks|description|masks...": one entry per pair, the masks separated by ";". A
// description without masks at the end is dropped.
std::vector<FilterEntry> ParseFileFilter(std::string_view filter);

// Whether a file name passes one of the masks ("*" any run of characters, "?" one character),
// regardless of letter case; "*.*" lets every name through. No masks let nothing through.
bool MatchesMasks(std::string_view name, const std::vector<std::string>& masks);

}  // namespace tessera
