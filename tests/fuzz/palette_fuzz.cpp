// Any bytes as a palette file: a palette is made only of exactly 64 bytes, in file order, and it
// saves back to the same bytes.
#include <cstdlib>
#include <vector>

#include "fuzz/resource_fuzz_input.h"
#include "resources/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  TTreeNode* node = testing::FuzzResourceNode(tree, "F.LUT", data, size);
  auto palette = TMHWPalette::Create(node);
  if ((palette != nullptr) != (size == 64)) std::abort();
  if (!palette) return 0;
  for (size_t i = 0; i < 16; ++i) {
    const TPaletteEntry& e = palette->Entries[i];
    if (e.R != data[4 * i] || e.G != data[4 * i + 1] || e.B != data[4 * i + 2] ||
        e.Mode != data[4 * i + 3]) {
      std::abort();
    }
  }
  if (!palette->SaveToNode()) std::abort();
  auto again = TMHWPalette::Create(node);
  if (!again || again->Entries != palette->Entries) std::abort();
  return 0;
}
