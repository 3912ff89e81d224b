/*
 * Checks which editor, if any, opens a file and which editors redraw after a change elsewhere. The
 * editor kind comes from the characters of the name's extension, whatever their letter case, and a
 * node must be a file before its name is looked at.
 */
#include "shell/editordispatch.h"

#include <gtest/gtest.h>

#include "firmware/nodes.h"

namespace tessera {
namespace {

TEST(EditorDispatch, KindByName) {
  using K = EditorKind;
  const struct {
    const char* name;
    std::optional<K> kind;
  } cases[] = {
      {"MENU.pa0", K::Panel},
      {"LOGO.IM0", K::Image},
      {"x.lu1", K::Palette},
      {"ICONS.ic0", K::IconCollection},
      {"TEXT.mp0", K::StringList},
      {"A.cl0", K::Class},
      {"S.cp0", K::Script},
      {"APP.AP0", K::Application},
      {"DATA.da0", std::nullopt},
      {"README", std::nullopt},
      // Short names are judged by their first three characters.
      {".pa", K::Panel},
      {".p", std::nullopt},
      {"", std::nullopt},
      // Only the characters before the last one count.
      {"x.pa", std::nullopt},
      {"x.lu00", std::nullopt},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the printed name tells which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(EditorKindOfName(c.name), c.kind) << c.name;
}

// The root, section and directory carry names that would select an editor if they were files, so
// an empty answer for them can only come from the node's kind.
TEST(EditorDispatch, OnlyFilesReachAnEditor) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "X.LU0", nullptr, tree);
  TTreeNode* section = AddNode(nullptr, 0, "S.pa0", root, tree, NodeKind::Section);
  TTreeNode* dir = AddNode(nullptr, 0, "X.LU0", section, tree);
  const uint8_t b = 0;
  TTreeNode* file = AddNode(&b, 1, "X.LU0", dir, tree);
  EXPECT_EQ(EditorKindOfNode(*root), std::nullopt);
  EXPECT_EQ(EditorKindOfNode(*section), std::nullopt);
  EXPECT_EQ(EditorKindOfNode(*dir), std::nullopt);
  EXPECT_EQ(EditorKindOfNode(*file), EditorKind::Palette);
}

TEST(EditorDispatch, WhoRedrawsOnANotice) {
  using K = EditorKind;
  using N = ChangeNotice;
  for (int k = 0; k < kEditorKindCount; ++k) {
    const auto kind = static_cast<K>(k);
    // Images, icon collections and panels depend on the palette; image and icon changes concern
    // panels alone.
    const bool paletteUser = kind == K::Image || kind == K::IconCollection || kind == K::Panel;
    EXPECT_EQ(ReceivesNotice(kind, N::Palette), paletteUser) << k;
    EXPECT_EQ(ReceivesNotice(kind, N::Image), kind == K::Panel) << k;
    EXPECT_EQ(ReceivesNotice(kind, N::Icon), kind == K::Panel) << k;
  }
}

}  // namespace
}  // namespace tessera
