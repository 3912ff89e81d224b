#pragma once

// Turns a script's bytecode into C-like text: one line per statement, blocks in braces, two blanks
// of indentation per level, expressions rebuilt from the operand stack of the receiver's script
// machine, and jumps turned back into if, else, for, while and do ... while blocks. What each
// opcode is (its length, its kind, its operand, its stack effects and the text it prints) comes
// from the opcode table; a few opcodes have fixed roles here.
//
// Whatever the bytecode and the table hold, every instruction moves on at least one 16-bit word
// and the translation ends; where it cannot follow, the text says so in a comment line and the
// problem is listed once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "firmware/messagetable.h"
#include "resources/class.h"
#include "resources/scripttables.h"

namespace tessera {

// The problem listed for an opcode that the table does not name: this text, a blank and the
// opcode in four hexadecimal digits.
inline constexpr int kMsgUnknownFunction = 341;  // "Función desconocida :"

struct BytecodeInput {
  // The whole unpacked script file; bytes past its end read as 0.
  std::span<const uint8_t> Data;
  // Where the bytecode starts: 19 + 18 x the number of classes.
  size_t CodeStart = 0;
  // The classes of the header, by position: their header names and the loaded classes.
  std::vector<std::string> ClassNames;
  std::vector<const TMHWClass*> Classes;
  const TAsmInstrTable* AsmInstr = nullptr;
  const MessageTable* Messages = nullptr;
  // The users of a method number, appended where an instruction calls a method.
  std::function<std::string(uint32_t)> MethodUsage;
};

struct BytecodeText {
  // The statements, the last line closing the script (it replaces the line of the last
  // instruction decoded).
  std::vector<std::string> Lines;
  // What could not be followed, once per kind and opcode, in order.
  std::vector<std::string> Problems;
  int32_t LastOp = 0;
  int32_t BeforeLastOp = 0;
};

BytecodeText TranslateBytecode(const BytecodeInput& input);

}  // namespace tessera
