/*
 * Turns the unpacked bytes of a script node into C-like text lines. Create unpacks the node,
 * attaches the panel found among its siblings and then runs Translate, which reads the header, has
 * LoadClass search the tree for each class named there and hands the rest to TranslateBytecode.
 * The panel has to be in place before that, because the translator calls back into MethodUsage,
 * which reads it. A failed translation still yields an object, with Decoded false.
 */
#include "resources/script.h"

#include <utility>

#include "platform/bytes.h"
#include "resources/resourcebytes.h"
#include "resources/scripttranslator.h"

namespace tessera {

namespace {

constexpr size_t kNameOffset = 2;
constexpr int32_t kNameLength = 16;
constexpr size_t kClassCountOffset = 18;
constexpr size_t kClassTableOffset = 19;
constexpr size_t kClassEntrySize = 18;

// At most this many problems are listed in the box; the rest are counted.
constexpr size_t kProblemsShown = 20;

bool IsClassFile(const TTreeNode* node) {
  return node != nullptr && node->IsFile() && KindCharsOfName(node->Text()) == ".cl";
}

// node must not be null; a node without a parent is its own root.
const TTreeNode* RootOf(const TTreeNode* node) {
  while (node->Parent() != nullptr) node = node->Parent();
  return node;
}

// The first top-level directory (a child of the root) of that name, compared in lower case.
const TTreeNode* TopLevelNamed(const TTreeNode* root, std::string_view lowerName) {
  for (const TTreeNode* n = root->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
    if (AsciiLower(n->Text()) == lowerName) return n;
  }
  return nullptr;
}

}  // namespace

// The index is compared with MaxLen as a signed number, so a negative MaxLen stops before the
// first byte instead of turning into a huge unsigned limit.
std::string ReadFixedString(std::span<const uint8_t> bytes, int32_t MaxLen) {
  std::string s;
  for (size_t i = 0; i < bytes.size() && static_cast<int64_t>(i) < MaxLen && bytes[i] != 0; ++i) {
    s.push_back(static_cast<char>(bytes[i]));
  }
  return s;
}

std::string TrimRightSpaces(std::string_view S) {
  while (!S.empty() && S.back() == ' ') S.remove_suffix(1);
  return std::string(S);
}

void ReplaceLast(std::string_view Old, std::string_view New, std::string& S) {
  // rfind finds an empty text at the end of S, so without this test New would be appended.
  if (Old.empty()) return;
  const size_t at = S.rfind(Old);
  if (at != std::string::npos) S.replace(at, Old.size(), New);
}

TMHWScript::TMHWScript(TTreeNode* node, std::vector<uint8_t> buffer)
    : TMHWResource(node), buffer_(std::move(buffer)) {}

std::unique_ptr<TMHWScript> TMHWScript::Create(TTreeNode* node, bool ShowMessages,
                                               const ScriptEnvironment& environment,
                                               ResourceStatus* why) {
  std::vector<uint8_t> raw;
  const ResourceStatus status = UnpackNode(node, raw);
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  std::unique_ptr<TMHWScript> script(new TMHWScript(node, std::move(raw)));

  const std::string& name = node->Text();
  const size_t dot = name.find('.');
  script->BaseName = dot == std::string::npos ? std::string() : name.substr(0, dot);
  // The panel: the first sibling whose name holds the base name and ".pa", case ignored.
  const TTreeNode* parent = node->Parent();
  // Without a dot in the node's name the base name is empty and the search text is just ".pa". A
  // node without a parent starts the search at itself.
  TTreeNode* first = parent != nullptr ? parent->GetFirstChild() : node;
  if (TTreeNode* panel = FindChild(first, script->BaseName + ".pa", false)) {
    script->Panel = TMHWPanel::Create(panel);
  }
  script->Decoded = script->Translate(ShowMessages, environment);
  return script;
}

ResourceStatus TMHWScript::SaveToNode() { return StoreInOwnNode(buffer_); }

void TMHWScript::Fail(const std::string& message, bool ShowMessages,
                      const ScriptEnvironment& environment) {
  if (ShowMessages && environment.UserPrompt != nullptr) {
    ShowError(*environment.UserPrompt, message);
  } else {
    Lines.push_back(message);
  }
}

bool TMHWScript::Translate(bool ShowMessages, const ScriptEnvironment& environment) {
  const std::span<const uint8_t> data(buffer_);
  // subspan must not start past the end, so the offset is clamped: a one-byte buffer gives an
  // empty name here and is rejected by the size test below.
  ScriptName = TrimRightSpaces(
      ReadFixedString(data.subspan(std::min(kNameOffset, data.size())), kNameLength));
  const size_t count = data.size() > kClassCountOffset ? data[kClassCountOffset] : 0;
  // Two classes put the bytecode at 19 + 18 * 2 = 55. A buffer too short to hold the count is
  // taken as N = 0, which still requires 19 bytes and so fails the next test.
  const size_t codeStart = kClassTableOffset + kClassEntrySize * count;
  if (data.size() < codeStart) {
    Fail(kMalformedResourceMessage, ShowMessages, environment);
    return false;
  }

  ClassNames.clear();
  Classes.clear();
  // Both lists get their full size first, because LoadClass refuses an index outside Classes. When
  // a class is missing, later names stay empty and later classes null.
  ClassNames.resize(count);
  Classes.resize(count);
  for (size_t i = 0; i < count; ++i) {
    ClassNames[i] =
        ReadFixedString(data.subspan(kClassTableOffset + kClassEntrySize * i), kNameLength);
    if (!LoadClass(ClassNames[i], static_cast<int32_t>(i))) {
      const MessageTable& m = environment.Messages;
      Fail(m[kMsgClassNotFoundBefore] + ClassNames[i] + m[kMsgClassNotFoundAfter], ShowMessages,
           environment);
      return false;
    }
  }

  for (const std::string& c : ClassNames) Lines.push_back("class " + c + ";");
  if (!ClassNames.empty()) Lines.emplace_back();
  // The brace opened here is closed by the last line that TranslateBytecode returns.
  Lines.push_back("script " + ScriptName + "(){");

  BytecodeInput input{.Data = data,
                      .CodeStart = codeStart,
                      .ClassNames = ClassNames,
                      .Classes = {},
                      .AsmInstr = &environment.AsmInstr,
                      .Messages = &environment.Messages,
                      .MethodUsage = [this](uint32_t m) { return MethodUsage(m); }};
  // The translator gets plain pointers, while Classes keeps ownership. Their order must match
  // ClassNames, since the bytecode names a class by its position.
  for (const auto& c : Classes) input.Classes.push_back(c.get());
  BytecodeText text = TranslateBytecode(input);
  Lines.insert(Lines.end(), std::make_move_iterator(text.Lines.begin()),
               std::make_move_iterator(text.Lines.end()));
  Problems = std::move(text.Problems);
  LastOp = text.LastOp;
  BeforeLastOp = text.BeforeLastOp;

  if (ShowMessages && environment.UserPrompt != nullptr && !Problems.empty()) {
    std::string box;
    for (size_t i = 0; i < Problems.size() && i < kProblemsShown; ++i) {
      if (i > 0) box += "\r\n";
      box += Problems[i];
    }
    // With 23 problems the box lists 20 and ends in a line counting the other 3; Problems itself
    // keeps them all.
    if (Problems.size() > kProblemsShown) {
      box += "\r\n... (" + std::to_string(Problems.size() - kProblemsShown) + " m\xE1s)";
    }
    ShowError(*environment.UserPrompt, box);
  }
  return true;
}

std::string TMHWScript::ReadClassName(const TTreeNode* node) {
  std::vector<uint8_t> raw;
  if (!UnpackNode(node, raw)) return {};
  // Reading starts at offset 8, so the two numbers come from 8 and 10. A first number of 40 puts
  // the name at 54; one Failed() test covers both reads.
  ResourceReader in(raw, 8);
  const uint16_t descriptors = in.U16();
  const uint16_t length = in.U16();
  const size_t at = 14 + size_t{descriptors};
  if (in.Failed() || at > raw.size()) return {};
  return ReadFixedString(std::span<const uint8_t>(raw).subspan(at), length);
}

bool TMHWScript::LoadClass(const std::string& ClassName, int32_t Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= Classes.size()) return false;
  const std::string wanted = AsciiLower(ClassName);
  // The name is compared before the class is built, so only a match is loaded. A match that fails
  // to load does not end the search.
  auto tryNode = [&](TTreeNode* n) {
    if (!IsClassFile(n) || AsciiLower(ReadClassName(n)) != wanted) return false;
    std::unique_ptr<TMHWClass> loaded = TMHWClass::Create(n);
    if (!loaded) return false;
    Classes[static_cast<size_t>(Index)] = std::move(loaded);
    return true;
  };
  auto tryChildren = [&](const TTreeNode* dir) {
    if (dir == nullptr) return false;
    for (TTreeNode* n = dir->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
      if (tryNode(n)) return true;
    }
    return false;
  };

