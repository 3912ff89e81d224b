#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prompt.h"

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

// Every opcode as a call "func" + four hexadecimal digits, of kind "function", 2 bytes long.
void SetDefaultAsmInstr(TAsmInstrTable& table);

// Applies the lines of an opcode file to the table. A section line "[hhhh]" (four capital
// hexadecimal digits) selects the opcode that the key lines after it fill; key lines before the
// first section fill opcode 0. A section naming no opcode is skipped with its key lines and
// reported once; a number that does not convert stops the reading with an error box.
void ParseAsmInstr(std::string_view text, std::string_view fileLabel, TAsmInstrTable& table,
                   Prompt& prompt);

// Defaults, then the file; a file that cannot be read is reported and leaves the defaults.
void LoadAsmInstr(const std::string& path, TAsmInstrTable& table, Prompt& prompt);

// Key "type" of the sections "00" to "20"; "???" where the file, section or key is missing.
void LoadVariableTypes(const std::string& path, TVariableTypeTable& table);

}  // namespace tessera
