// Writes the seed corpus of the patch loader fuzz target into the directory given: the windows of
// fixture patches of every patch type whose sections lie inside them (see patch_images.h); each
// must load over the target's fixed file.

#include <cstdio>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/patchfile.h"
#include "fixtures/seed_corpus.h"
#include "fuzz/opened_bytes.h"
#include "fuzz/patch_images.h"

using namespace tessera;
using fixtures::PatchSection;

namespace {

bool Loads(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> file;
  const fuzzing::FixedImage& fixed =
      fuzzing::PatchImages().FileFor(input.data(), input.size(), file);
  return fuzzing::OpenedBytes(fixed.Type, std::move(file)).fw->Loaded;
}

// Small sections of every kind, inside the windows: directories, the code file, erased flash.
std::vector<PatchSection> Sections(int type, int first, int count, uint32_t seed) {
  std::vector<PatchSection> sections;
  for (int i = 0; i < count; ++i) {
    const int number = first + i;
    switch ((i + static_cast<int>(seed)) % 3) {
      case 0:
        sections.push_back(
            fixtures::DirectorySection(type, number, {2, 1}, seed + static_cast<uint32_t>(i)));
        break;
      case 1:
        sections.push_back(fixtures::CodeSection(number, fixtures::SampleCodeFile(400, seed)));
        break;
      default:
        sections.push_back(fixtures::RawSection(number, {}, 0xFF));
        break;
    }
  }
  return sections;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  const fuzzing::FixedImageInputs& images = fuzzing::PatchImages();
  for (size_t i = 0; i < images.Count(); ++i) {
    const int type = images.Image(i).Type;
    for (uint32_t seed = 0; seed < 3; ++seed) {
      fixtures::PatchFileOptions o{.Type = type};
      if (type == 17 || type == 18) {
        o.Sections = Sections(type, 0, 3, seed);
        o.OtherRecordAddresses = {fuzzing::kOtherBlock};
      } else {
        o.Sections = Sections(type, 0, 3, seed);
      }
      const std::vector<uint8_t> input = images.InputFor(i, fixtures::BuildPatchFile(o).Bytes);
      if (!Loads(input)) {
        std::fprintf(stderr, "a seed of type %d does not load\n", type);
        return 1;
      }
      seeds.push_back(input);
    }
  }
  return testing::WriteSeedCorpus(argc, argv, seeds);
}
