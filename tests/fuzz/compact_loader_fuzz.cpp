// Fuzzes the compact and module-flash loaders with inputs laid over fixed images of their types,
// where their file system lies (see fixed_image.h and compact_images.h). Whatever the bytes, the
// loader must load or refuse with one message; a loaded image must keep every byte of the file
// (these loaders blank nothing) and describe a layout inside it. An input whose first byte is 128
// or more also has the loaded tree laid out again by the type's writer and read back, as a save
// does before it writes: whatever the loader found, the writer refuses or lays a whole image.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "firmware/compact.h"
#include "firmware/compact_writer.h"
#include "firmware/firmware.h"
#include "fuzz/compact_images.h"

using namespace tessera;

namespace {

// The image as the input made it: the window holds the input's bytes, the rest the fixed image's.
bool KeptEveryByte(const std::vector<uint8_t>& image, const fuzzing::FixedImage& fixed,
                   const uint8_t* data, size_t size) {
  const fuzzing::Window& w = fixed.Windows[0];
  const size_t given = size > 1 ? std::min<size_t>(w.Length, size - 1) : 0;
  return image.size() == fixed.Bytes.size() + 1 &&
         std::memcmp(image.data(), fixed.Bytes.data(), w.Offset) == 0 &&
         (given == 0 || std::memcmp(image.data() + w.Offset, data + 1, given) == 0) &&
         std::memcmp(image.data() + w.Offset + given, fixed.Bytes.data() + w.Offset + given,
                     fixed.Bytes.size() - w.Offset - given) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::LoadOverFixedImage(
      fuzzing::CompactImages(), data, size,
      [&](const TFirmware& fw, const TNodeTree& tree, const fuzzing::FixedImage& image) {
        const bool sound = KeptEveryByte(fw.Image, image, data, size) &&
                           fw.DirCount <= fw.DirSlots && fw.RootTable < fw.FileSize &&
                           fw.AddrTable <= fw.FileSize && fw.FirstFileTable <= fw.FileSize &&
                           fw.Section1End <= fw.FileSize && fw.Section2End <= fw.FileSize &&
                           fuzzing::StoredBytes(tree) <= image.Bytes.size();
        if (!sound || data[0] < 128) return sound;
        const bool module = fw.FirmwareType == 19;
        const LaidImage laid = module ? LayOutModuleFlash(fw) : LayOutCompact(fw);
        if (!laid.Refusal.empty()) return true;
        if (laid.Bytes.size() != fw.FileSize) return false;
        ConfirmReadBack(fw, module ? ModuleFlashFamily() : CompactFamily(), laid);
        return true;
      });
  return 0;
}
