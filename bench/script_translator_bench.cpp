// The script translator on scripts of 16, 64 and 256 KB of bytecode over a full opcode table
// (every one of the 833 opcodes named). Throughput is counted in bytes of bytecode; time per byte
// staying flat across the three sizes shows the translation linear in the script's length.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "resources/class.h"
#include "resources/scripttranslator.h"

namespace {

using tessera::TAsmInstr;
using tessera::TAsmInstrTable;

TAsmInstr Entry(std::string kind, std::string mnem, int pop = 0, int push = 0) {
  TAsmInstr e;
  e.Name = "op";
  e.Kind = std::move(kind);
  e.Mnem = std::move(mnem);
  e.Pop = pop;
  e.Push = push;
  e.Undefined = 0;
  return e;
}

// Every opcode named: the ones with a role in the translator as a compiler would use them, the
// others as operators and calls of their own.
TAsmInstrTable FullTable() {
  TAsmInstrTable t;
  for (uint32_t op = 0; op < tessera::kAsmInstrCount; ++op) {
    const std::string n = std::to_string(op);
    switch (op % 3) {
      case 0:
        t[op] = Entry("secondary", "(# op" + n + " #)", 2, 1);
        break;
      case 1:
        t[op] = Entry("function", "call" + n + "(#)", 1);
        break;
      default:
        t[op] = Entry("secondary", "stmt" + n);
        break;
    }
  }
  t[0] = Entry("secondary", "end");
  t[1] = Entry("primary", "", 0, 1);
  t[1].Par = "int";
  t[1].ParLen = 2;
  t[5] = Entry("primary", "", 0, 1);
  t[5].Par = "char";
  t[5].ParLen = 2;
  t[7] = Entry("primary", "", 0, 1);
  t[7].Par = "var";
  t[7].ParLen = 4;
  t[0x0A] = Entry("secondary", "(# < #)", 2, 1);
  t[0x0F] = Entry("secondary", "next");
  t[0x0F].Shift = -1;
  t[0x11] = Entry("secondary", "# = #", 2);
  t[0x12] = Entry("jump", "goto");
  t[0x12].ParLen = 2;
  t[0x13] = Entry("jump", "ifnot # goto", 1);
  t[0x13].ParLen = 2;
  t[0x13].Shift = 1;
  t[0x1D] = Entry("secondary", "for", 4);
  t[0x1D].ModPush = 4;
  t[0x1F] = Entry("loop", "loop");
  t[0x1F].ParLen = 2;
  t[0x1F].Shift = 1;
  return t;
}

// Blocks of statements, if/else blocks and for loops, repeated up to the size.
std::vector<uint8_t> Bytecode(size_t size) {
  tessera::testing::ScriptCode c;
  while (c.bytes().size() + 200 < size) {
    const uint16_t v = static_cast<uint16_t>(c.Count() % 5);
    c.PushVar(0, v).PushInt(3).Op(0x0A).Jump(0x13, 3);
    c.PushVar(0, 1).PushInt(1).Op(0x11);
    c.Jump(0x12, 4);
    c.PushVar(0, 2).PushString("text\n").Op(0x11);
    c.PushVar(0, 3).PushVar(0, 4).PushInt(7).Op(0x30).Op(0x11);
    c.PushVar(0, 0).PushInt(1).PushInt(10).PushInt(0).Op(0x1D).Jump(0x1F, 0);
    c.PushVar(0, v).Op(0x31).Op(0x20).Op(0x0F);
  }
  c.Op(0x00);
  return c.bytes();
}

void Translate(benchmark::State& state) {
  static const TAsmInstrTable table = FullTable();
  static const tessera::MessageTable messages = [] {
    tessera::MessageTable m;
    m.LoadBuiltins();
    return m;
  }();
  const std::vector<uint8_t> file = tessera::testing::ScriptFile(
      "BENCH", {"VARS"}, Bytecode(static_cast<size_t>(state.range(0)) * 1024));
  tessera::TNodeTree tree;
  tessera::testing::ClassSpec spec{.ClassName = "VARS"};
  for (const char* n : {"X", "Y", "NAME", "LIST", "COUNT"}) spec.Vars.push_back({.Name = n});
  const auto cls = tessera::TMHWClass::Create(
      tessera::testing::AddResourceNode(tree, "VARS.CLA", tessera::testing::ClassFile(spec)));
  if (!cls) std::abort();
  tessera::BytecodeInput input{.Data = file,
                               .CodeStart = 19 + 18,
                               .ClassNames = {"VARS"},
                               .Classes = {cls.get()},
                               .AsmInstr = &table,
                               .Messages = &messages,
                               .MethodUsage = [](uint32_t) { return std::string(); }};
  size_t lines = 0;
  for (auto _ : state) {
    const tessera::BytecodeText text = tessera::TranslateBytecode(input);
    if (text.Lines.size() < 10 || !text.Problems.empty()) std::abort();
    lines = text.Lines.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  state.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK(Translate)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
