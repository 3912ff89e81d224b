// Writes the seed corpus of the Sony loader fuzz target into the directory given: the windows of
// fixture images of every Sony type and layout over the target's fixed images (see
// sony_images.h); each must load.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/sonyimage.h"
#include "fuzz/sony_images.h"

using namespace tessera;

namespace {

void Write(const std::filesystem::path& dir, const std::string& name,
           const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

bool Loads(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> file;
  const fuzzing::FixedImage& fixed =
      fuzzing::SonyImages().FileFor(input.data(), input.size(), file);
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("seed.bin", fixed.Type, tree, app, std::move(file));
  return fw.Loaded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<fuzzing::SonyFixedImage> kinds = fuzzing::SonyFixedImageKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The fixed image itself, and the same layout with other directories and files.
    const std::vector<std::vector<int>> trees = {{2, 3}, {1, 4, 2}, {5}};
    for (size_t t = 0; t < trees.size(); ++t) {
      const fixtures::SonyImage img =
          fixtures::BuildSonyImage(fuzzing::SonyFuzzOptions(kinds[i], trees[t]));
      const std::string name = "type" + std::to_string(kinds[i].Type) + "_" + std::to_string(i) +
                               "_" + std::to_string(t);
      const std::vector<uint8_t> input = fuzzing::SonyImages().InputFor(i, img.Bytes);
      if (!Loads(input)) {
        std::fprintf(stderr, "seed %s does not load\n", name.c_str());
        return 1;
      }
      Write(dir, name, input);
    }
  }
  return 0;
}
