/*
 * Checks the parsing of a file dialog's filter text, descriptions and mask lists alternating
 * between bars, and the matching of file names against the masks.
 */
#include "shell/filefilter.h"

#include <gtest/gtest.h>

#include "firmware/messagetable.h"

namespace tessera {
namespace {

TEST(FileFilter, ThePickersFilterText) {
  MessageTable m;
  m.LoadBuiltins();
  const std::vector<FilterEntry> entries = ParseFileFilter(m[292]);
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries[0].Description, "Todos los archivos (*.*)");
  EXPECT_EQ(entries[0].Masks, std::vector<std::string>{"*.*"});
  EXPECT_EQ(entries[4].Description, "Paneles (PAN)");
  EXPECT_EQ(entries[4].Masks, (std::vector<std::string>{"*.pan", "*.paa", "*.paz"}));
  EXPECT_EQ(entries[8].Masks, (std::vector<std::string>{"*.mpg", "*.mpz"}));

  // A trailing description without masks, empty masks and blanks around them.
  const std::vector<FilterEntry> odd = ParseFileFilter("A|*.a; *.b ;;|B");
  // Only A survives, since B has no mask list after it; the empty masks between the semicolons are
  // dropped.
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].Masks, (std::vector<std::string>{"*.a", "*.b"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
}

// A mask must cover the whole name: "pan" lacks the dot that *.pan asks for, and "menu.pan.bak"
// goes on after it.
TEST(FileFilter, MasksIgnoreLetterCase) {
  const std::vector<std::string> panels = {"*.pan", "*.paa"};
  const struct {
    const char* Name;
    bool Passes;
  } kRows[] = {{"MENU.PAN", true},  {"menu.pan", true}, {"x.Paa", true},
               {"menu.pa0", false}, {"pan", false},     {"menu.pan.bak", false}};
  for (const auto& r : kRows) EXPECT_EQ(MatchesMasks(r.Name, panels), r.Passes) << r.Name;
  EXPECT_TRUE(MatchesMasks("README", {"*"}));
  // The mask *.* accepts a name without a dot too, as on Windows.
  EXPECT_TRUE(MatchesMasks("README", {"*.*"}));
  EXPECT_TRUE(MatchesMasks("a.b", {"?.?"}));
  // An empty mask list lets nothing through.
  EXPECT_FALSE(MatchesMasks("README", {}));
}

}  // namespace
}  // namespace tessera
