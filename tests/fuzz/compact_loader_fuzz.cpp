// Fuzzes the compact and module-flash loaders with inputs laid over fixed images of their types,
// where their file system lies (see fixed_image.h and compact_images.h). Whatever the bytes, the
// loader must load or refuse with one message; a loaded image must keep every byte of the file
// (these loaders blank nothing) and describe a layout inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
  static std::vector<uint8_t> file;
  const fuzzing::FixedImage& image = fuzzing::CompactImages().FileFor(data, size, file);
  const size_t fileSize = file.size();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("fuzz.bin", image.Type, tree, app, std::move(file));
  if (fw.Loaded != prompt.Messages.empty()) std::abort();
  if (fw.Loaded) {
    bool sound = KeptEveryByte(fw.Image, image, data, size) && fw.DirCount <= fw.DirSlots &&
                 fw.RootTable < fw.FileSize && fw.AddrTable <= fw.FileSize &&
                 fw.FirstFileTable <= fw.FileSize && fw.Section1End <= fw.FileSize &&
                 fw.Section2End <= fw.FileSize;
    uint64_t stored = 0;
    const TTreeNode* root = tree.GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) {
      for (int k = 0; k < root->Child(i)->Count(); ++k) {
        stored += root->Child(i)->Child(k)->Data().Data.size();
      }
    }
    sound = sound && stored <= fileSize;
    if (!sound) std::abort();
  }
  file = std::move(fw.Image);
  return 0;
}
