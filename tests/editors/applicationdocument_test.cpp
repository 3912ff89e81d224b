/*
 * Checks the editing of an application file through ApplicationDocument. The fixture builds a
 * small tree with the packed file among its neighbours and opens the document on it; the tests
 * then edit and look at the document's values, its Modified flag and the messages that the test
 * prompt collected. Only the last test calls Ok and compares the bytes that ended up in the node.
 */
#include "editors/applicationdocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editortestcontext.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;
using Name = ApplicationDocument::Name;

constexpr char kTooLong[] = "\xA1 Un nombre no puede tener m\xE1s de 8 caracteres !";

// Works from the node's stored bytes, so a test sees what was written and not what the document
// holds in memory.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 20).Data;
}

class ApplicationDocumentTest : public ::testing::Test {
 protected:
  // The application file in a directory beside the given files (each an empty packed file).
  std::unique_ptr<ApplicationDocument> Open(const Bytes& raw, const Names& before,
                                            const Names& after = {}) {
    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, ctx_.tree, NodeKind::Root);
    TTreeNode* dir = AddNode(nullptr, 0, "APPS", root, ctx_.tree, NodeKind::Directory);
    // The braces make a vector of one zero byte, not of no bytes; the neighbours all get this same
    // packed content.
    const Bytes empty = testing::LiteralPack(Bytes{0});
    const auto add = [&](const std::string& name) {
      AddNode(empty.data(), static_cast<int32_t>(empty.size()), name, dir, ctx_.tree,
              NodeKind::File);
    };
    for (const std::string& n : before) add(n);
    const Bytes packed = testing::LiteralPack(raw);
    node_ = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "MAIN.app", dir, ctx_.tree,
                    NodeKind::File);
    // Files on both sides of the application let a test see that the whole directory is looked
    // through.
    for (const std::string& n : after) add(n);
    return ApplicationDocument::Open(ctx_, *node_);
  }
  std::unique_ptr<ApplicationDocument> Open() {
    // The tests count on these values, for example on VARS being class 0 and on the comments being
    // "uno" and "dos".
    return Open(testing::ApplicationFile("INIT", "EXIT", "PAL", {"VARS", "Menu"}, {"uno", "dos"}),
                {});
  }

  testing::TestEditorContext ctx_;
  TTreeNode* node_ = nullptr;
};

TEST_F(ApplicationDocumentTest, TheListsOfferTheFilesOfTheDirectoryByBaseName) {
  // "x.y.clz" must be offered as "x", cut at its first dot. "logo.ima" and "R", which has no
  // extension, belong in none of the three lists.
  auto d = Open(testing::ApplicationFile("I", "F", "P", {}, {}),
                {"intro.cpi", "pal.lut", "vars.cla", "logo.ima"}, {"menu.cpz", "x.y.clz", "R"});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ScriptChoices(), (Names{"intro", "menu"}));
  EXPECT_EQ(d->PaletteChoices(), (Names{"pal"}));
  EXPECT_EQ(d->ClassChoices(), (Names{"vars", "x"}));
  EXPECT_FALSE(d->Modified);
}

TEST_F(ApplicationDocumentTest, NamesAreKeptOnlyWhenTheFileHoldsThemWhole) {
  auto d = Open();
  EXPECT_EQ(d->NameValue(Name::InitialScript), "INIT");
  EXPECT_TRUE(d->SetName(Name::InitialScript, "INIT"));
  EXPECT_FALSE(d->Modified) << "the same name again is no edit";
  EXPECT_TRUE(ctx_.prompt.Messages.empty());

  struct Row {
    Name Which;
    std::string Text;
    bool Kept;
  };
  // Eight characters is the limit: "STARTUP8" just fits, "FINALIZE9" has nine and is refused, and
  // an empty name is allowed.
  for (const Row& r :
       {Row{Name::InitialScript, "STARTUP8", true}, Row{Name::FinalScript, "FINALIZE9", false},
        Row{Name::DefaultPalette, "", true}}) {
    // Cleared for each row, so that the count below belongs to this name alone.
    ctx_.prompt.Messages.clear();
    const std::string before = d->NameValue(r.Which);
    EXPECT_EQ(d->SetName(r.Which, r.Text), r.Kept) << r.Text;
    EXPECT_EQ(d->NameValue(r.Which), r.Kept ? r.Text : before) << r.Text;
    ASSERT_EQ(ctx_.prompt.Messages.size(), r.Kept ? 0u : 1u) << r.Text;
    if (!r.Kept) EXPECT_EQ(ctx_.prompt.Messages[0].Text, kTooLong);
  }
  EXPECT_TRUE(d->Modified);
}

