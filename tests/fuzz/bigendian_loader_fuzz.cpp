// Fuzzes the Strong, Nokia and Asscom loaders with inputs laid over fixed images of their layouts
// (see fixed_image.h and bigendian_images.h), and lays out in memory what they load. Whatever the
// bytes, the loader must load or refuse with one message, a loaded image must describe a layout
// inside the image, and the layout engine must lay it or refuse it without touching the firmware.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "firmware/firmware.h"
#include "firmware/fslayout.h"
#include "firmware/nokia.h"
#include "firmware/strong.h"
#include "fuzz/bigendian_images.h"

using namespace tessera;

namespace {

const FileSystemFamily& FamilyOf(int type) {
  switch (type) {
    case 6:
      return Strong8100Family();
    case 5:
    case 21:
      return StrongFamily();
    case 9:
      return AsscomFamily();
    default:
      return NokiaFamily();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> file;
  const fuzzing::FixedImage& image = fuzzing::BigEndianImages().FileFor(data, size, file);
  const size_t fileSize = file.size();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("fuzz.bin", image.Type, tree, app, std::move(file));
  if (fw.Loaded != (prompt.Messages.size() == 0)) std::abort();
  if (fw.Loaded) {
    const uint64_t bytes = fw.ImageBytes();
    bool sound = fw.Image.size() == bytes + 1 && fw.Section2End <= bytes &&
                 fw.Section1End <= bytes && fw.DirCount <= fw.DirSlots && fw.RootTable < bytes &&
                 fw.FileSize == fileSize;
    uint64_t stored = 0;
    const TTreeNode* root = tree.GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) {
      for (int k = 0; k < root->Child(i)->Count(); ++k) {
        stored += root->Child(i)->Child(k)->Data().Data.size();
      }
    }
    if (!sound || stored > bytes) std::abort();
    const std::vector<uint8_t> before = fw.Image;
    const LaidImage laid = LayOutFileSystem(fw, FamilyOf(image.Type), LoadedGeometry(fw));
    if (laid.Refusal.empty() && laid.Bytes.size() != bytes) std::abort();
    if (fw.Image != before) std::abort();
  }
  file = fw.RawFile.empty() ? std::move(fw.Image) : std::move(fw.RawFile);
  return 0;
}
