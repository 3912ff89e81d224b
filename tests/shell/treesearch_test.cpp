#include "shell/treesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/nodes.h"
#include "fixtures/loadsession.h"
#include "fixtures/pack_reference.h"
#include "fixtures/pioneerimage.h"

namespace tessera {
namespace {

using fixtures::FixtureDirectory;
using fixtures::FixtureFile;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A file stored Pack-compressed, as the image keeps resources.
FixtureFile Packed(const std::string& name, const std::string& contents) {
  const std::vector<uint8_t> raw = Bytes(contents);
  return {name, testing::ReferencePackData(raw, 7)};
}

// The contents of a file that was put into the image without compression: the decoder's reading
// of these bytes has nothing in common with the text they spell.
const std::string kPlainStored = "plain text kept as it is";

std::string Decoded(const std::string& stored) {
  const std::vector<uint8_t> bytes = Bytes(stored);
  const auto out = testing::ReferenceUnpackData(bytes, 30 * bytes.size() + 1);
  return {out.Data.begin(), out.Data.end()};
}

// Name of a node with its directory, "MENUS:LOGO.im0", or "-" for none.
std::string PathOf(const TTreeNode* n) {
  if (n == nullptr) return "-";
  if (n->Parent() == nullptr || n->Parent()->Parent() == nullptr) return n->Text();
  return n->Parent()->Text() + ":" + n->Text();
}

// A receiver image of four directories, loaded as the main window loads it.
struct SearchImage {
  SearchImage() {
    fixtures::PioneerImageOptions o;
    o.Type = 1;
    o.Directories = {
        FixtureDirectory{"MENUS",
                         {Packed("LOGO.im0", "picture rows of the start screen"),
                          Packed("logo.im0", "HELLO WORLD HELLO WORLD"),
                          Packed("MAIN.pa0", "panel of the main menu with the Logo on it")},
                         false},
        FixtureDirectory{
            "TEXTS", {Packed("ABOUT.mp0", "about the logo of the receiver END!")}, false},
        FixtureDirectory{"RAW", {{"PLAIN.da0", Bytes(kPlainStored)}}, false},
        FixtureDirectory{"EMPTY", {}, false},
    };
    fw = session.Open(1, fixtures::BuildPioneerImage(o).Bytes);
  }
  TNodeTree& tree() { return session.tree; }
  TTreeNode* Find(const std::string& path) {
    for (TTreeNode* n = tree().GetFirstNode(); n != nullptr; n = NextTreeNode(n)) {
      if (PathOf(n) == path) return n;
    }
    return nullptr;
  }

  fixtures::LoadSession session;
  std::unique_ptr<TFirmware> fw;
};

TEST(TreeSearch, NextNodeVisitsEveryNodeOnceDepthFirst) {
  // The four levels of a patch: root, sections, directories, files.
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "patch.bin", nullptr, tree, NodeKind::Root);
  TTreeNode* s0 = AddNode(nullptr, 0, "S0", root, tree, NodeKind::Section);
  TTreeNode* d0 = AddNode(nullptr, 0, "D0", s0, tree, NodeKind::Directory);
  const uint8_t b[] = {1};
  AddNode(b, 1, "F0", d0, tree, NodeKind::File);
  AddNode(b, 1, "F1", d0, tree, NodeKind::File);
  AddNode(nullptr, 0, "D1", s0, tree, NodeKind::Directory);
  TTreeNode* s1 = AddNode(nullptr, 0, "S1", root, tree, NodeKind::Section);
  TTreeNode* d2 = AddNode(nullptr, 0, "D2", s1, tree, NodeKind::Directory);
  AddNode(b, 1, "F2", d2, tree, NodeKind::File);
  AddNode(nullptr, 0, "S2", root, tree, NodeKind::Section);

