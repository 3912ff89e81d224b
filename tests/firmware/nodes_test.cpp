/*
 * Builds small node trees with AddNode and checks their shape, order, search results and computed
 * sizes through the nodes' own navigation calls. A tree starts with a root, made by passing a null
 * parent, and later nodes hang from it. What AddNode makes and where it puts it depend on the
 * data, kind and parent passed, so the size, search and delete tests rest on the rules that the
 * first two tests check. The last test mixes the same calls at random and compares the outcome
 * with plain lists.
 */
#include "firmware/nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tessera {
namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t fill = 0x5A) { return std::vector<uint8_t>(n, fill); }

// Passes no kind, so AddNode has to see from the data that this is a file. Sizes used here start
// at 1, because a null buffer of size 0 without a kind makes a directory.
TTreeNode* AddFile(TNodeTree& tree, TTreeNode* parent, const std::string& name, size_t size) {
  auto b = Bytes(size);
  return AddNode(b.data(), static_cast<int32_t>(size), name, parent, tree);
}

TEST(NodeModel, AddNodeMakesFilesAndDirectories) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree);
  EXPECT_EQ(root->Kind(), NodeKind::Root);
  EXPECT_EQ(root->Data().IsDirectory, 1);
  EXPECT_EQ(tree.GetFirstNode(), root);

  TTreeNode* dir = AddNode(nullptr, 0, "logo.im0", root, tree);
  EXPECT_EQ(dir->Kind(), NodeKind::Directory);
  EXPECT_EQ(dir->ImageIndex, 0);  // whatever the name says
  EXPECT_EQ(dir->Data().Size, 0);
  EXPECT_EQ(dir->Data().IsDirectory, 1);
  EXPECT_TRUE(dir->Data().Data.empty());

  const uint8_t five[] = {1, 2, 3, 4, 5};
  TTreeNode* file = AddNode(five, 5, "LOGO.im0", dir, tree);
  EXPECT_EQ(file->Kind(), NodeKind::File);
  EXPECT_EQ(file->Data().Size, 5);
  EXPECT_EQ(file->Data().IsDirectory, 0);
  EXPECT_EQ(file->Data().Data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(file->ImageIndex, 7);
  EXPECT_EQ(file->SelectedIndex, file->ImageIndex);

  // An empty file keeps its kind when the caller says so.
  TTreeNode* empty = AddNode(nullptr, 0, "EMPTY.da0", dir, tree, NodeKind::File);
  EXPECT_EQ(empty->Kind(), NodeKind::File);
  EXPECT_EQ(empty->Data().IsDirectory, 0);
  EXPECT_EQ(empty->ImageIndex, 9);

  // The buffer holds only five bytes, so the size has to be refused before any data is read.
  EXPECT_THROW(AddNode(five, kMaxNodeSize + 1, "big", dir, tree), std::length_error);
}

TEST(NodeModel, AddNodeNamesAndPlaces) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
  TTreeNode* dir = AddNode(nullptr, 0, "d", root, tree);
  // Without an explicit kind one leading "~" is dropped from the name, and only one: "~~X" keeps
  // its second.
  EXPECT_EQ(AddFile(tree, dir, "~COM1", 1)->Text(), "COM1");
  EXPECT_EQ(AddFile(tree, dir, "~~X", 1)->Text(), "~X");
  EXPECT_EQ(AddNode(nullptr, 0, "", root, tree)->Text(), "");
  // Names read from an image keep every byte, a leading "~" too.
  EXPECT_EQ(AddNode(nullptr, 0, "~DIR1", root, tree, NodeKind::Directory)->Text(), "~DIR1");
  // A file as parent: the new node goes just before it, at the same level.
  TTreeNode* b = AddFile(tree, dir, "B", 1);
  TTreeNode* a = AddFile(tree, b, "A", 1);
  EXPECT_EQ(a->Parent(), dir);
  EXPECT_EQ(a->GetNextSibling(), b);
  std::vector<std::string> names;
  for (TTreeNode* n = dir->GetFirstChild(); n; n = n->GetNextSibling()) names.push_back(n->Text());
  EXPECT_EQ(names, (std::vector<std::string>{"COM1", "~X", "A", "B"}));
}

TEST(NodeModel, ImageIndexOfName) {
  // The results fit a rule that takes the last four characters, or fewer in a shorter name, and
  // compares the first three of them without regard to case. "a.lut" gives ".lu" and 3, while
  // "a.lu" starts with "a" and falls to 10, as does ".im00", whose last four are "im00".
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"x.im0", 7}, {"X.IM0", 7}, {"x.im", 10}, {"a.lu", 10}, {".lu", 3},   {"a.cl0", 1},
               {"a.ap1", 2}, {"a.lut", 3}, {"a.cpz", 4}, {"a.pa0", 5}, {"a.mp0", 6}, {"a.ic0", 8},
               {"a.da0", 9}, {"ab", 10},   {"", 10},     {".cl", 1},   {".im00", 10}};
  for (const auto& c : cases) EXPECT_EQ(ImageIndexOfName(c.name), c.index) << c.name;
}

