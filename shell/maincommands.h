#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/languagekeys.h"

namespace tessera {

class TFirmware;
class TTreeNode;

// The commands of the main window. Each one is a tool button, a menu item or both, sharing one
// handler and one enabled state.
enum class Command : uint8_t {
  Open,
  Save,
  Exit,
  DeleteNode,
  NewDirectory,
  InsertCompressed,
  ExtractDecompressed,
  InsertPlain,
  ExtractPlain,
  FontEditor,
  ImportFontList,
  ExportFontList,
  HexDecompressed,
  HexPlain,
  ImportFileOrder,
  ExportFileOrder,
  Information,
  Search,
  ExtractAllCode,
  CompareFirmwares,
  About,
};
inline constexpr int kCommandCount = 21;

// The components behind a command: its tool button and its menu item (null where it has none).
struct CommandComponents {
  Command Id;
  const char* ToolButton;
  const char* MenuItem;
};
const std::array<CommandComponents, kCommandCount>& CommandTable();
const CommandComponents& ComponentsOf(Command c);

// The caption and the hint of a command in the texts that the language loaded gave the main
// window's components.
struct CommandText {
  std::string Caption;
  std::string Hint;
};
CommandText TextOfCommand(Command c, const ComponentTexts& texts);

// The text of one component property as the language loaded gave it; the built-in text of its key
// where the texts lack it; empty for a property that neither has.
std::string ComponentText(const ComponentTexts& texts, const std::string& component,
                          TextProperty property);

// Which commands may be used. Menu item and tool button of a command always share the value.
class CommandStates {
 public:
  // At start-up only Open, Exit, About and Compare firmwares are enabled.
  CommandStates();

  bool Enabled(Command c) const { return enabled_[static_cast<size_t>(c)]; }
  void Set(Command c, bool on) { enabled_[static_cast<size_t>(c)] = on; }

  // After an open, by the outcome and the image's flags. The hex editors and Compare firmwares
  // keep their state.
  void AfterOpen(const TFirmware& firmware);
  // For the node selected in the tree of the open image. `externalFonts` is the option that
  // reads the fonts from files, which leaves nothing for the font commands to edit.
  void ForSelection(const TFirmware& firmware, const TTreeNode& node, bool externalFonts);

 private:
  std::array<bool, kCommandCount> enabled_{};
};

// A patch section that holds the receiver's code: its first file is "CANAL_P.RCU".
bool IsCodeSection(const TTreeNode& node);

}  // namespace tessera