TEST_F(ApplicationDocumentTest, ClassesAreAddedOnceWhateverTheirCase) {
  auto d = Open();
  EXPECT_FALSE(d->AddClass("vars"));
  EXPECT_FALSE(d->AddClass("MENU"));
  EXPECT_FALSE(d->Modified);
  EXPECT_FALSE(d->AddClass("TOOLONGNAME"));
  // The eleven letters of "TOOLONGNAME" give the only message so far, so the two duplicates were
  // turned down silently.
  ASSERT_EQ(ctx_.prompt.Messages.size(), 1u);
  EXPECT_EQ(ctx_.prompt.Messages[0].Text, kTooLong);
  EXPECT_TRUE(d->AddClass("EXTRA"));
  EXPECT_EQ(d->Application().ClassNames, (Names{"VARS", "Menu", "EXTRA"}));
  EXPECT_TRUE(d->Modified);
}

TEST_F(ApplicationDocumentTest, RemovingSeveralClassesTakesEachSelectedOne) {
  auto d = Open(testing::ApplicationFile("I", "F", "P", {"A", "B", "C", "D"}, {}), {});
  EXPECT_FALSE(d->RemoveClasses({}));
  // Index 7 lies outside the four classes and must be ignored without counting as an edit.
  EXPECT_FALSE(d->RemoveClasses({7}));
  EXPECT_FALSE(d->Modified);
  // Out of order and with a repeat: D and B must go once each. Removing 1 first and then 3 would
  // miss D, which would have moved to 2.
  EXPECT_TRUE(d->RemoveClasses({3, 1, 3}));
  EXPECT_EQ(d->Application().ClassNames, (Names{"A", "C"}));
  EXPECT_TRUE(d->Modified);
}

TEST_F(ApplicationDocumentTest, CommentsChangeOnlyWhenTheirLinesDo) {
  auto d = Open();
  d->SetComments({"uno", "dos"});
  EXPECT_FALSE(d->Modified);
  // An added empty line is a change too, although it shows no text.
  d->SetComments({"uno", "dos", ""});
  EXPECT_TRUE(d->Modified);
  EXPECT_EQ(d->Application().Comments, (Names{"uno", "dos", ""}));
}

TEST_F(ApplicationDocumentTest, OkWritesTheEditedApplication) {
  auto d = Open();
  d->SetName(Name::FinalScript, "BYE");
  d->SetName(Name::DefaultPalette, "COLORS");
  d->AddClass("EXTRA");
  d->RemoveClasses({0});
  d->SetComments({std::string(300, 'c')});
  // Cleared just before Ok, so that the flag checked below can only have been set by Ok.
  ctx_.app.FirmwareModified = false;
  d->Ok();
  EXPECT_TRUE(ctx_.app.FirmwareModified);
  EXPECT_FALSE(d->Modified);
  // VARS, class 0, is gone and EXTRA follows Menu; the comment of 300 characters must come back
  // whole.
  EXPECT_EQ(Unpacked(node_), testing::ApplicationFile("INIT", "BYE", "COLORS", {"Menu", "EXTRA"},
                                                      {std::string(300, 'c')}));
}

}  // namespace
}  // namespace tessera
