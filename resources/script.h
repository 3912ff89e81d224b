#pragma once

// The script resource: the compiled bytecode of one receiver script. After unpacking:
//   0          2   reserved
//   2          16  the script's name, up to its first zero byte
//   18         1   N, the number of classes whose variables the script uses
//   19 + 18i   16  the internal name of class i, up to its first zero byte
//   35 + 18i   2   reserved
//   19 + 18N       the bytecode
// Variable references in the bytecode give a class by its position in this list. The object
// finds those classes in the tree (by their internal names, whatever their file names), finds the
// panel of the same base name, and turns the bytecode into C-like text. The bytecode itself never
// changes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/messagetable.h"
#include "platform/prompt.h"
#include "resources/class.h"
#include "resources/panel.h"
#include "resources/resource.h"
#include "resources/scripttables.h"

namespace tessera {

// Message positions of the script resource.
inline constexpr int kMsgClassNotFoundBefore = 262;  // "¡ La clase \""
inline constexpr int kMsgClassNotFoundAfter = 263;   // "\" no se ha encontrado !"

// What a script needs of the program: the opcode table, the texts, and the prompt that shows its
// messages when it is asked to (ShowMessages).
struct ScriptEnvironment {
  const TAsmInstrTable& AsmInstr;
  const MessageTable& Messages;
  Prompt* UserPrompt = nullptr;
};

class TMHWScript : public TMHWResource {
 public:
  // Unpacks the node, looks for the script's panel among the node's siblings and translates the
  // bytecode (Decoded and Lines give the outcome). Without ShowMessages every problem goes into
  // Lines and Problems; with it, a class that cannot be found or a header shorter than it promises
  // is shown in an error box (and Lines stays empty), and the problems of the translation in one
  // box after it. None, with why set, only when the node cannot be unpacked.
  static std::unique_ptr<TMHWScript> Create(TTreeNode* node, bool ShowMessages,
                                            const ScriptEnvironment& environment,
                                            ResourceStatus* why = nullptr);

  // Stores the bytes as read, packed, in the node.
  ResourceStatus SaveToNode();

  // Searches the tree for a class file whose internal name is ClassName (case ignored) and loads
  // it into Classes[Index]. The first match wins, in this order: the script's own directory; the
  // top-level directory "basic"; the one named "commun"; then every top-level node's children,
  // going one level further into those that have children of their own (the directories inside
  // a patch file's sections). A class file that cannot be read is passed over. False when none
  // is found, or for an Index outside Classes.
  bool LoadClass(const std::string& ClassName, int32_t Index);
  // The internal class name stored in a class file node: at most (the number at offset 10) bytes
  // at 14 + (the number at offset 8), up to a zero byte; empty when the node cannot be read or
  // the name lies outside the file.
  static std::string ReadClassName(const TTreeNode* node);
  // The panel's users of a method: " - Used by : " and the panel's refresh, initialisation and
  // finalisation slots and the widgets (by name and position) that run it; " - Method not used by
  // any widget !!!!" when none does; empty without a panel.
  std::string MethodUsage(uint32_t Method) const;

  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  int32_t DataSize() const { return static_cast<int32_t>(buffer_.size()); }

  // The class names of the header, in header order, and the loaded class of each (none where
  // loading failed or was not reached).
  std::vector<std::string> ClassNames;
  std::vector<std::unique_ptr<TMHWClass>> Classes;
  // The opcodes decoded last and before it (0 at first).
  int32_t LastOp = 0;
  int32_t BeforeLastOp = 0;
  // The panel of the same base name, or none.
  std::unique_ptr<TMHWPanel> Panel;
  // The node's name up to its first "." (empty without a dot).
  std::string BaseName;
  // The script's name from the header, without trailing blanks.
  std::string ScriptName;
  // True when every class was found and the bytecode was turned into text.
  bool Decoded = false;
  // The script as text, or the message that kept it from being decoded.
  std::vector<std::string> Lines;
  // What the translation could not follow, one text each, in order (an opcode that the table does
  // not name, once per opcode; an entry of the table that would not advance; ...). The text in
  // Lines says the same where it happened.
  std::vector<std::string> Problems;

 private:
  TMHWScript(TTreeNode* node, std::vector<uint8_t> buffer);
  bool Translate(bool ShowMessages, const ScriptEnvironment& environment);
  // Stops the translation with a message: shown in a box, or as the one line of Lines.
  void Fail(const std::string& message, bool ShowMessages, const ScriptEnvironment& environment);

  std::vector<uint8_t> buffer_;
};

// The characters of bytes up to the first zero byte, at most MaxLen of them (none for a MaxLen of
// 0 or less); the end of bytes ends them too.
std::string ReadFixedString(std::span<const uint8_t> bytes, int32_t MaxLen);
// S without its trailing blanks (only the blank character counts).
std::string TrimRightSpaces(std::string_view S);
// Replaces the last occurrence of Old in S by New; S is unchanged when Old does not occur (or is
// empty).
void ReplaceLast(std::string_view Old, std::string_view New, std::string& S);

}  // namespace tessera
