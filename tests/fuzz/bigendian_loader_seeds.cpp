// Writes the seed corpus of the big-endian loader fuzz target into the directory given: for each
// fixed image (see bigendian_images.h) the windows of fixtures of the same layout with other
// directories and files; each must load over the target's fixed image.

#include <cstdio>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/seed_corpus.h"
#include "fuzz/bigendian_images.h"

using namespace tessera;

namespace {

bool LoadsOverItsImage(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> file;
  const fuzzing::FixedImage& fixed =
      fuzzing::BigEndianImages().FileFor(input.data(), input.size(), file);
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  const TFirmware fw("seed.bin", fixed.Type, tree, app, std::move(file));
  return fw.Loaded;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fuzzing::BigEndianFixedImage> kinds = fuzzing::BigEndianFixedImageKinds();
  const std::vector<std::vector<int>> trees = {{3, 2, 2}, {1, 4, 1}, {2, 1, 3}};
  std::vector<std::vector<uint8_t>> seeds;
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (size_t t = 0; t < trees.size(); ++t) {
      const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(
          fuzzing::BigEndianFuzzOptions(kinds[i], trees[t], static_cast<uint32_t>(t + 7)));
      const std::vector<uint8_t> bytes =
          fuzzing::IsRecordType(kinds[i].Type)
              ? fixtures::BuildStrongRecordFile(kinds[i].Type, img.Bytes)
              : img.Bytes;
      seeds.push_back(fuzzing::BigEndianImages().InputFor(i, bytes));
      if (!LoadsOverItsImage(seeds.back())) {
        std::fprintf(stderr, "the seed of type %d, tree %zu does not load\n", kinds[i].Type, t);
        return 1;
      }
    }
  }
  return testing::WriteSeedCorpus(argc, argv, seeds);
}
