/*
 * Chooses an editor from a resource's name and decides which kinds of editor a change notice
 * concerns.
 */
#include "shell/editordispatch.h"

#include "firmware/nodes.h"

namespace tessera {

// The comparison is exact, so table entries must be lower-case like the characters from
// KindCharsOfName. Hex has no entry, so no name leads to it.
std::optional<EditorKind> EditorKindOfName(std::string_view name) {
  const std::string k = KindCharsOfName(name);
  static const struct {
    const char* chars;
    EditorKind kind;
  } kKinds[] = {{".lu", EditorKind::Palette},    {".ic", EditorKind::IconCollection},
                {".im", EditorKind::Image},      {".pa", EditorKind::Panel},
                {".mp", EditorKind::StringList}, {".cl", EditorKind::Class},
                {".cp", EditorKind::Script},     {".ap", EditorKind::Application}};
  for (const auto& entry : kKinds) {
    if (k == entry.chars) return entry.kind;
  }
  return std::nullopt;
}

std::optional<EditorKind> EditorKindOfNode(const TTreeNode& node) {
  // EditorKindOfName sees only the text, so a directory named like a resource has to be stopped
  // here.
  if (!node.IsFile()) return std::nullopt;
  return EditorKindOfName(node.Text());
}

bool ReceivesNotice(EditorKind kind, ChangeNotice notice) {
  if (kind == EditorKind::Panel) return true;
  return notice == ChangeNotice::Palette &&
         (kind == EditorKind::Image || kind == EditorKind::IconCollection);
}

}  // namespace tessera
