// Any bytes as a class file: a class is made only when its descriptors and names lie inside the
// file; a class that saves reads back to the same variables, and the listing is written.
#include <cstdlib>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "resources/class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  TTreeNode* node = testing::AddResourceNode(tree, "F.CLA", std::span<const uint8_t>(data, size));
  auto cls = TMHWClass::Create(node);
  if (!cls) return 0;
  MessageTable messages;
  messages.LoadBuiltins();
  TVariableTypeTable types;
  std::vector<std::string> lines;
  cls->WriteListing(lines, messages, types);
  if (lines.size() < 5 + 7 * cls->Vars.size()) std::abort();
  const std::vector<TClassVariable> vars = cls->Vars;
  const std::string name = cls->ClassName;
  if (!cls->SaveToNode()) return 0;
  auto again = TMHWClass::Create(node);
  if (!again || again->ClassName != name || again->Vars.size() != vars.size()) std::abort();
  for (size_t i = 0; i < vars.size(); ++i) {
    TClassVariable expected = vars[i];
    // Only a stored array keeps its dimensions; types 2 and 5 keep no second length.
    if (expected.Dim1 <= 1 && expected.Dim2 <= 1) {
      expected.Dims = 0;
      expected.Dim1 = expected.Dim2 = 1;
    }
    if (expected.Type == 2 || expected.Type == 5) expected.Len2 = 0;
    if (!(again->Vars[i] == expected)) std::abort();
  }
  return 0;
}