TEST(NodeModel, SizesOfTheLayout) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
  TTreeNode* dir = AddNode(nullptr, 0, "d", root, tree);
  AddFile(tree, dir, "a", 3);
  AddFile(tree, dir, "b", 5);
  // Each file adds its size and 20 bytes: (3 + 20) + (5 + 20) = 48.
  EXPECT_EQ(DirSize(dir), 48u);

  TTreeNode* section = AddNode(nullptr, 0, "s", root, tree, NodeKind::Section);
  AddFile(tree, AddNode(nullptr, 0, "d1", section, tree), "f", 1);
  AddFile(tree, AddNode(nullptr, 0, "d2", section, tree), "g", 1);
  // Each directory's one file takes 1 + 20 = 21 bytes, brought up to 24, and the directory itself
  // adds 16, so two of them give 2 * 40 = 80. SectionSize adds 32 to that.
  EXPECT_EQ(DirSize(section), 80u);
  EXPECT_EQ(SectionSize(section), 112u);
  // Any node below a section stands for the whole section. A file whose directory hangs directly
  // from the root has no section above it, so its directory is measured instead: 48 + 32 = 80.
  EXPECT_EQ(SectionSize(section->GetFirstChild()->GetFirstChild()), 112u);
  EXPECT_EQ(SectionSize(dir->GetFirstChild()), 80u);
  EXPECT_EQ(SectionSize(root), DirSize(root) + 32);

  TNodeTree t2;
  TTreeNode* r2 = AddNode(nullptr, 0, "r", nullptr, t2);
  TTreeNode* d2 = AddNode(nullptr, 0, "d", r2, t2);
  AddFile(t2, d2, "a", 3);
  AddFile(t2, d2, "b", 6);
  // The second argument is a mask, not a multiple, and each size is rounded up by itself. For 3
  // and 6, mask 3 gives 4 + 8, mask 1 gives 4 + 6, and mask 0 leaves 3 + 6.
  EXPECT_EQ(SumSizesAligned(d2, 3), 12);
  EXPECT_EQ(SumSizesAligned(d2, 1), 10);
  EXPECT_EQ(SumSizesAligned(d2, 0), 9);
  EXPECT_EQ(TotalDataSize(t2, 3), 12);
  // A directory without files must not be counted as one.
  AddNode(nullptr, 0, "empty", r2, t2);
  EXPECT_EQ(CountFiles(r2), 2);
  EXPECT_EQ(CountFiles(r2->GetFirstChild()), 2);
}

TEST(NodeModel, UsedSpaceOfACodeSection) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "p.rsc", nullptr, tree);
  TTreeNode* s = AddNode(nullptr, 0, "Secci\xF3n-00", root, tree, NodeKind::Section);
  AddFile(tree, s, "canal_p.rcu", 1000);
  // The file lies directly in its section and counts with its bare size, without the entry,
  // directory and section bytes that the second section adds below.
  EXPECT_EQ(TotalUsedSpace(tree), 1000);
  TTreeNode* s2 = AddNode(nullptr, 0, "Secci\xF3n-01", root, tree, NodeKind::Section);
  AddFile(tree, AddNode(nullptr, 0, "d", s2, tree), "f", 4);
  EXPECT_EQ(TotalUsedSpace(tree), 1000 + (4 + 20 + 16) + 32);
}

TEST(NodeModel, FindChild) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
  TTreeNode* dir = AddNode(nullptr, 0, "d", root, tree);
  TTreeNode* logo = AddFile(tree, dir, "LOGO.im0", 1);
  // With false, the start of a name is enough here; with true, the whole name has to match. Case
  // is ignored both ways, so "logo" finds "LoGo" below.
  EXPECT_EQ(FindChild(dir->GetFirstChild(), "logo", false), logo);
  EXPECT_EQ(FindChild(dir->GetFirstChild(), "logo", true), nullptr);
  TTreeNode* exact = AddFile(tree, dir, "LoGo", 1);
  EXPECT_EQ(FindChild(dir->GetFirstChild(), "logo", true), exact);
  EXPECT_EQ(FindChild(nullptr, "logo", false), nullptr);
  EXPECT_EQ(FindChild(exact, "LOGO.IM0", true), nullptr);  // only from First on
}

