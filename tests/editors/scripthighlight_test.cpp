#include "editors/scripthighlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {
namespace {

using Kind = ScriptTokenKind;
using Tokens = std::vector<ScriptToken>;

TEST(ScriptHighlightTest, KeywordsAndNumbersAreWholeWords) {
  struct Row {
    std::string Line;
    Tokens Expected;
  };
  const Row rows[] = {
      {"class VARS;", {{0, 5, Kind::Keyword}}},
      {"script INTRO(){", {{0, 6, Kind::Keyword}}},
      {"  Return 7", {{2, 6, Kind::Keyword}, {9, 1, Kind::Number}}},
      {"SCRIPT\tCLASS", {{0, 6, Kind::Keyword}, {7, 5, Kind::Keyword}}},
      // Every character from 33 on belongs to a word: these are no keywords.
      {"return;", {}},
      {"classes", {}},
      {"(script)", {}},
      {"x\xE9script", {}},
      // A number is the digits a word begins with.
      {"x = 12;", {{4, 2, Kind::Number}}},
      {"0x1Fg 0x 3", {{0, 4, Kind::Number}, {6, 1, Kind::Number}, {9, 1, Kind::Number}}},
      {"print(5)", {}},
      {"lbl_12", {}},
      {"", {}},
  };
  for (const Row& r : rows) EXPECT_EQ(ScriptTokens(r.Line), r.Expected) << r.Line;
}

}  // namespace
}  // namespace tessera
