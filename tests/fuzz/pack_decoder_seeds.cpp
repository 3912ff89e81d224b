// Seeds for the decoder target: real streams of the kinds of content images hold.

#include "firmware/pack.h"
#include "fixtures/sample_bytes.h"
#include "fixtures/seed_corpus.h"

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& sample : tessera::testing::ContentSamples(3000)) {
    seeds.push_back(tessera::PackData(sample));
  }
  return tessera::testing::WriteSeedCorpus(argc, argv, seeds);
}
