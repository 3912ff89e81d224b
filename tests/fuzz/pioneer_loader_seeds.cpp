// Writes the seed corpus of the Pioneer loader fuzz target into the directory given: the windows
// of fixture images of every Pioneer type and layout whose file system lies inside them (see
// pioneer_images.h); each must load over the target's fixed image.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/pioneerimage.h"
#include "fuzz/opened_bytes.h"
#include "fuzz/pioneer_images.h"

using namespace tessera;
using fixtures::AboveRoot;

namespace {

void Write(const std::filesystem::path& dir, const std::string& name,
           const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// True when the file of the input loads.
bool Loads(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> file;
  const fuzzing::FixedImage& fixed =
      fuzzing::PioneerImages().FileFor(input.data(), input.size(), file);
  return fuzzing::OpenedBytes(fixed.Type, std::move(file)).fw->Loaded;
}

// A fixture whose file system lies inside the windows of the fixed image.
fixtures::PioneerImage Fixture(const fuzzing::PioneerFixedImage& kind, AboveRoot second) {
  const int type = kind.Type;
  const uint32_t start = fuzzing::PioneerWindowStart(type);
  fixtures::PioneerImageOptions o;
  o.Type = type;
  o.Directories = fixtures::SampleDirectories(type, {3, 1, 2}, static_cast<uint32_t>(type));
  o.Directories[1].MarkerAfter = true;
  o.SpareSlots = 1;
  o.Second = second;
  o.FirstSection2Directory = 1;
  o.RootTable = std::max<uint32_t>(fixtures::PioneerSearchStart(type), start + 0x1000);
  if (fixtures::IsFixedPioneerType(type)) {
    o.Section2Limit = 0x800;
    o.Section1Start = start + 0x100;
    if (second == AboveRoot::Directories) {
      // The data of directory 0 fill the first section up to the root table.
      uint32_t data = 0;
      for (const auto& f : o.Directories[0].Files) data += static_cast<uint32_t>(f.Data.size());
      o.Section1Start = o.RootTable - ((data + 3) & ~3u) - 0x10;
      o.Section2Limit = 0;
    }
  } else {
    o.Section1Start = start + 0x100;
  }
  if (second == AboveRoot::Directories) {
    o.Section2Start = o.RootTable + 0x800;
    o.Section2Limit = o.Section2Start + 0x800;
  }
  if (second == AboveRoot::FreeRun) {
    o.Section2Start = start + fuzzing::kPioneerWindow;
    o.FreeRunLength = fuzzing::kPioneerFreeRun;
  }
  return fixtures::BuildPioneerImage(o);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<fuzzing::PioneerFixedImage> kinds = fuzzing::PioneerFixedImageKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::vector<AboveRoot> layouts =
        kinds[i].FreeRun ? std::vector<AboveRoot>{AboveRoot::FreeRun}
                         : std::vector<AboveRoot>{AboveRoot::Nothing, AboveRoot::Directories};
    for (AboveRoot second : layouts) {
      const fixtures::PioneerImage img = Fixture(kinds[i], second);
      const std::string name =
          "type" + std::to_string(kinds[i].Type) + "_" + std::to_string(static_cast<int>(second));
      const std::vector<uint8_t> input = fuzzing::PioneerImages().InputFor(i, img.Bytes);
      if (!Loads(input)) {
        std::fprintf(stderr, "seed %s does not load\n", name.c_str());
        return 1;
      }
      Write(dir, name, input);
    }
  }
  return 0;
}
