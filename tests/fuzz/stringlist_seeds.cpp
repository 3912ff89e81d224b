// Writes string list files of both forms into the directory given as the first argument.
#include "fixtures/seed_corpus.h"
#include "fixtures/textfixtures.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  const std::vector<std::string> texts = {"MENU", "", "two\nlines", std::string(40, 'x')};
  return WriteSeedCorpus(
      argc, argv,
      {StringListFile(texts, false), StringListFile(texts, true), StringListFile({"ABC"}, false),
       StringListFile({"ABC"}, true), StringListFile({std::string(300, 'L')}, true)});
}
