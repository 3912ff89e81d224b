// Fuzzes the Pioneer loaders with files built from the input (see pioneer_fuzz_input.h). Whatever
// the bytes, the loader must load or refuse with one message, and a loaded image must describe a
// layout inside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "firmware/firmware.h"
#include "fuzz/pioneer_fuzz_input.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int type = 0;
  std::vector<uint8_t> file = fuzzing::PioneerFuzzFile(data, size, type);
  const size_t fileSize = file.size();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("fuzz.bin", type, tree, app, std::move(file));
  if (fw.Loaded != prompt.Messages.empty()) std::abort();
  if (!fw.Loaded) return 0;
  if (fw.Image.size() != fileSize + 1 || fw.Section2End > fw.FileSize ||
      fw.Section2Start > fw.Section2End || fw.DirCount > fw.DirSlots ||
      fw.RootTable >= fw.FileSize) {
    std::abort();
  }
  uint64_t stored = 0;
  const TTreeNode* root = tree.GetFirstNode();
  for (int i = 0; i < root->Count(); ++i) {
    for (int k = 0; k < root->Child(i)->Count(); ++k) {
      stored += root->Child(i)->Child(k)->Data().Data.size();
    }
  }
  if (stored > fileSize) std::abort();
  return 0;
}
