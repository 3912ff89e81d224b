// Writes the seed corpus of the big-endian loader fuzz target into the directory given: for each
// fixed image (see bigendian_images.h) the windows of fixtures of the same layout with other
// directories and files; each must load over the target's fixed image.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fuzz/bigendian_images.h"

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
      fuzzing::BigEndianImages().FileFor(input.data(), input.size(), file);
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
  const std::vector<fuzzing::BigEndianFixedImage> kinds = fuzzing::BigEndianFixedImageKinds();
  const std::vector<std::vector<int>> trees = {{3, 2, 2}, {1, 4, 1}, {2, 1, 3}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (size_t t = 0; t < trees.size(); ++t) {
      const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(
          fuzzing::BigEndianFuzzOptions(kinds[i], trees[t], static_cast<uint32_t>(t + 7)));
      const std::vector<uint8_t> bytes =
          fuzzing::IsRecordType(kinds[i].Type)
              ? fixtures::BuildStrongRecordFile(kinds[i].Type, img.Bytes)
              : img.Bytes;
      const std::string name = "type" + std::to_string(kinds[i].Type) + "_" +
                               std::to_string(static_cast<int>(kinds[i].Second)) + "_" +
                               std::to_string(t);
      const std::vector<uint8_t> input = fuzzing::BigEndianImages().InputFor(i, bytes);
      if (!Loads(input)) {
        std::fprintf(stderr, "seed %s does not load\n", name.c_str());
        return 1;
      }
      Write(dir, name, input);
    }
  }
  return 0;
}
