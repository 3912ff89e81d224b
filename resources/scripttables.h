#pragma once

// The two description tables of the receiver's script machine: its opcodes and the types of the
// variables that classes declare. The tables are read from files beside the program (the shell
// does that); the class resource and the script translator only look entries up.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessera {

// The receiver's script machine knows 833 opcodes (0x000 to 0x340) and 33 variable types (0x00 to
// 0x20). What they are called and how the script translator prints them comes from two files
// beside the program, "asm_inst.ini" and "Var.ini".
inline constexpr int kAsmInstrCount = 833;
inline constexpr int kVariableTypeCount = 33;

struct TAsmInstr {
  std::string Name;               // the name printed when the instruction shows as a call
  int32_t OpLen = 2;              // bytes up to the operand, the 2-byte opcode included
  std::string Kind = "function";  // "primary", "secondary", "jump", "loop" or "function"
  std::string Par;                // operand kind of a primary instruction: "char", "int" or "var"
  int32_t ParLen = 0;             // operand bytes
  int32_t Pop = 0;                // entries taken from the expression stack
  int32_t Push = 0;               // above zero: the instruction leaves its text on the stack
  int32_t Peek = 0;     // above zero: the instruction uses the top of the stack without taking it
  int32_t ModPush = 0;  // how many of the entries taken also go onto the loop stack
  std::string Mnem;     // operator, keyword or pattern printed for the instruction
  int32_t Shift = 0;    // below zero: one level closed before the line; above: one opened after it
  uint8_t Undefined = 1;  // 1 while no section of the file has named the opcode
};

struct TVariableTypes {
  std::string Name;
};

using TAsmInstrTable = std::array<TAsmInstr, kAsmInstrCount>;
using TVariableTypeTable = std::array<TVariableTypes, kVariableTypeCount>;

// The entry of an opcode that no file names: a call "func" + four hexadecimal digits, of kind
// "function", 2 bytes long. Opcodes past the table get the same.
TAsmInstr DefaultAsmInstr(uint32_t op);

// Every opcode as DefaultAsmInstr gives it.
void SetDefaultAsmInstr(TAsmInstrTable& table);

// The name of a variable type; "???", as for a type that the file does not name, for a number
// past the table.
std::string_view VariableTypeName(const TVariableTypeTable& table, int type);

}  // namespace tessera
