// Fuzzes the Pioneer loaders with inputs laid over fixed images of the Pioneer types, where their
// file system lies (see fixed_image.h and pioneer_images.h). Whatever the bytes, the loader must
// load or refuse with one message, and a loaded image must describe a layout inside the file.

#include <cstddef>
#include <cstdint>

#include "firmware/firmware.h"
#include "fuzz/pioneer_images.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::LoadOverFixedImage(
      fuzzing::PioneerImages(), data, size,
      [](const TFirmware& fw, const TNodeTree& tree, const fuzzing::FixedImage& image) {
        const size_t fileSize = image.Bytes.size();
        return fw.Image.size() == fileSize + 1 && fw.Section2End <= fw.FileSize &&
               fw.Section2Start <= fw.Section2End && fw.DirCount <= fw.DirSlots &&
               fw.RootTable < fw.FileSize && fuzzing::StoredBytes(tree) <= fileSize;
      });
  return 0;
}
