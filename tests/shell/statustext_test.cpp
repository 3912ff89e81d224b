/*
 * Checks the status texts that give a node's size and, in a patch, the free space of its section.
 * Both tests build a small tree with Dir and File and compare whole strings, so the expected
 * figures depend on the rounding and record overhead counted for the tree. The texts hold Latin-1
 * letters as single escaped bytes, not UTF-8.
 */
#include "shell/statustext.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/nodes.h"

namespace tessera {
namespace {

TTreeNode* Dir(TNodeTree& tree, TTreeNode* parent, const std::string& name, NodeKind kind) {
  return AddNode(nullptr, 0, name, parent, tree, kind);
}

// The bytes are zeros because just their number enters the expected texts. A negative size would
// turn into a huge count in the cast, so pass zero or more.
TTreeNode* File(TNodeTree& tree, TTreeNode* parent, const std::string& name, int32_t size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
  return AddNode(bytes.data(), size, name, parent, tree, NodeKind::File);
}

class StatusText : public ::testing::Test {
 protected:
  void SetUp() override { messages.LoadBuiltins(); }
  MessageTable messages;
  TNodeTree tree;
};

TEST_F(StatusText, ImageNodes) {
  TTreeNode* root = Dir(tree, nullptr, "image.bin", NodeKind::Root);
  TTreeNode* a = Dir(tree, root, "A", NodeKind::Directory);
  TTreeNode* b = Dir(tree, root, "B", NodeKind::Directory);
  TTreeNode* f = File(tree, a, "x.pa0", 1001);
  File(tree, a, "y.lu0", 2);
  File(tree, b, "z.im0", 5);

  // A lone file is rounded up to a multiple of four, 1001 to 1004, and its text has no count of
  // children.
  EXPECT_EQ(NodeSizeText(messages, f), "Tama\xF1o del nodo : 1004");
  // 1001 + 2 rounded up once per directory, not per file.
  EXPECT_EQ(NodeSizeText(messages, a), "Tama\xF1o del nodo : 1004 -- Descendientes directos : 2");
  // The root adds the rounded sizes of its directories: 1004 for A, and 5 rounded up to 8 for B.
  EXPECT_EQ(NodeSizeText(messages, root),
            "Tama\xF1o del nodo : 1012 -- Descendientes directos : 2");
  EXPECT_EQ(NodeSizeText(messages, nullptr), "");
}

TEST_F(StatusText, PatchNodes) {
  TTreeNode* root = Dir(tree, nullptr, "patch.rsc", NodeKind::Root);
  TTreeNode* code = Dir(tree, root, "Secci\xF3n-00", NodeKind::Section);
  TTreeNode* rcu = File(tree, code, "CANAL_P.RCU", 1000);
  TTreeNode* sect = Dir(tree, root, "Secci\xF3n-01", NodeKind::Section);
  TTreeNode* dir = Dir(tree, sect, "D", NodeKind::Directory);
  TTreeNode* file = File(tree, dir, "a.lu0", 10);
  // Over-full: the free space goes negative.
  TTreeNode* over = Dir(tree, root, "Secci\xF3n-02", NodeKind::Section);
  TTreeNode* od = Dir(tree, over, "O", NodeKind::Directory);
  File(tree, od, "big.da0", 65600);

  const std::string free = " --- Espacio libre en la secci\xF3n : ";
  // The code file counts alone: SectionSize 1052 less 52.
  EXPECT_EQ(SectionSpaceText(messages, code), "Tama\xF1o del nodo : 1000" + free + "64535");
  EXPECT_EQ(SectionSpaceText(messages, rcu), "Tama\xF1o del nodo : 1000" + free + "64535");
  // DirSize: 30 of the file entry and data, 16 of the directory record, aligned to 48; 32 more
  // for the section.
  EXPECT_EQ(SectionSpaceText(messages, sect), "Tama\xF1o del nodo : 80" + free + "65455");
  EXPECT_EQ(SectionSpaceText(messages, dir), "Tama\xF1o del nodo : 30" + free + "65455");
  EXPECT_EQ(SectionSpaceText(messages, file), "Tama\xF1o del nodo : 10" + free + "65455");
  // 65600 + 20 + 16 + 32 = 65668, and 65535 - 65668 = -133: the difference is shown signed, not
  // held at zero.
  EXPECT_EQ(SectionSpaceText(messages, over), "Tama\xF1o del nodo : 65668" + free + "-133");
  EXPECT_EQ(SectionSpaceText(messages, root), "");
  EXPECT_EQ(SectionSpaceText(messages, nullptr), "");
}

}  // namespace
}  // namespace tessera
