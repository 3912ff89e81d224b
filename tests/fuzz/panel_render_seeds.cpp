// Writes panel files into the directory given as the first argument.
#include "fixtures/panelfixture.h"
#include "fixtures/seed_corpus.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  return WriteSeedCorpus(argc, argv, PanelSeeds());
}
