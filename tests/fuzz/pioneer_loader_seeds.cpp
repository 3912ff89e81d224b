// Writes the seed corpus of the Pioneer loader fuzz target into the directory given: fixture
// images of every Pioneer type and layout, fitted (see pioneer_fuzz_input.h), and a few files
// taken as they are.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/pioneerimage.h"
#include "fuzz/pioneer_fuzz_input.h"

using namespace tessera;

namespace {

void Write(const std::filesystem::path& dir, const std::string& name,
           const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// True when the input gives back the image and the image loads.
bool Loads(const std::vector<uint8_t>& input, const std::vector<uint8_t>& image) {
  int type = 0;
  std::vector<uint8_t> file = fuzzing::PioneerFuzzFile(input.data(), input.size(), type);
  if (file != image) return false;
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  TNodeTree tree;
  TFirmware fw("seed.bin", type, tree, app, std::move(file));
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
  using fixtures::AboveRoot;
  for (size_t t = 0; t < fuzzing::kPioneerFuzzTypeCount; ++t) {
    const int type = fuzzing::kPioneerFuzzTypes[t];
    for (AboveRoot second : {AboveRoot::Nothing, AboveRoot::Directories, AboveRoot::FreeRun}) {
      if (fixtures::IsFixedPioneerType(type) && second == AboveRoot::FreeRun) continue;
      fixtures::PioneerImageOptions o;
      o.Type = type;
      o.Directories = fixtures::SampleDirectories(type, {3, 1, 2}, static_cast<uint32_t>(type));
      o.Directories[1].MarkerAfter = true;
      o.SpareSlots = 1;
      o.Second = second;
      o.FirstSection2Directory = 1;
      o.FreeRunLength = 0x10000;
      const uint32_t fit = fuzzing::FitOffset(type);
      if (fit != 0) o.Section1Start = fit + 0x100;
      if (second != AboveRoot::Nothing && !fixtures::IsFixedPioneerType(type)) {
        // Keep section 2 close above the root table, so that the seed stays small.
        o.RootTable = std::max<uint32_t>(fixtures::PioneerSearchStart(type), fit + 0x1000);
        o.Section2Start = o.RootTable + 0x400;
        if (second == AboveRoot::Directories) o.Section2Limit = o.Section2Start + 0x800;
      }
      const fixtures::PioneerImage img = fixtures::BuildPioneerImage(o);
      const std::string name =
          "type" + std::to_string(type) + "_" + std::to_string(static_cast<int>(second));
      const std::vector<uint8_t> input = fuzzing::PioneerFuzzInput(t, img.Bytes);
      if (!Loads(input, img.Bytes)) {
        std::fprintf(stderr, "seed %s does not give back a loadable image\n", name.c_str());
        return 1;
      }
      Write(dir, name, input);
    }
  }
  // Files taken as they are: refused by the size rule.
  Write(dir, "exact_short", {0, 0, 'D', 'I', 'R', '0', 0});
  Write(dir, "exact_empty", {4, 0});
  return 0;
}
