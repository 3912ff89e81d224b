#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessera {

class TTreeNode;

// The editor windows, one class per resource kind and the hex editor for any file.
enum class EditorKind : uint8_t {
  Palette,
  Image,
  IconCollection,
  StringList,
  Hex,
  Panel,
  Class,
  Script,
  Application,
};
inline constexpr int kEditorKindCount = 9;

// The editor a double-click opens for a node: chosen by the three characters that end one before
// the last one of its name (".pa" of "MENU.pa0"), lower-cased. Only files reach an editor; the
// root, sections, directories and files of other kinds open nothing.
std::optional<EditorKind> EditorKindOfNode(const TTreeNode& node);
std::optional<EditorKind> EditorKindOfName(std::string_view name);

// The notices that editors send after saving a resource that others draw with.
enum class ChangeNotice : uint8_t { Palette, Image, Icon };
// Whether an open editor of a kind redraws on a notice: palettes concern the image, icon
// collection and panel editors; images and icons only the panel editors.
bool ReceivesNotice(EditorKind kind, ChangeNotice notice);

}  // namespace tessera
