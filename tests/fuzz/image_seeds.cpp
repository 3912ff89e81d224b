// Writes image files into the directory given as the first argument.
#include "fixtures/resourcefixture.h"
#include "fixtures/seed_corpus.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 40; ++i) pixels.push_back(static_cast<uint8_t>(i * 7));
  return WriteSeedCorpus(
      argc, argv,
      {ImageFile(8, 10, pixels), ImageFile(3, 2, {0x1F, 0x20}),
       ImageFile(100, 100, std::vector<uint8_t>(10, 0x12)), ImageFile(1, 9, {})});
}
