#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/palette.h"

namespace tessera {

class TNodeTree;
class TTreeNode;

// The palette files of a tree, each named by the texts of the nodes on its path below the root
// joined by ":": "directory:file" for a palette in a top-level node, "top:middle:file" one level
// deeper (in a patch file: section, directory and file). Deeper nodes are not visited.
std::vector<std::string> BuscaPaletas(const TNodeTree& tree);

// 1-based position of the last c in s; 0 when absent.
size_t ultimapos(char c, const std::string& s);

// Where a file's palette is looked for first: the text of its parent (in a patch file the
// section's text, ":" and the directory's text).
std::string PalettePrefix(const TTreeNode& node, bool isPatch);
// The node's text up to its first ".".
std::string NameBeforeDot(const std::string& text);

// The palette that a file is first drawn with: the position in the list, -1 for an empty list.
// Three passes, each taking the first entry that matches, each only when the ones before found
// nothing: a palette named like the file in its directory (prefix:name.lu and any last
// character), then the first palette of the same directory, then the first palette of a
// directory "basic" (at the top level or inside a section); otherwise the first entry. Every
// comparison counts case.
int SeleccionaPaleta(const std::vector<std::string>& list, const std::string& prefix,
                     const std::string& name);

// The node that a list entry names: each part looked up among the children of the one before,
// from the root's, ignoring case. Null when a part is not found.
TTreeNode* FindPaletteNode(const TNodeTree& tree, const std::string& entry);

// The palette an image, an icon collection or a panel is drawn with: the list of the tree's
// palettes (made once, when the window opens), the entry chosen, and the palette loaded from it.
// Only the entry's text and the key of the loaded palette are kept, never its node: the tree may
// lose or rename that node while the window is open, and the next load then finds nothing and
// keeps the palette it has.
class PaletteInUse {
 public:
  // Lists the palettes of the node's tree, chooses one for the node and loads it.
  void Choose(const TTreeNode& node, bool isPatch);

  const std::vector<std::string>& List() const { return list_; }
  int Selected() const { return selected_; }
  void Select(int index) { selected_ = index; }

  // Loads the palette of the selected entry (CargaPaleta). False, with the palette in use kept,
  // when the entry leads to no node or the node holds no palette.
  bool Load();
  // A palette named by key was saved: when it is the one in use, loads the selected entry again.
  // True when the picture must be redrawn.
  bool Redibuja(const std::string& key);

  // Null while no palette has been loaded.
  const TMHWPalette* Palette() const { return palette_.get(); }
  // The colours to draw with: the palette's, or a grey ramp (pixel i in grey 17 x i) while none
  // has been loaded.
  const PaletteEntries& Entries() const;
  // The key (parent's text ":" node's text) of the palette in use; empty while none.
  const std::string& Key() const { return key_; }

 private:
  const TNodeTree* tree_ = nullptr;
  std::vector<std::string> list_;
  int selected_ = -1;
  std::unique_ptr<TMHWPalette> palette_;
  std::string key_;
};

}  // namespace tessera
