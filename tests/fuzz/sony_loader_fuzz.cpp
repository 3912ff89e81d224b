// Fuzzes the Sony loaders with inputs laid over fixed images of the Sony types, where their file
// system and block headers lie (see fixed_image.h and sony_images.h). Whatever the bytes, the
// loader must load or refuse with one message, and a loaded image must describe a layout inside
// the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "firmware/firmware.h"
#include "fuzz/sony_images.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> file;
  const fuzzing::FixedImage& image = fuzzing::SonyImages().FileFor(data, size, file);
  const size_t fileSize = file.size();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("fuzz.bin", image.Type, tree, app, std::move(file));
  if (fw.Loaded != prompt.Messages.empty()) std::abort();
  if (fw.Loaded) {
    bool sound = fw.Image.size() == fileSize + 1 && fw.Section2End <= fw.FileSize &&
                 fw.Section2Start <= fw.Section2End && fw.DirCount <= fw.DirSlots &&
                 fw.RootTable < fw.FileSize &&
                 (fw.RawFile.empty() || fw.RawFile.size() == fileSize);
    uint64_t stored = 0;
    const TTreeNode* root = tree.GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) {
      for (int k = 0; k < root->Child(i)->Count(); ++k) {
        stored += root->Child(i)->Child(k)->Data().Data.size();
      }
    }
    if (!sound || stored > fileSize) std::abort();
  }
  file = fw.RawFile.empty() ? std::move(fw.Image) : std::move(fw.RawFile);
  return 0;
}
