/*
 * Finds the palettes of a node tree, picks the one that suits a file best and keeps it loaded for
 * drawing. Choose runs the whole chain: BuscaPaletas lists the entries, SeleccionaPaleta picks a
 * position from the file's prefix and base name, and Load turns that entry back into a node
 * through FindPaletteNode. Select only moves the position, so Load must follow it before Entries
 * returns other colours.
 */
#include "editors/palettechoice.h"

#include "editors/editordocument.h"
#include "firmware/nodes.h"

namespace tessera {

namespace {

bool IsPaletteName(const std::string& name) { return KindCharsOfName(name) == ".lu"; }

// The entry with its last character dropped.
std::string WithoutLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

// The parts of an entry between its ":" characters.
std::vector<std::string> Parts(const std::string& entry) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t colon = entry.find(':', from);
    // For the last part colon is npos, and the oversized length makes substr stop at the end of
    // the text. An empty entry gives one empty part, not none.
    parts.push_back(entry.substr(from, colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return parts;
}

PaletteEntries GreyRamp() {
  PaletteEntries ramp;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const auto g = static_cast<uint8_t>(17 * i);
    ramp[static_cast<size_t>(i)] = {g, g, g, kModeOpaque};
  }
  return ramp;
}

}  // namespace

std::vector<std::string> BuscaPaletas(const TNodeTree& tree) {
  std::vector<std::string> list;
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return list;
  for (int t = 0; t < root->Count(); ++t) {
    const TTreeNode* top = root->Child(t);
    for (int c = 0; c < top->Count(); ++c) {
      const TTreeNode* child = top->Child(c);
      if (child->IsFile()) {
        // A file directly in a top-level node is listed only when it has content; one level deeper
        // the name alone decides.
        if (child->Data().Size > 0 && IsPaletteName(child->Text())) {
          list.push_back(top->Text() + ":" + child->Text());
        }
        continue;
      }
      for (int g = 0; g < child->Count(); ++g) {
        const TTreeNode* grandchild = child->Child(g);
        if (IsPaletteName(grandchild->Text())) {
          list.push_back(top->Text() + ":" + child->Text() + ":" + grandchild->Text());
        }
      }
    }
  }
  return list;
}

size_t ultimapos(char c, const std::string& s) {
  const size_t at = s.rfind(c);
  return at == std::string::npos ? 0 : at + 1;
}

std::string PalettePrefix(const TTreeNode& node, bool isPatch) {
  const TTreeNode* parent = node.Parent();
  if (parent == nullptr) return {};
  if (isPatch && parent->Parent() != nullptr)
    return parent->Parent()->Text() + ":" + parent->Text();
  return parent->Text();
}

std::string NameBeforeDot(const std::string& text) { return text.substr(0, text.find('.')); }

int SeleccionaPaleta(const std::vector<std::string>& list, const std::string& prefix,
                     const std::string& name) {
  const std::string sameName = prefix + ":" + name + ".lu";
  for (size_t i = 0; i < list.size(); ++i) {
    // With prefix "gfx" and name "logo", the entry "gfx:logo.lu4" matches once its last character
    // is dropped.
    if (WithoutLast(list[i]) == sameName) return static_cast<int>(i);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const size_t last = ultimapos(':', list[i]);
    // ultimapos counts from 1, so last - 1 is the length of the text before the colon:
    // "gfx:logo.lu4" gives 4 and the prefix "gfx". An entry without a colon gives 0 and is
    // skipped, which also keeps last - 1 from wrapping.
    if (last > 0 && list[i].substr(0, last - 1) == prefix) return static_cast<int>(i);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& e = list[i];
    if (e.substr(0, 5) + ":" == "basic:") return static_cast<int>(i);
    const size_t first = e.find(':');
    if (first != std::string::npos && e.substr(first + 1, 5) + ":" == "basic:") {
      return static_cast<int>(i);
    }
  }
  return list.empty() ? -1 : 0;
}

TTreeNode* FindPaletteNode(const TNodeTree& tree, const std::string& entry) {
  TTreeNode* current = tree.GetFirstNode();
  if (current == nullptr) return nullptr;
  for (const std::string& part : Parts(entry)) {
    current = FindChild(current->GetFirstChild(), part, /*exact=*/true);
    if (current == nullptr) return nullptr;
  }
  return current;
}

void PaletteInUse::Choose(const TTreeNode& node, bool isPatch) {
  // The tree is not owned and later calls of Load read it again, so it must outlive their use of
  // it.
  tree_ = node.Owner();
  list_ = BuscaPaletas(*tree_);
  selected_ = SeleccionaPaleta(list_, PalettePrefix(node, isPatch), NameBeforeDot(node.Text()));
  Load();
}

bool PaletteInUse::Load() {
  if (tree_ == nullptr || selected_ < 0 || static_cast<size_t>(selected_) >= list_.size()) {
    return false;
  }
  TTreeNode* node = FindPaletteNode(*tree_, list_[static_cast<size_t>(selected_)]);
  if (node == nullptr || !node->IsFile()) return false;
  std::unique_ptr<TMHWPalette> palette = TMHWPalette::Create(node);
  if (palette == nullptr) return false;
  // Palette and key are replaced together, and only after every check has passed, so key_ keeps
  // naming the palette in use when a load fails.
  palette_ = std::move(palette);
  key_ = ResourceKey(*node);
  return true;
}

bool PaletteInUse::Redibuja(const std::string& key) {
  if (palette_ == nullptr || key != key_) return false;
  Load();
  return true;
}

const PaletteEntries& PaletteInUse::Entries() const {
  // Built once and kept for the whole run, because the function returns a reference. The ramp ends
  // at 17 x 15 = 255, full white.
  static const PaletteEntries kGreyRamp = GreyRamp();
  return palette_ != nullptr ? palette_->Entries : kGreyRamp;
}

}  // namespace tessera
