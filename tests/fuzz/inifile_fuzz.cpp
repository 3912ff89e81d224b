// Any bytes read as an INI file or as an opcode table: reads never fail, a value written reads
// back as written (when it can stand on a line), and the opcode parser writes only inside its
// table.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cp1252.h"
#include "platform/inifile.h"
#include "platform/prompt.h"
#include "shell/asmtables.h"

namespace {

// Names compare without their blanks and without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  return tessera::Cp1252EqualNoCase(trim(a), trim(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  const std::string text(reinterpret_cast<const char*>(data), size);

  TIniFile ini = TIniFile::FromText(text);
  // Section and key names and a value taken from the input itself.
  const size_t cut = size / 3;
  const std::string section = text.substr(0, std::min<size_t>(cut, 8));
  const std::string key = text.substr(cut, std::min<size_t>(cut, 8));
  const std::string value = text.substr(2 * cut, TIniFile::kMaxValueLength);
  ini.ReadString(section, key, "");
  ini.ReadInteger(section, key, 0);
  ini.ReadBool("Tessera", "LanguageUsed", true);
  const std::string before = ini.ReadString("Other", "Untouched", "<none>");
  if (ini.WriteString(section, key, value)) {
    const TIniFile again = TIniFile::FromText(ini.Text());
    if (again.ReadString(section, key, "<none>") != value) std::abort();
    if (!(SameName(section, "Other") && SameName(key, "Untouched")) &&
        again.ReadString("Other", "Untouched", "<none>") != before)
      std::abort();
  }

  auto table = std::make_unique<TAsmInstrTable>();
  SetDefaultAsmInstr(*table);
  ScriptedPrompt prompt;
  ParseAsmInstr(text, "asm_inst.ini", *table, prompt);
  if (prompt.Messages.size() > 2) std::abort();
  return 0;
}
