// Fuzzes the patch loaders with inputs laid over fixed files of the patch types, where their
// sections begin (see fixed_image.h and patch_images.h). Whatever the bytes, the loader must load
// or refuse with one message. A loaded patch must lay out unchanged as the very file it was read
// from, and, with one file deleted, either be refused by the writer or read back as the tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "firmware/firmware.h"
#include "firmware/patch.h"
#include "firmware/patch_writer.h"
#include "fuzz/opened_bytes.h"
#include "fuzz/patch_images.h"

using namespace tessera;

namespace {

TTreeNode* FirstFile(const TTreeNode* node) {
  for (int i = 0; i < node->Count(); ++i) {
    TTreeNode* child = node->Child(i);
    if (child->IsFile()) return child;
    if (TTreeNode* below = FirstFile(child)) return below;
  }
  return nullptr;
}

// What must hold of any patch that loaded.
void CheckLoaded(TFirmware& fw, const PatchFamily& family, TNodeTree& tree) {
  const TTreeNode* root = tree.GetFirstNode();
  uint64_t stored = 0;
  for (int i = 0; i < root->Count(); ++i) {
    const TTreeNode* section = root->Child(i);
    if (section->Kind() != NodeKind::Section || section->Data().Section < family.FirstSection ||
        section->Data().Section >= family.FirstSection + family.SectionCount) {
      std::abort();
    }
    for (int d = 0; d < section->Count(); ++d) {
      const TTreeNode* child = section->Child(d);
      stored += child->Data().Data.size();
      for (int f = 0; f < child->Count(); ++f) stored += child->Child(f)->Data().Data.size();
    }
  }
  if (stored > uint64_t{7} * 0x10000) std::abort();
  // The file as read: the image of a plain file, or the records.
  const bool records = family.Container == SectionContainer::Records;
  const std::vector<uint8_t>& read = records ? fw.RawFile : fw.Image;
  const size_t readSize = records ? fw.RawFile.size() : fw.FileSize;
  const LaidPatch unchanged = LayOutPatch(fw, family);
  if (!unchanged.Refusal.empty() || unchanged.Bytes.size() != readSize ||
      std::memcmp(unchanged.Bytes.data(), read.data(), readSize) != 0) {
    std::abort();
  }
  if (TTreeNode* victim = FirstFile(root)) {
    DeleteNode(victim);
    const LaidPatch edited = LayOutPatch(fw, family);
    if (edited.Refusal.empty() && !PatchReadBackCause(fw, tree, edited.Bytes).empty()) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> file;
  const fuzzing::FixedImage& image = fuzzing::PatchImages().FileFor(data, size, file);
  fuzzing::OpenedBytes opened(image.Type, std::move(file));
  TFirmware& fw = *opened.fw;
  if (fw.Loaded != opened.prompt.Messages.empty()) std::abort();
  const PatchFamily& family = *PatchFamilyOf(fw);
  const bool records = family.Container == SectionContainer::Records;
  if (fw.Loaded) CheckLoaded(fw, family, opened.tree);
  // The file's buffer goes back for the next run, so that no run allocates a file.
  file = std::move(records ? fw.RawFile : fw.Image);
  return 0;
}
