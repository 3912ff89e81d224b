// Fuzzes the Pioneer loaders with inputs laid over fixed images of the Pioneer types, where their
// file system lies (see fixed_image.h and pioneer_images.h). Whatever the bytes, the loader must
// load or refuse with one message, and a loaded image must describe a layout inside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "firmware/firmware.h"
#include "fuzz/opened_bytes.h"
#include "fuzz/pioneer_images.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file's buffer goes to the firmware object and comes back from it after the run, so that
  // no run allocates an image.
  static std::vector<uint8_t> file;
  const fuzzing::FixedImage& image = fuzzing::PioneerImages().FileFor(data, size, file);
  const size_t fileSize = file.size();
  fuzzing::OpenedBytes opened(image.Type, std::move(file));
  TFirmware& fw = *opened.fw;
  if (fw.Loaded != opened.prompt.Messages.empty()) std::abort();
  bool sound = true;
  if (fw.Loaded) {
    sound = fw.Image.size() == fileSize + 1 && fw.Section2End <= fw.FileSize &&
            fw.Section2Start <= fw.Section2End && fw.DirCount <= fw.DirSlots &&
            fw.RootTable < fw.FileSize;
    uint64_t stored = 0;
    const TTreeNode* root = opened.tree.GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) {
      for (int k = 0; k < root->Child(i)->Count(); ++k) {
        stored += root->Child(i)->Child(k)->Data().Data.size();
      }
    }
    sound = sound && stored <= fileSize;
  }
  if (!sound) std::abort();
  file = std::move(fw.Image);
  return 0;
}
