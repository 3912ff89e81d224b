// Any bytes as an image file: an image is made only when the rows its header promises are there;
// it draws without reading past them and saves back to the same bytes.
#include <cstdlib>
#include <vector>

#include "fuzz/resource_fuzz_input.h"
#include "resources/image.h"
#include "resources/pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  auto palette =
      TMHWPalette::Create(testing::AddResourceNode(tree, "P.LUT", std::vector<uint8_t>(64, 0x40)));
  TTreeNode* node = testing::FuzzResourceNode(tree, "F.IMA", data, size);
  auto image = TMHWImage::Create(node);
  const bool whole =
      size >= 4 && size - 4 >= PixelBytesOf(data[0] << 8 | data[1], data[2] << 8 | data[3]);
  if ((image != nullptr) != whole) std::abort();
  if (!image) return 0;
  Bitmap bitmap;
  image->DrawToBitmap(bitmap, *palette);
  if (bitmap.Width() != image->Width() || bitmap.Height() != image->Height()) std::abort();
  if (!image->SaveToNode()) std::abort();
  auto again = TMHWImage::Create(node);
  if (!again || again->Buffer() != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
