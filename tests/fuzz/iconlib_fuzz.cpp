// Any bytes as an icon collection file: the parse refuses or reads icons whose pixels match their
// size; a collection that saves reads back to the same icons, and every icon draws.
#include <cstdlib>
#include <vector>

#include "fuzz/resource_fuzz_input.h"
#include "resources/iconlib.h"
#include "resources/pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  auto palette =
      TMHWPalette::Create(testing::AddResourceNode(tree, "P.LUT", std::vector<uint8_t>(64, 0x21)));
  TTreeNode* node = testing::FuzzResourceNode(tree, "F.ICO", data, size);
  auto lib = TMHWIconLib::Create(node);
  if (!lib) return 0;
  for (int i = 0; i < lib->Count(); ++i) {
    const TIconEntry& icon = lib->Icons()[static_cast<size_t>(i)];
    if (icon.Data.size() != PixelBytesOf(icon.Width, icon.Height)) std::abort();
    Bitmap bitmap;
    if (!lib->DrawIconToBitmap(i, bitmap, *palette)) std::abort();
    if (bitmap.Width() != icon.Width || bitmap.Height() != icon.Height) std::abort();
  }
  const std::vector<uint8_t> stored = node->Data().Data;
  if (!lib->SaveToNode()) {
    if (node->Data().Data != stored) std::abort();
    return 0;
  }
  auto again = TMHWIconLib::Create(node);
  if (!again || again->Count() != lib->Count()) std::abort();
  for (int i = 0; i < lib->Count(); ++i) {
    const TIconEntry& a = lib->Icons()[static_cast<size_t>(i)];
    const TIconEntry& b = again->Icons()[static_cast<size_t>(i)];
    if (a.Name != b.Name || a.Width != b.Width || a.Height != b.Height || a.Data != b.Data) {
      std::abort();
    }
  }
  return 0;
}
