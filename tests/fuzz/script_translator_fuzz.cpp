// Any script file over a small opcode table, some of whose entries the input changes: the header
// is read inside the file, the translation ends, closes the script with a brace and shows its
// problems in one box at most.
#include <cstdlib>
#include <memory>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "fuzz/script_fuzz_input.h"
#include "resources/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  static MessageTable messages = [] {
    MessageTable m;
    m.LoadBuiltins();
    return m;
  }();
  auto table = std::make_unique<TAsmInstrTable>();
  const std::span<const uint8_t> file = testing::FuzzTable({data, size}, *table);

  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree, NodeKind::Root);
  TTreeNode* dir = AddNode(nullptr, 0, "GAME", root, tree, NodeKind::Directory);
  const std::vector<uint8_t> cls = testing::ClassFile(
      {.ClassName = "VARS", .Vars = {{.Name = "X"}, {.Name = "Y"}, {.Name = "Z"}}});
  const std::vector<uint8_t> packedClass = testing::LiteralPack(cls);
  AddNode(packedClass.data(), static_cast<int32_t>(packedClass.size()), "VARS.CLA", dir, tree,
          NodeKind::File);
  const std::vector<uint8_t> packed = testing::LiteralPack(file);
  TTreeNode* node = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "S.CPI", dir, tree,
                            NodeKind::File);

  ScriptedPrompt prompt;
  auto script = TMHWScript::Create(node, true, {*table, messages, &prompt});
  if (!script || prompt.Messages.size() > 1) std::abort();
  if (script->Decoded && (script->Lines.empty() || script->Lines.back() != "}")) std::abort();
  if (!script->Decoded && !script->Lines.empty()) std::abort();
  return 0;
}
