#pragma once

#include <string>
#include <string_view>

#include "platform/prompt.h"
#include "resources/scripttables.h"

namespace tessera {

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
