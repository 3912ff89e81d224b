// Writes palette files into the directory given as the first argument.
#include "fixtures/resourcefixture.h"
#include "fixtures/seed_corpus.h"

// Seeds both sides of the palette target's size check: a full file and the same one cut by a byte.
int main(int argc, char** argv) {
  using namespace tessera::testing;
  std::vector<PaletteColour> colours;
  for (int i = 0; i < 16; ++i) {
    // Red peaks at 15 * 16 = 240, so the cast loses nothing.
    colours.push_back({.R = static_cast<uint8_t>(i * 16),
                       .G = static_cast<uint8_t>(i),
                       .B = 255,
                       .Mode = static_cast<uint8_t>(i % 6)});
  }
  std::vector<uint8_t> short63 = PaletteFile(colours);
  short63.pop_back();
  return WriteSeedCorpus(argc, argv, {PaletteFile(colours), short63});
}
