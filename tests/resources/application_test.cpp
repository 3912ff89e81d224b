/*
 * Checks TMHWApplication against the bytes of its resource: Create reads a tree node into fields,
 * SaveToNode encodes the fields back into the node, and WriteListing turns them into text lines.
 * Most tests build the input with ApplicationFile and compare whole byte strings, so a shift of a
 * single byte shows.
 */
#include "resources/application.h"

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
using testing::ApplicationFile;

TEST(ApplicationResource, RoundTripsItsFieldsByteForByte) {
  // Covers an empty comment between others, one too long for a single length byte, and bytes above
  // 0x7F.
  const Strings comments = {"first comment", "", std::string(300, 'c'), "\xE1\xE9 accents"};
  const Bytes file = ApplicationFile("START", "STOP", "COLOURS", {"PLAYER", "SCORE"}, comments);
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "GAME.APP", file);
  auto app = TMHWApplication::Create(node);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->InitialScript, "START");
  EXPECT_EQ(app->FinalScript, "STOP");
  EXPECT_EQ(app->DefaultPalette, "COLOURS");
  EXPECT_EQ(app->ClassNames, (Strings{"PLAYER", "SCORE"}));
  EXPECT_EQ(app->Comments, comments);
  ASSERT_TRUE(app->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node), file);
  // The 300-character comment keeps its two length bytes.
  const size_t at = 2 + 7 + 6 + 9 + 2 + 8 + 7 + 10 + 2 + 15 + 2;
  // The offset is 70. Each text takes two length bytes plus its characters, so START takes 7 and
  // "first comment" 15; the 10 is the zero block after the classes. The length is stored high byte
  // first: 0x012C is 300.
  EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 2), (Bytes{0x01, 0x2C}));
}

TEST(ApplicationResource, EncodesTheSmallestApplicationInSeventyOneBytes) {
  TNodeTree tree;
  // Starts with other values in each field, so leftovers of the old content would show in the
  // saved bytes.
  TTreeNode* node = AddResourceNode(tree, "A.APP", ApplicationFile("X", "Y", "Z", {"C"}, {"m"}));
  auto app = TMHWApplication::Create(node);
  ASSERT_TRUE(app);
  app->InitialScript = "INIT";
  app->FinalScript = "EXIT";
  app->DefaultPalette = "PAL";
  app->ClassNames.clear();
  app->SetComments({});
  ASSERT_TRUE(app->SaveToNode());
  // The sum is 2 + 6 + 6 + 5 for the start and the three names, 2 for no classes, 10 zeros, 2 for
  // no comments and 38 zeros, which makes 71.
  Bytes expected = {0x00, 0x00, 0x00, 0x04, 'I',  'N', 'I', 'T', 0x00, 0x04, 'E',
                    'X',  'I',  'T',  0x00, 0x03, 'P', 'A', 'L', 0x00, 0x00};
  expected.insert(expected.end(), 10, 0);
  expected.insert(expected.end(), {0x00, 0x00});
  expected.insert(expected.end(), 38, 0);
  ASSERT_EQ(expected.size(), 71u);
  EXPECT_EQ(testing::NodeBytes(node), expected);
}

TEST(ApplicationResource, NamesKeepEightCharactersAndTheReadGoesOnAfterTheWholeText) {
  // Three names have ten characters. Skipping only the eight that are kept would make the next
  // read start at the leftover "CR" and take it for a length.
  const Bytes file = ApplicationFile("INITIALSCR", "FINAL", "PALETTE123", {"TENLETTERS", "NEXT"},
                                     {"after the long names"});
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "N.APP", file);
  auto app = TMHWApplication::Create(node);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->InitialScript, "INITIALS");
  EXPECT_EQ(app->DefaultPalette, "PALETTE1");
  EXPECT_EQ(app->ClassNames, (Strings{"TENLETTE", "NEXT"}));
  EXPECT_EQ(app->Comments, (Strings{"after the long names"}));
  EXPECT_EQ(app->Buffer(), file);
  // Saving writes the shortened names, so the node ends up six bytes smaller than the file it was
  // read from.
  ASSERT_TRUE(app->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node),
            ApplicationFile("INITIALS", "FINAL", "PALETTE1", {"TENLETTE", "NEXT"},
                            {"after the long names"}));
}

TEST(ApplicationResource, ListsItsNamesClassesAndComments) {
  MessageTable messages;
  messages.LoadBuiltins();
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree, NodeKind::Root);
  TTreeNode* dir = AddNode(nullptr, 0, "GAMES", root, tree, NodeKind::Directory);
  // The node holds packed data here, so Create has to unpack it before reading fields.
  const Bytes packed =
      testing::LiteralPack(ApplicationFile("INIT", "EXIT", "PAL", {"A", "B"}, {" one", "two"}));
  TTreeNode* node = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "GAME.APP", dir,
                            tree, NodeKind::File);
  auto app = TMHWApplication::Create(node);
  ASSERT_TRUE(app);
  // The line already present shows that the listing is appended and does not clear the caller's
  // lines.
  Strings lines = {"kept"};
  app->WriteListing(lines, messages);
  // A comment follows the colon directly: the blank in "Comentarios : one" belongs to the comment
  // " one", and "two" has none.
  EXPECT_EQ(lines,
            (Strings{"kept", std::string(41, '-'), "Directorio : GAMES", "Aplicaci\xF3n : GAME.APP",
                     "Script inicial : INIT", "Script final : EXIT", "Paleta por defecto : PAL",
                     "Clase : A", "Clase : B", "Comentarios : one", "Comentarios :two"}));
}

}  // namespace
}  // namespace tessera