  const TTreeNode* script = Node();
  const TTreeNode* root = RootOf(script);
  if (tryChildren(script->Parent())) return true;
  if (tryChildren(TopLevelNamed(root, "basic"))) return true;
  if (tryChildren(TopLevelNamed(root, "commun"))) return true;
  for (const TTreeNode* top = root->GetFirstChild(); top != nullptr; top = top->GetNextSibling()) {
    for (TTreeNode* n = top->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
      // A node with children is treated as a directory: its children are tried, not the node
      // itself.
      if (n->HasChildren() ? tryChildren(n) : tryNode(n)) return true;
    }
  }
  return false;
}

std::string TMHWScript::MethodUsage(uint32_t Method) const {
  if (!Panel) return {};
  const std::string none = " - Used by : ";
  std::string r = none;
  // Both sides are widened to 64 bits, so a slot holding -1 does not match method 0xFFFFFFFF.
  auto is = [Method](int32_t m) { return static_cast<int64_t>(m) == static_cast<int64_t>(Method); };
  if (is(Panel->RefreshMethod)) r += BaseName + ".RefreshMethod, ";
  if (is(Panel->InitializationMethod)) r += BaseName + ".InitializationMethod, ";
  if (is(Panel->FinalizationMethod)) r += BaseName + ".FinalizationMethod, ";
  for (size_t i = 0; i < Panel->Widgets.size(); ++i) {
    const TWidget& w = Panel->Widgets[i];
    if (is(w.Method)) r += BaseName + ":" + w.Name + " (" + std::to_string(i) + "), ";
  }
  // An r still equal to the prefix means that nothing matched. Otherwise the last ", " is cut,
  // giving for example " - Used by : menu.RefreshMethod, menu:ok (2)".
  if (r == none) return " - Method not used by any widget !!!!";
  if (r.ends_with(", ")) r.resize(r.size() - 2);
  return r;
}

}  // namespace tessera