  std::string order;
  for (const TTreeNode* n = root; n != nullptr; n = NextTreeNode(n)) order += n->Text() + " ";
  EXPECT_EQ(order, "patch.bin S0 D0 F0 F1 D1 S1 D2 F2 S2 ");
  EXPECT_EQ(NextTreeNode(nullptr), nullptr);
}

TEST(TreeSearch, FindsByNameAndContentsAfterTheSelection) {
  SearchImage img;
  ASSERT_TRUE(img.fw->Loaded);
  // The plain file's bytes hold "plain"; what the decoder makes of them does not, but holds a
  // piece of text of its own that the search must find there.
  const std::string decoded = Decoded(kPlainStored);
  ASSERT_EQ(decoded.find("plain"), std::string::npos);
  ASSERT_GE(decoded.size(), 10u);
  const std::string fromDecoder = decoded.substr(decoded.size() - 6);

  using S = SearchScope;
  struct Row {
    std::string text;
    S scope;
    bool caseSensitive;
    const char* selected;  // "" for nothing selected
    const char* found;
  } rows[] = {
      // Names compare with their letter case, whatever the check box says.
      {"LOGO", S::NamesOnly, false, "", "MENUS:LOGO.im0"},
      {"logo", S::NamesOnly, false, "", "MENUS:logo.im0"},
      {"LOGO", S::NamesOnly, false, "MENUS:LOGO.im0", "-"},
      // Directories take part in the names, never in the contents.
      {"TEXTS", S::NamesOnly, true, "", "TEXTS"},
      {"TEXTS", S::ContentsOnly, true, "", "-"},
      // Without the check box the letters fold: "Logo" of the panel is the first hit.
      {"logo", S::ContentsOnly, false, "", "MENUS:MAIN.pa0"},
      {"logo", S::ContentsOnly, true, "", "TEXTS:ABOUT.mp0"},
      {"LOGO", S::ContentsOnly, true, "", "-"},
      {"logo", S::ContentsOnly, false, "MENUS:MAIN.pa0", "TEXTS:ABOUT.mp0"},
      // Names and contents: the first node that has it either way.
      {"logo", S::NamesAndContents, true, "", "MENUS:logo.im0"},
      {"WORLD", S::NamesAndContents, true, "", "MENUS:logo.im0"},
      {"WORLD", S::NamesOnly, true, "", "-"},
      // The very last bytes of a file.
      {"END!", S::ContentsOnly, true, "", "TEXTS:ABOUT.mp0"},
      // A file stored without compression is searched in the decoder's output.
      {"plain", S::ContentsOnly, true, "", "-"},
      {fromDecoder, S::ContentsOnly, true, "", "RAW:PLAIN.da0"},
      // The root is where the search starts; its own name is never looked at.
      {"receiver", S::NamesOnly, true, "", "-"},
      {"EMPTY", S::NamesOnly, true, "receiver.bin", "EMPTY"},
      // The selected node itself is not examined.
      {"EMPTY", S::NamesOnly, true, "EMPTY", "-"},
      // Longer than any file: nothing, and nothing read past the contents.
      {"no file is this long", S::ContentsOnly, false, "", "-"},
  };
  for (const Row& r : rows) {
    TTreeNode* selected = *r.selected != '\0' ? img.Find(r.selected) : nullptr;
    ASSERT_TRUE(*r.selected == '\0' || selected != nullptr) << r.selected;
    img.tree().Selected = selected;
    const TTreeNode* hit = FindNextInTree(img.tree(), r.text, r.scope, r.caseSensitive);
    EXPECT_EQ(PathOf(hit), r.found) << "\"" << r.text << "\" from \"" << r.selected << "\"";
    // Finding changes no selection: the caller moves it.
    EXPECT_EQ(img.tree().Selected, selected);
  }
}

TEST(TreeSearch, SearchingAgainWalksTheHitsAndStopsAfterTheLast) {
  SearchImage img;
  std::vector<std::string> hits;
  img.tree().Selected = nullptr;
  while (const TTreeNode* hit =
             FindNextInTree(img.tree(), "o", SearchScope::NamesAndContents, true)) {
    hits.push_back(PathOf(hit));
    img.tree().Selected = const_cast<TTreeNode*>(hit);
    ASSERT_LT(hits.size(), 20u);
  }
  // Every file holds an "o" in its name or its contents but the plain one, whose decoded bytes
  // have none.
  ASSERT_EQ(Decoded(kPlainStored).find('o'), std::string::npos);
  EXPECT_EQ(hits, (std::vector<std::string>{"MENUS:LOGO.im0", "MENUS:logo.im0", "MENUS:MAIN.pa0",
                                            "TEXTS:ABOUT.mp0"}));
}

TEST(TreeSearch, ContentsFoldOnlyTheLettersAToZ) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "img", nullptr, tree, NodeKind::Root);
  TTreeNode* dir = AddNode(nullptr, 0, "DIR", root, tree, NodeKind::Directory);
  const std::vector<uint8_t> packed = testing::ReferencePackData(Bytes("\xD1"
                                                                       "ANDU [x]"),
                                                                 7);
  const TTreeNode* file = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "F.da0", dir,
                                  tree, NodeKind::File);
  struct Row {
    const char* text;
    bool caseSensitive;
    bool found;
  } rows[] = {
      {"andu", false, true},
      {"andu", true, false},
      {"ANDU", true, true},
      {"\xF1"
       "andu",
       false, false},         // only a to z fold: not the accented letters
      {"{X}", false, false},  // nor the brackets beside them in the code page
      {"[X]", false, true},
      {"", true, true},
      {"\xD1"
       "ANDU [x]!",
       false, false},  // one byte longer than the contents
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NodeContainsText(*file, r.text, r.caseSensitive), r.found) << r.text;
  }
  // A directory has no contents to search.
  EXPECT_FALSE(NodeContainsText(*dir, "", true));
}

TEST(TreeSearch, AnEmptyTreeFindsNothing) {
  TNodeTree tree;
  EXPECT_EQ(FindNextInTree(tree, "x", SearchScope::NamesAndContents, false), nullptr);
}

}  // namespace
}  // namespace tessera
