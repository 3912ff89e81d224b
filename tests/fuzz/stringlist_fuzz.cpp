// Any bytes as a string list file: a list is made only when every string lies inside the file; it
// saves (a list that the file can hold) and reads back to the same strings in the same form.
#include <cstdlib>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "resources/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  TTreeNode* node = testing::AddResourceNode(tree, "F.MPG", std::span<const uint8_t>(data, size));
  auto list = TMHWStringsList::Create(node);
  if (!list) return 0;
  const size_t count = size >= 2 ? static_cast<size_t>(data[0] << 8 | data[1]) / 2 : 0;
  if (list->Strings.size() != count) std::abort();
  std::vector<std::string> lines;
  for (const std::string& s : list->Strings) ShowInStrings(s, lines);
  const std::vector<std::string> strings = list->Strings;
  if (!list->SaveToNode()) return 0;
  auto again = TMHWStringsList::Create(node);
  if (!again || again->Strings != strings || again->LongLengths() != list->LongLengths()) {
    std::abort();
  }
  return 0;
}
