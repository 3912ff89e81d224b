// Writes script inputs for the translator's target (see script_fuzz_input.h) into the directory
// given as the first argument: no table change, then a script of each kind of block.
#include "fixtures/seed_corpus.h"
#include "fixtures/textfixtures.h"
#include "fuzz/script_fuzz_input.h"

int main(int argc, char** argv) {
  using namespace tessera::testing;
  ScriptCode expressions;
  expressions.PushVar(0, 0).PushInt(5).Op(0x11).PushVar(0, 1).PushString("a\nb").Op(0x11);
  expressions.PushVar(0, 2).PushVar(0, 0).Op(0x38).Op(0x16).Op(0x6C).Op(0x11);
  expressions.PushInt(1).PushInt(2).Op(0x0D).Op(0x10).Op(0x03).Word(7).Op(0x70).Op(0x1A0);
  expressions.Op(0x00);
  ScriptCode blocks;
  blocks.PushVar(0, 0).PushInt(3).Op(0x0A).Jump(0x13, 3).Increment(0, 1).Jump(0x12, 1);
  blocks.Increment(0, 2).Jump(0x12, 2).Increment(0, 0).Op(0x00);
  ScriptCode loops;
  loops.PushVar(0, 0).PushInt(1).PushInt(10).PushInt(0).Op(0x1D).Jump(0x1F, 0);
  loops.Increment(0, 1).Op(0x0F).Jump(0x1F, 0).PushVar(0, 1).Op(0x22);
  loops.Jump(0x1F, 2).Increment(0, 2).PushVar(0, 2).Op(0x21).Op(0x00);

  std::vector<std::vector<uint8_t>> seeds;
  for (const ScriptCode* code : {&expressions, &blocks, &loops}) {
    std::vector<uint8_t> input = {0};
    const std::vector<uint8_t> file = ScriptFile("SEED", {"VARS"}, code->bytes());
    input.insert(input.end(), file.begin(), file.end());
    seeds.push_back(input);
  }
  // One entry changed: the assignment moves back instead of on.
  std::vector<uint8_t> changed = {1, 0x00, 0x11, 1, 3, 0xFA, 0, 2, 0};
  const std::vector<uint8_t> file = ScriptFile("SEED", {"VARS"}, expressions.bytes());
  changed.insert(changed.end(), file.begin(), file.end());
  seeds.push_back(changed);
  return WriteSeedCorpus(argc, argv, seeds);
}