// Deleting any node removes exactly it and what lies below, and leaves its siblings. The leak
// checker of the test build catches records or buffers that are not freed.
TEST(NodeModel, DeleteSubtreeRemovesExactlyTheNode) {
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
  TTreeNode* s = AddNode(nullptr, 0, "s", root, tree, NodeKind::Section);
  for (int d = 0; d < 3; ++d) {
    TTreeNode* dir = AddNode(nullptr, 0, "d" + std::to_string(d), s, tree);
    for (int f = 0; f < 4; ++f) AddFile(tree, dir, "f" + std::to_string(f), 10);
  }
  TTreeNode* d1 = s->Child(1);
  // Selects f2, which survives the deletion of f1 but goes with d1, so the tree has to clear
  // Selected rather than keep a dangling pointer.
  tree.Selected = d1->Child(2);
  DeleteSubtree(d1->Child(1));  // a file: its following siblings stay
  EXPECT_EQ(d1->Count(), 3);
  EXPECT_EQ(d1->Child(1)->Text(), "f2");
  DeleteSubtree(d1);
  EXPECT_EQ(tree.Selected, nullptr);
  ASSERT_EQ(s->Count(), 2);
  EXPECT_EQ(s->Child(0)->Text(), "d0");
  EXPECT_EQ(s->Child(1)->Text(), "d2");
  EXPECT_EQ(s->Child(1)->Index(), 1);
  DeleteSubtree(root);
  EXPECT_TRUE(tree.Empty());
  EXPECT_EQ(tree.NodeCount(), 0u);
}

// Random inserts, deletes and moves applied to the tree and to a plain list of names per
// directory must keep both in the same order.
TEST(NodeModel, RandomEditsMatchAReferenceModel) {
  // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
  // ref[d] holds the file names of the root's child d, in order; both sides must change in the
  // same step or the indices drift apart.
  std::vector<std::vector<std::string>> ref;
  int serial = 0;
  for (int step = 0; step < 2000; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (op == 0 || ref.empty()) {
      AddNode(nullptr, 0, "dir" + std::to_string(serial++), root, tree);
      ref.emplace_back();
      continue;
    }
    const size_t d = rng() % ref.size();
    TTreeNode* dir = root->Child(static_cast<int>(d));
    if (op <= 4) {
      const std::string name = "f" + std::to_string(serial++);
      if (!ref[d].empty() && rng() % 2 == 0) {
        const size_t before = rng() % ref[d].size();
        // Passing a file as the parent inserts before it, which the list mirrors with an insert at
        // the same index.
        AddFile(tree, dir->Child(static_cast<int>(before)), name, 1 + rng() % 9);
        ref[d].insert(ref[d].begin() + static_cast<std::ptrdiff_t>(before), name);
      } else {
        AddFile(tree, dir, name, 1 + rng() % 9);
        ref[d].push_back(name);
      }
    } else if (op <= 6 && !ref[d].empty()) {
      const size_t k = rng() % ref[d].size();
      DeleteNode(dir->Child(static_cast<int>(k)));
      ref[d].erase(ref[d].begin() + static_cast<std::ptrdiff_t>(k));
    } else if (op <= 8 && !ref[d].empty()) {
      const size_t k = rng() % ref[d].size();
      const size_t to = rng() % ref.size();
      tree.Move(dir->Child(static_cast<int>(k)), root->Child(static_cast<int>(to)));
      // Move appends to the target, which may be the same directory. Adding before erasing keeps k
      // valid then: moving A within A, B, C gives A, B, C, A and then B, C, A.
      ref[to].push_back(ref[d][k]);
      ref[d].erase(ref[d].begin() + static_cast<std::ptrdiff_t>(k));
    } else if (op == 9 && ref.size() > 1) {
      DeleteSubtree(dir);
      ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(d));
    }
  }
  // The counts are asserted, not just expected, because the loops below index the children by the
  // list's sizes.
  ASSERT_EQ(root->Count(), static_cast<int>(ref.size()));
  size_t files = 0;
  for (size_t d = 0; d < ref.size(); ++d) {
    TTreeNode* dir = root->Child(static_cast<int>(d));
    ASSERT_EQ(dir->Count(), static_cast<int>(ref[d].size()));
    for (size_t k = 0; k < ref[d].size(); ++k) {
      EXPECT_EQ(dir->Child(static_cast<int>(k))->Text(), ref[d][k]);
      EXPECT_EQ(dir->Child(static_cast<int>(k))->Index(), static_cast<int>(k));
      EXPECT_EQ(dir->Child(static_cast<int>(k))->Parent(), dir);
    }
    files += ref[d].size();
  }
  // The 1 is the root. A node left behind by a delete, or counted twice by a move, would show
  // here.
  EXPECT_EQ(tree.NodeCount(), 1 + ref.size() + files);
}

}  // namespace
}  // namespace tessera
