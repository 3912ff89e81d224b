#pragma once

// What the script translator's fuzz target and its seeds share: a small opcode table with an
// entry of every kind and every opcode of a fixed role, and the way the first bytes of an input
// change a few of its entries, so that the fuzzer tries damaged tables as well.
//
// An input is a count byte k (0 to 3 are used), k entry changes of 8 bytes each, and then the
// unpacked script file:
//   opcode (2 bytes, modulo 833), kind (1 of 6), operand kind (1 of 4), OpLen, ParLen and Pop
//   (signed bytes), and one byte: Push bit 0, Peek bit 1, Shift bits 2-3 (0, 1, -1), ModPush
//   bits 4-7.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/prompt.h"
#include "resources/scripttables.h"
#include "shell/asmtables.h"

namespace tessera::testing {

inline constexpr std::string_view kFuzzOpcodeTable =
    "[0000]\ntype=secondary\nmnem=end\n"
    "[0001]\ntype=primary\npar=int\nparlen=2\npush=1\n"
    "[0002]\ntype=primary\npar=int\nparlen=8\npush=1\n"
    "[0003]\ntype=function\npar=int\nparlen=2\npop=1\nmnem=method(#)\n"
    "[0005]\ntype=primary\npar=char\nparlen=2\npush=1\n"
    "[0007]\ntype=primary\npar=var\nparlen=4\npush=1\n"
    "[000A]\ntype=secondary\npop=2\npush=1\nmnem=(# < #)\n"
    "[000C]\ntype=primary\npar=var\nparlen=4\nmnem=++\n"
    "[000D]\ntype=secondary\npop=2\npush=1\nmnem=max(#, #)\n"
    "[000F]\ntype=secondary\nshift=-1\nmnem=next\n"
    "[0010]\nname=print\ntype=function\n"
    "[0011]\ntype=secondary\npop=2\nmnem=# = #\n"
    "[0012]\ntype=jump\nparlen=2\nmnem=goto\n"
    "[0013]\ntype=jump\nparlen=2\npop=1\nshift=1\nmnem=ifnot # goto\n"
    "[0016]\ntype=secondary\nmnem=keep\n"
    "[001D]\ntype=secondary\npop=4\nmodpush=4\nmnem=for\n"
    "[001F]\ntype=loop\nparlen=2\nshift=1\nmnem=loop $\n"
    "[0021]\ntype=secondary\npop=1\nmodpush=1\nshift=-1\nmnem=until\n"
    "[0022]\ntype=secondary\npop=1\nmodpush=1\nshift=-1\nmnem=wend\n"
    "[002B]\ntype=primary\npar=var\nparlen=4\npush=1\nmnem=&\n"
    "[0038]\ntype=secondary\npop=1\npush=1\nmnem=-#\n"
    "[006C]\ntype=secondary\nmnem=fix\n"
    "[0070]\ntype=secondary\npeek=1\nmnem=show \n";

inline constexpr size_t kFuzzEntryChange = 8;

// The table with the changes of the input applied; returns the rest of the input.
inline std::span<const uint8_t> FuzzTable(std::span<const uint8_t> input, TAsmInstrTable& table) {
  SetDefaultAsmInstr(table);
  ScriptedPrompt prompt;
  ParseAsmInstr(kFuzzOpcodeTable, "fuzz", table, prompt);
  if (input.empty()) return input;
  const size_t changes = input[0] & 3;
  input = input.subspan(1);
  static constexpr const char* kKinds[] = {"primary", "secondary", "jump",
                                           "loop",    "function",  "other"};
  static constexpr const char* kPars[] = {"char", "int", "var", ""};
  for (size_t i = 0; i < changes && input.size() >= kFuzzEntryChange; ++i) {
    const uint8_t* c = input.data();
    TAsmInstr& e = table[(c[0] << 8 | c[1]) % kAsmInstrCount];
    e.Kind = kKinds[c[2] % 6];
    e.Par = kPars[c[3] % 4];
    e.OpLen = static_cast<int8_t>(c[4]);
    e.ParLen = static_cast<int8_t>(c[5]);
    e.Pop = static_cast<int8_t>(c[6]);
    e.Push = c[7] & 1;
    e.Peek = (c[7] >> 1) & 1;
    e.Shift = ((c[7] >> 2) & 3) == 1 ? 1 : ((c[7] >> 2) & 3) == 2 ? -1 : 0;
    e.ModPush = c[7] >> 4;
    e.Undefined = 0;
    input = input.subspan(kFuzzEntryChange);
  }
  return input;
}

}  // namespace tessera::testing
