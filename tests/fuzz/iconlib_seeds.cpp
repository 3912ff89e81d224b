// Writes icon collection files into the directory given as the first argument.
#include "fixtures/resourcefixture.h"
#include "fixtures/seed_corpus.h"

// Encodes one set of three icons twice, the second time with extra arguments, then a lone icon,
// and exits with WriteSeedCorpus's result.
int main(int argc, char** argv) {
  using namespace tessera::testing;
  // The set covers an empty name and an icon with no pixel bytes.
  const std::vector<IconSpec> icons = {
      {.Name = "arrow", .Width = 5, .Height = 3, .Pixels = {1, 2, 3, 4, 5, 6}},
      {.Name = "", .Width = 2, .Height = 2, .Pixels = {0xAB, 0xCD}},
      {.Name = "dot", .Width = 1, .Height = 4, .Pixels = {}}};
  return WriteSeedCorpus(
      argc, argv,
      {IconCollectionFile(icons), IconCollectionFile(icons, {2, 0, 1}, 3),
       IconCollectionFile(
           {{.Name = "A", .Width = 4, .Height = 2, .Pixels = {0x12, 0x34, 0x56, 0x78}}})});
}
