/*
 * Checks the search for the palette that an image is drawn with, first over plain lists of names
 * and then over a small node tree. A palette is known by a key such as D:logo.lut, its path below
 * the root; the image's own prefix and name lead to a position in the list of keys, and the key
 * there leads back to a node. PaletteInUse ties these steps together and keeps colours of its own,
 * so its entries stay valid once the node is deleted.
 */
#include "editors/palettechoice.h"

#include <gtest/gtest.h>

#include "editors/editortestcontext.h"
#include "fixtures/resourcefixture.h"

namespace tessera {
namespace {

using List = std::vector<std::string>;

TEST(PaletteChoice, ThreePassesThenTheFirstEntry) {
  struct Row {
    const char* name;
    List list;
    std::string prefix;
    int chosen;
  };
  // A pass runs over the whole list before the next one starts: in the first row D:other.lut at 0
  // already has the right directory, yet D:logo.luz at 1 wins because the name pass comes first.
  const Row rows[] = {
      {"same name, any last character", {"D:other.lut", "D:logo.luz", "basic:b.lut"}, "D", 1},
      {"same directory", {"E:x.lut", "D:other.lut", "D:more.lut", "basic:b.lut"}, "D", 1},
      {"basic at the top level", {"E:x.lut", "basic:b.lut"}, "D", 1},
      {"nothing fits", {"E:x.lut", "F:y.lut"}, "D", 0},
      {"empty list", {}, "D", -1},
      // Every comparison counts case.
      {"Basic is not basic", {"E:x.lut", "Basic:b.lut"}, "D", 0},
      {"LOGO is not logo", {"E:x.lut", "D:LOGO.lut"}, "D", 1},
      // In a patch file the prefix is section and directory.
      {"patch: same directory in the same section", {"S1:D:p.lut", "S2:D:q.lut"}, "S2:D", 1},
      {"patch: basic inside any section", {"S1:E:p.lut", "S1:basic:q.lut"}, "S2:D", 1},
      {"patch: same name", {"S2:D:a.lut", "S2:D:logo.lut"}, "S2:D", 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SeleccionaPaleta(row.list, row.prefix, "logo"), row.chosen) << row.name;
  }
}

TEST(PaletteChoice, PositionsAreNotCountedInAByte) {
  List list;
  // The E entries take positions 0 to 299, so the match sits at 300, which a byte would cut to 44.
  // The second search has no name match and falls to the directory pass, which returns the first D
  // entry, again 300 and not 301.
  for (int i = 0; i < 300; ++i) list.push_back("E:p" + std::to_string(i) + ".lut");
  list.push_back("D:logo.lut");
  EXPECT_EQ(SeleccionaPaleta(list, "D", "logo"), 300);
  list.push_back("D:x.lut");
  EXPECT_EQ(SeleccionaPaleta(list, "D", "nothing"), 300);
}

TEST(PaletteChoice, LastPosition) {
  // Positions count from 1, which leaves 0 free to mean that the character is absent: the last
  // colon of a:b:c has index 3 and gives 4.
  EXPECT_EQ(ultimapos(':', "a:b:c"), 4u);
  EXPECT_EQ(ultimapos(':', "abc"), 0u);
  EXPECT_EQ(ultimapos(':', ":"), 1u);
}

// root / D (logo.ima, logo.lut, Sub (deep.lut, Deeper (x.lut))), basic (b.luz), README.lut as a
// file of the root's own level.
struct PaletteTree {
  PaletteTree() {
    std::vector<testing::PaletteColour> colours(16);
    colours[0] = {10, 20, 30, 1};
    const std::vector<uint8_t> pal = testing::PaletteFile(colours);
    root = AddNode(nullptr, 0, "image.bin", nullptr, tree);
    d = AddNode(nullptr, 0, "D", root, tree);
    const std::vector<uint8_t> img = testing::ImageFile(2, 1, std::vector<uint8_t>{0x01});
    image = AddResource("logo.ima", img, d);
    logo = AddResource("logo.lut", pal, d);
    TTreeNode* sub = AddNode(nullptr, 0, "Sub", d, tree);
    AddResource("deep.lut", pal, sub);
    TTreeNode* deeper = AddNode(nullptr, 0, "Deeper", sub, tree);
    AddResource("x.lut", pal, deeper);
    AddResource("notes.txt", pal, d);
    TTreeNode* basic = AddNode(nullptr, 0, "basic", root, tree);
    AddResource("b.luz", pal, basic);
  }
  TTreeNode* AddResource(const std::string& name, const std::vector<uint8_t>& raw,
                         TTreeNode* parent) {
    const std::vector<uint8_t> packed = testing::LiteralPack(raw);
    return AddNode(packed.data(), static_cast<int32_t>(packed.size()), name, parent, tree,
                   NodeKind::File);
  }
  TNodeTree tree;
  TTreeNode* root = nullptr;
  TTreeNode* d = nullptr;
  TTreeNode* image = nullptr;
  TTreeNode* logo = nullptr;
};

TEST(PaletteChoice, TheListNamesPalettesTwoLevelsDown) {
  PaletteTree t;
  // Left out are logo.ima and notes.txt for their extension and x.lut for its depth, Deeper being
  // one directory too far down. The root's name is not part of a key.
  EXPECT_EQ(BuscaPaletas(t.tree), (List{"D:logo.lut", "D:Sub:deep.lut", "basic:b.luz"}));
  EXPECT_EQ(FindPaletteNode(t.tree, "D:logo.lut"), t.logo);
  // Looked up ignoring case; a missing part finds nothing.
  EXPECT_EQ(FindPaletteNode(t.tree, "d:LOGO.LUT"), t.logo);
  EXPECT_EQ(FindPaletteNode(t.tree, "D:gone.lut"), nullptr);
  EXPECT_EQ(FindPaletteNode(t.tree, "X:logo.lut"), nullptr);
  EXPECT_EQ(PalettePrefix(*t.image, false), "D");
  EXPECT_EQ(PalettePrefix(*t.image, true), "image.bin:D");
  EXPECT_EQ(NameBeforeDot("logo.new.ima"), "logo");
}

TEST(PaletteChoice, ThePaletteInUseIsKeptByNameAndSurvivesItsNode) {
  PaletteTree t;
  PaletteInUse p;
  p.Choose(*t.image, false);
  ASSERT_NE(p.Palette(), nullptr);
  EXPECT_EQ(p.Selected(), 0);
  EXPECT_EQ(p.Key(), "D:logo.lut");
  EXPECT_EQ(p.Entries()[0], (TPaletteEntry{10, 20, 30, 1}));
  // Only its own key asks for a redraw.
  EXPECT_FALSE(p.Redibuja("basic:b.luz"));
  EXPECT_FALSE(p.Redibuja("D:Sub:deep.lut"));
  EXPECT_TRUE(p.Redibuja("D:logo.lut"));
  // The node goes: a notice with its key loads nothing and keeps the palette it has.
  DeleteNode(t.logo);
  EXPECT_TRUE(p.Redibuja("D:logo.lut"));
  ASSERT_NE(p.Palette(), nullptr);
  EXPECT_EQ(p.Entries()[0], (TPaletteEntry{10, 20, 30, 1}));
  // Load looks the key up again and reports the missing node as false.
  EXPECT_FALSE(p.Load());
}

TEST(PaletteChoice, WithoutPalettesTheViewUsesAGreyRamp) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree);
  TTreeNode* d = AddNode(nullptr, 0, "D", root, tree);
  const uint8_t b[1] = {1};
  TTreeNode* image = AddNode(b, 1, "logo.ima", d, tree);
  PaletteInUse p;
  p.Choose(*image, false);
  EXPECT_EQ(p.Palette(), nullptr);
  EXPECT_EQ(p.Selected(), -1);
  // The ramp steps by 17, so entry 15 reaches 15 * 17 = 255. Entries() can be read even while
  // Palette() is null.
  EXPECT_EQ(p.Entries()[15], (TPaletteEntry{255, 255, 255, 1}));
  EXPECT_EQ(p.Entries()[1], (TPaletteEntry{17, 17, 17, 1}));
}

}  // namespace
}  // namespace tessera
