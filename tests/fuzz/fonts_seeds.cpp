// Writes font images of several layouts, each behind the 8 bytes that choose its type and base
// address, into the directory given as the first argument.
#include <filesystem>
#include <string>

#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  if (argc < 2) return 1;
  std::filesystem::create_directories(argv[1]);
  struct Seed {
    uint8_t typeIndex;  // into the fuzz target's list of types
    bool bigEndian;
    TableStyle style;
  } seeds[] = {{0, false, TableStyle::PointersBeforeTable},
               {3, true, TableStyle::CountBeforeName},
               {6, true, TableStyle::PointersBeforeTable}};
  int n = 0;
  for (const Seed& s : seeds) {
    FontImageSpec spec;
    spec.BigEndian = s.bigEndian;
    spec.Style = s.style;
    spec.BaseAddress = 0x12340000;
    spec.FileSize = 0x3000;
    spec.Fonts = {MakeFont("fudemi", 18, 0, 1, 8, true), MakeFont("arial", 12, 8, 2, 7)};
    const BuiltImage built = BuildFontImage(spec);
    std::vector<uint8_t> seed = {s.typeIndex, 40, 9, 0, 0x12, 0x34, 0, 0};
    seed.insert(seed.end(), built.Bytes.begin(), built.Bytes.end() - 1);
    WriteWholeFile(std::string(argv[1]) + "/fonts" + std::to_string(n++), seed);
  }
  return 0;
}
