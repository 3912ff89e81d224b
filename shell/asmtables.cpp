/*
 * Fills the script machine's opcode table and its variable type names from two text files. For
 * opcodes, the defaults are set first and the file is laid over them: a section line selects an
 * entry, and the key lines after it set that entry's fields until the next section. What the file
 * leaves out therefore keeps its default. Problems with the opcode file are shown through the
 * prompt, while a variable type without a name just gets a placeholder.
 */
#include "shell/asmtables.h"

#include <cstdio>
#include <vector>

#include "platform/bytes.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/textlines.h"

namespace tessera {

namespace {

// The digit count is a minimum width filled with zeros: Hex(10, 4) gives "000A".
std::string Hex(int value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

enum class Field { Name, Kind, Par, Mnem, ParLen, Pop, Peek, Push, ModPush, Shift, OpLen };

// The keywords in the order they are tried, each compared over its own length only, so that any
// line beginning with one sets its field ("TypeOfOp=" sets the kind; "parlen" is not "par=").
struct Keyword {
  std::string_view Word;
  Field Target;
};
constexpr Keyword kKeywords[] = {
    {"name", Field::Name},   {"type", Field::Kind},     {"par=", Field::Par},
    {"mnem", Field::Mnem},   {"parlen", Field::ParLen}, {"pop", Field::Pop},
    {"peek", Field::Peek},   {"push", Field::Push},     {"modpush", Field::ModPush},
    {"shift", Field::Shift}, {"oplen", Field::OpLen},
};

// Only the line is lowered before comparing, so the words in kKeywords must be lower case.
const Keyword* MatchKeyword(std::string_view line) {
  for (const Keyword& k : kKeywords) {
    if (line.size() >= k.Word.size() && AsciiLower(line.substr(0, k.Word.size())) == k.Word)
      return &k;
  }
  return nullptr;
}

// Leading blanks are allowed before a number, nothing after it.
std::optional<int32_t> ConvertInteger(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  return ParseInt32(value, true);
}

// A null result tells the caller that the field holds an integer and belongs to IntegerField.
std::string* TextField(TAsmInstr& e, Field f) {
  switch (f) {
    case Field::Name:
      return &e.Name;
    case Field::Kind:
      return &e.Kind;
    case Field::Par:
      return &e.Par;
    case Field::Mnem:
      return &e.Mnem;
    default:
      return nullptr;
  }
}

// Any field without its own case lands on OpLen, so call this only after TextField has returned
// null.
int32_t& IntegerField(TAsmInstr& e, Field f) {
  switch (f) {
    case Field::ParLen:
      return e.ParLen;
    case Field::Pop:
      return e.Pop;
    case Field::Peek:
      return e.Peek;
    case Field::Push:
      return e.Push;
    case Field::ModPush:
      return e.ModPush;
    case Field::Shift:
      return e.Shift;
    default:
      return e.OpLen;
  }
}

}  // namespace

// Key lines before the first section go to opcode 0000. Parsing stops at the first bad integer,
// and what was set up to then stays in the table. Skipped sections are counted and reported in one
// message, ahead of that error.
void ParseAsmInstr(std::string_view text, std::string_view fileLabel, TAsmInstrTable& table,
                   Prompt& prompt) {
  // The entry that key lines fill; none after a section that names no opcode.
  TAsmInstr* entry = &table[0];
  int skipped = 0;
  size_t firstSkippedLine = 0;
  std::string firstSkippedHeader;
  std::string error;

  const std::vector<TextLine> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size() && error.empty(); ++i) {
    const std::string_view line = lines[i].Text;
    if (line.empty() || line.front() == ';') continue;
    // A section line is exactly six characters, such as "[00A3]", with nothing after the bracket.
    if (line.size() == 6 && line.front() == '[' && line[5] == ']') {
      const int64_t op = HexStrToInt64(line.substr(1, 4));
      if (op >= 0 && op < kAsmInstrCount) {
        entry = &table[static_cast<size_t>(op)];
        // Naming the opcode is enough to define it, even if no key line follows.
        entry->Undefined = 0;
      } else {
        entry = nullptr;
        if (skipped++ == 0) {
          firstSkippedLine = i + 1;
          firstSkippedHeader = line;
        }
      }
      continue;
    }
    const Keyword* keyword = MatchKeyword(line);
    // With no entry selected the value is not even converted, so a bad number in a skipped section
    // raises no error.
    if (keyword == nullptr || entry == nullptr) continue;
    const size_t eq = line.find('=');
    // Without an equals sign the whole line is the value: a bare "pop" fails as an integer, while
    // a bare "mnem" stores its own text.
    const std::string_view value = eq == std::string_view::npos ? line : line.substr(eq + 1);
    if (std::string* textField = TextField(*entry, keyword->Target)) {
      *textField = value;
    } else if (const std::optional<int32_t> n = ConvertInteger(value)) {
      IntegerField(*entry, keyword->Target) = *n;
    } else {
      error = "'" + std::string(value) + "' is not a valid integer value";
    }
  }

  if (skipped > 0) {
    ShowError(prompt, "\"" + std::string(fileLabel) + "\": " + std::to_string(skipped) +
                          " section(s) name no opcode from 0000 to " + Hex(kAsmInstrCount - 1, 4) +
                          " and were skipped with their lines, the first at line " +
                          std::to_string(firstSkippedLine) + ": " + firstSkippedHeader);
  }
  if (!error.empty()) ShowError(prompt, error);
}

void LoadAsmInstr(const std::string& path, TAsmInstrTable& table, Prompt& prompt) {
  // Done before reading, so a file that cannot be opened or is too large leaves the defaults in
  // place.
  SetDefaultAsmInstr(table);
  std::vector<uint8_t> bytes;
  const ReadStatus status = ReadFileLimited(path, TIniFile::kMaxFileSize, bytes);
  const std::string label = Utf8ToCp1252Lossy(path);
  if (status == ReadStatus::CannotOpen) {
    ShowError(prompt, "Cannot open file \"" + label + "\".");
    return;
  }
  if (status == ReadStatus::TooLarge) {
    ShowError(prompt, "The file \"" + label + "\" is too large.");
    return;
  }
  ParseAsmInstr(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), label,
                table, prompt);
}

void LoadVariableTypes(const std::string& path, TVariableTypeTable& table) {
  const TIniFile ini(path);
  for (int t = 0; t < kVariableTypeCount; ++t) {
    // The section name is the type number in two hexadecimal digits, so type 1 is looked up under
    // "01".
    table[static_cast<size_t>(t)].Name = ini.ReadString(Hex(t, 2), "type", "???");
  }
}

}  // namespace tessera
