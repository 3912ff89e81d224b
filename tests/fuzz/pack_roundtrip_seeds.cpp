// Seeds for the round-trip target: the flags byte, then the kinds of content images hold.

#include "fixtures/sample_bytes.h"
#include "fixtures/seed_corpus.h"

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& sample : tessera::testing::ContentSamples(3000)) {
    for (uint8_t flags = 0; flags < 8; ++flags) {
      seeds.push_back({flags});
      seeds.back().insert(seeds.back().end(), sample.begin(), sample.end());
    }
  }
  return tessera::testing::WriteSeedCorpus(argc, argv, seeds);
}
