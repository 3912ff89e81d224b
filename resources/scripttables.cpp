/*
 * Supplies fallback opcode entries and variable type names, answering a type number outside the
 * table with a fixed text.
 */
#include "resources/scripttables.h"

#include <cstdio>

namespace tessera {

TAsmInstr DefaultAsmInstr(uint32_t op) {
  TAsmInstr e;
  char name[16];
  // Opcode 26 becomes "func001A"; the other fields keep the defaults of TAsmInstr, Undefined = 1
  // included.
  std::snprintf(name, sizeof name, "func%04X", op);
  e.Name = name;
  return e;
}

void SetDefaultAsmInstr(TAsmInstrTable& table) {
  for (int op = 0; op < kAsmInstrCount; ++op) {
    table[static_cast<size_t>(op)] = DefaultAsmInstr(static_cast<uint32_t>(op));
  }
}

std::string_view VariableTypeName(const TVariableTypeTable& table, int type) {
  if (type < 0 || type >= kVariableTypeCount) return "???";
  return table[static_cast<size_t>(type)].Name;
}

}  // namespace tessera
