// Writes application files into the directory given as the first argument.
#include "fixtures/seed_corpus.h"
#include "fixtures/textfixtures.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  return WriteSeedCorpus(
      argc, argv,
      {ApplicationFile("INIT", "EXIT", "PAL", {}, {}),
       ApplicationFile("START", "STOP", "COLOURS", {"PLAYER", "SCORE", "TENLETTERS"},
                       {"a comment", "", std::string(300, 'c')})});
}
