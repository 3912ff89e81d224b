/*
 * Builds string list files as bytes in a node tree, opens them with TMHWStringsList::Create, edits
 * the strings through the object and compares what SaveToNode puts back in the node. A file starts
 * with a table of two-byte big-endian offsets, one per string, and each string has a length of one
 * byte (short form) or two (long form). The form is found on opening and kept for saving, so tests
 * that replace the strings first open a file of the form they want.
 */
#include "resources/stringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using testing::AddResourceNode;
using testing::StringListFile;

TEST(StringList, ReadsEitherFormAndWritesTheSameBytesBack) {
  const std::string lf = "line one\nline two\n";
  // The explicit count of 4 keeps the leading zero byte, which would otherwise end the string at
  // once.
  const std::string any = std::string("\x00\xFF\x0D\x22", 4);
  struct Row {
    const char* what;
    Bytes file;
    Strings strings;
    bool longLengths;
  };
  const Row rows[] = {
      {"one short string", {0x00, 0x02, 0x03, 'A', 'B', 'C'}, {"ABC"}, false},
      {"one long string: 7 bytes are not 2 + 1 + 0",
       {0x00, 0x02, 0x00, 0x03, 'A', 'B', 'C'},
       {"ABC"},
       true},
      {"two short strings",
       {0x00, 0x04, 0x00, 0x06, 0x01, 'A', 0x02, 'B', 'C'},
       {"A", "BC"},
       false},
      {"one empty short string", {0x00, 0x02, 0x00}, {""}, false},
      {"one empty long string", {0x00, 0x02, 0x00, 0x00}, {""}, true},
      {"short strings of any bytes",
       StringListFile({lf, any, "", "x"}, false),
       {lf, any, "", "x"},
       false},
      {"long strings, one of 300 characters",
       StringListFile({std::string(300, 'q'), "", lf}, true),
       {std::string(300, 'q'), "", lf},
       true},
      {"a short string of 255 characters",
       StringListFile({std::string(255, 'z'), "k"}, false),
       {std::string(255, 'z'), "k"},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TNodeTree tree;
    TTreeNode* node = AddResourceNode(tree, "TEXTS.MPG", row.file);
    // Starts as a refusal, so the check that it holds below proves that Create sets the status on
    // success too.
    ResourceStatus why = ResourceStatus::Refused("not set");
    auto list = TMHWStringsList::Create(node, &why);
    ASSERT_TRUE(list);
    EXPECT_TRUE(why);
    EXPECT_EQ(list->Strings, row.strings);
    EXPECT_EQ(list->LongLengths(), row.longLengths);
    ASSERT_TRUE(list->SaveToNode());
    EXPECT_EQ(testing::NodeBytes(node), row.file);
  }
}

// The file only fixes the form here: 00 02 00 00 is long because a short empty string would take 2
// + 1 + 0 = 3 bytes, not 4.
TEST(StringList, WritesTheLengthBytesOfEachForm) {
  TNodeTree tree;
  TTreeNode* shortNode = AddResourceNode(tree, "S.MPG", Bytes{0x00, 0x02, 0x01, 'x'});
  auto shortList = TMHWStringsList::Create(shortNode);
  ASSERT_TRUE(shortList);
  shortList->Strings = {"A", "BC"};
  ASSERT_TRUE(shortList->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(shortNode),
            (Bytes{0x00, 0x04, 0x00, 0x06, 0x01, 'A', 0x02, 'B', 'C'}));

  TTreeNode* longNode = AddResourceNode(tree, "L.MPG", Bytes{0x00, 0x02, 0x00, 0x00});
  auto longList = TMHWStringsList::Create(longNode);
  ASSERT_TRUE(longList);
  longList->Strings = {std::string(300, 'w'), "E"};
  ASSERT_TRUE(longList->SaveToNode());
  const Bytes out = testing::NodeBytes(longNode);
  ASSERT_EQ(out.size(), 4u + 2 + 300 + 2 + 1);
  // The second offset is the table of 4, the length of 2 and 300 characters: 306 = 0x0132. The
  // length 300 is 0x012C.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0x00, 0x04, 0x01, 0x32, 0x01, 0x2C}));
  EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{0x00, 0x01, 'E'}));
}

// InsertString puts an empty string after the given index, so -1 means the front and the last
// index appends. With three strings it takes -1 to 2, while DeleteString takes 0 to 2; other
// indices return false and change nothing.
TEST(StringList, InsertsAndDeletesOnlyAtIndicesOfTheList) {
  TNodeTree tree;
  auto list =
      TMHWStringsList::Create(AddResourceNode(tree, "A.MPG", StringListFile({"A", "B"}, false)));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->InsertString(0));
  EXPECT_EQ(list->Strings, (Strings{"A", "", "B"}));
  EXPECT_TRUE(list->InsertString(-1));
  EXPECT_EQ(list->Strings, (Strings{"", "A", "", "B"}));
  EXPECT_TRUE(list->InsertString(3));
  EXPECT_EQ(list->Strings, (Strings{"", "A", "", "B", ""}));
  EXPECT_TRUE(list->DeleteString(0));
  EXPECT_TRUE(list->DeleteString(1));
  EXPECT_EQ(list->Strings, (Strings{"A", "B", ""}));
  for (int32_t bad : {-2, 3, 1 << 30}) EXPECT_FALSE(list->InsertString(bad)) << bad;
  for (int32_t bad : {-1, 3}) EXPECT_FALSE(list->DeleteString(bad)) << bad;
  EXPECT_EQ(list->Strings, (Strings{"A", "B", ""}));
}

// A CR LF inside the text counts as two breaks and leaves an empty line between them, but one at
// the end counts as one. An empty string gives no lines, a lone line feed gives one empty line.
TEST(StringList, ShowsAStringAsLinesWithoutChangingIt) {
  struct Row {
    std::string s;
    Strings lines;
  };
  const Row rows[] = {
      {"one\ntwo", {"one", "two"}},
      {"final line feed\n", {"final line feed"}},
      {"final CR LF\r\n", {"final CR LF"}},  // no CR goes before a line feed at the end
      {"a\n\nb", {"a", "", "b"}},
      {"cr\rlf\r\nboth", {"cr", "lf", "", "both"}},  // a CR goes before the LF of CR LF too
      {"", {}},
      {"\n", {""}},
  };
  TNodeTree tree;
  Strings stored;
  for (const Row& r : rows) stored.push_back(r.s);
  const Bytes file = StringListFile(stored, true);
  TTreeNode* node = AddResourceNode(tree, "V.MPG", file);
  auto list = TMHWStringsList::Create(node);
  ASSERT_TRUE(list);
  for (size_t i = 0; i < std::size(rows); ++i) {
    // The old entry must be gone afterwards: ShowInStrings replaces the contents of the list and
    // does not append.
    Strings lines = {"left over"};
    ShowInStrings(list->Strings[i], lines);
    EXPECT_EQ(lines, rows[i].lines) << i;
  }
  EXPECT_EQ(list->Strings, stored);
  ASSERT_TRUE(list->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node), file);
}

}  // namespace
}  // namespace tessera
