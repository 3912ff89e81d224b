// Writes class files into the directory given as the first argument.
#include "fixtures/seed_corpus.h"
#include "fixtures/textfixtures.h"

// Builds three class files in memory from field descriptions and passes them to the corpus writer,
// whose result is the exit code.
int main(int argc, char** argv) {
  using namespace tessera::testing;
  // Types 2 and 5 keep no second length, so B and D leave Len2 out; A's length of 300 does not fit
  // in one byte.
  const ClassSpec every{
      .ClassName = "EVERYTYPE",
      .Vars = {{.Name = "A", .Type = 0, .Len1 = 300, .Len2 = 1, .Array = true, .Dim1 = 4},
               {.Name = "B", .Type = 2, .Len1 = 10},
               {.Name = "C", .Type = 3, .Len1 = 5, .Len2 = 2},
               {.Name = "D", .Type = 5, .Len1 = 7, .Array = true, .Dim1 = 3, .Dim2 = 3},
               {.Name = "E", .Type = 10, .Len1 = 1, .Len2 = 1},
               {.Name = "F", .Type = 12, .Parameter = 9}}};
  // Beside the mixed class go one without variables and one with a 16-character class name and a
  // 14-character variable name.
  return WriteSeedCorpus(argc, argv,
                         {ClassFile(every), ClassFile({.ClassName = "EMPTY"}),
                          ClassFile({.ClassName = "SIXTEEN_CHARS_AB",
                                     .Vars = {{.Name = "FOURTEEN_CHARS", .Type = 9}}})});
}
