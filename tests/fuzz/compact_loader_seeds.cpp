// Writes the seed corpus of the compact and module-flash loader fuzz target into the directory
// given: the windows of fixture images of every type, whose file system lies inside them (see
// compact_images.h); each must load over the target's fixed image. Each comes twice, once with
// the first byte that also has the loaded tree laid out again.

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/compactimage.h"
#include "fixtures/externaltool.h"
#include "fuzz/compact_images.h"

using namespace tessera;

namespace {

// The fixture's bytes over the fixed image: the window from the fixture, the rest from the image.
std::vector<uint8_t> OverFixed(size_t i, const std::vector<uint8_t>& fixture) {
  const fuzzing::FixedImage& fixed = fuzzing::CompactImages().Image(i);
  std::vector<uint8_t> bytes = fixed.Bytes;
  const fuzzing::Window& w = fixed.Windows[0];
  std::copy_n(fixture.begin() + w.Offset, w.Length, bytes.begin() + w.Offset);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const auto& images = fuzzing::CompactImages();
  for (size_t i = 0; i < images.Count(); ++i) {
    const int type = images.Image(i).Type;
    const uint32_t start = fixtures::CompactSearchStart(type);
    std::vector<std::vector<uint8_t>> fixtures;
    if (type == 19) {
      for (size_t split : {fixtures::kNoSection2Directory, size_t{1}}) {
        fixtures::ModuleFlashImageOptions o;
        o.Directories = fixtures::CompactDirectories({3, 1, 2}, static_cast<uint32_t>(split));
        o.FirstSection2Directory = split;
        o.SpareSlots = 1;
        o.Section2Room = 0x200;
        o.Section1Room = split == 1 ? 0 : 0x200;
        o.RecordTail = std::vector<uint8_t>(16, 0x41);
        fixtures.push_back(fixtures::BuildModuleFlashImage(o).Bytes);
      }
    } else {
      for (bool markers : {false, true}) {
        fixtures::CompactImageOptions o;
        o.Type = type;
        o.Directories = fixtures::CompactDirectories({3, 1, 2}, static_cast<uint32_t>(type));
        o.Directories[0].MarkerAfter = markers;
        o.SpareSlots = 1;
        o.SpareEntries = 2;
        o.Section1Start = start + 0x100;
        o.RootTable = start + 0x1000;
        fixtures.push_back(fixtures::BuildCompactImage(o).Bytes);
      }
    }
    for (size_t k = 0; k < fixtures.size(); ++k) {
      const std::vector<uint8_t> input = images.InputFor(i, OverFixed(i, fixtures[k]));
      const std::string name = "type" + std::to_string(type) + "_" + std::to_string(k);
      if (!fuzzing::InputLoads(fuzzing::CompactImages(), input)) {
        std::fprintf(stderr, "seed %s does not load\n", name.c_str());
        return 1;
      }
      testing::WriteWholeFile((dir / name).string(), input);
      // The same input with the first byte that asks for a layout too (it picks the same image).
      std::vector<uint8_t> laid = input;
      static_assert(130 % std::size(fuzzing::kCompactFuzzTypes) == 0);
      laid[0] = static_cast<uint8_t>(laid[0] + 130);
      testing::WriteWholeFile((dir / (name + "_laid")).string(), laid);
    }
  }
  return 0;
}
