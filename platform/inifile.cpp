/*
 * Keeps an INI text as a list of lines with an index beside it, so that one value can be changed
 * while the other lines keep their text and order. Parse fills both: lines_ holds each line with
 * its own ending, and sections_ maps folded section and key names to positions in lines_. Reads go
 * through the index to a line and cut the value out of it; writes replace or insert lines and must
 * keep the stored positions right. Changes stay in memory until UpdateFile puts the joined lines
 * on disk.
 */
#include "platform/inifile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/textlines.h"

namespace tessera {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same characters, even when nothing is left of it; MakeLine depends
// on this when it subtracts data pointers to get an offset.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool EnclosedInQuotes(std::string_view s) {
  return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// An optional sign is taken first, then a hex prefix, and every character left must be a digit.
// Without moreHexPrefixes, 0X1F is read as decimal and fails at the X; a sign or prefix with
// nothing behind it gives nullopt.
std::optional<int32_t> ParseInt32(std::string_view text, bool moreHexPrefixes) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && text.front() == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' &&
             (text[1] == 'x' || (moreHexPrefixes && text[1] == 'X'))) {
    hex = true;
    text.remove_prefix(2);
  } else if (moreHexPrefixes && !text.empty() && (text.front() == 'x' || text.front() == 'X')) {
    hex = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  // Hex digits may fill all 32 bits, decimal ones only the signed range for their sign. As the
  // limit is tested after each digit, the 64-bit magnitude cannot overflow, however long the text
  // is.
  const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  for (char c : text) {
    const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (magnitude > limit) return std::nullopt;
  }
  const auto bits = static_cast<uint32_t>(magnitude);
  // The negation is done unsigned, where wrapping is defined: -2147483648 has the magnitude
  // 0x80000000, and 0 minus that gives the same bits, the smallest int32_t. $FFFFFFFF becomes -1.
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::vector<uint8_t> bytes;
  const ReadStatus status = ReadFileLimited(fileName_, kMaxFileSize, bytes);
  if (status == ReadStatus::Ok) {
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return;
  }
  // A file that stands there but cannot be read must not be replaced by the few keys written.
  struct stat st {};
  readFailed_ = ::stat(fileName_.c_str(), &st) == 0;
}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile ini;
  ini.Parse(text);
  return ini;
}

TIniFile::Line TIniFile::MakeLine(std::string text, std::string ending) {
  Line line;
  line.Text = std::move(text);
  line.Ending = std::move(ending);
  const std::string_view all = line.Text;
  // Names are stored as offsets into Text, not as views: a short string may keep its characters
  // inside the object, and a view would dangle once the line is moved.
  auto setName = [&](std::string_view name) {
    name = Trim(name);
    line.NameStart = static_cast<size_t>(name.data() - all.data());
    line.NameLength = name.size();
  };
  const std::string_view t = Trim(all);
  if (!t.empty() && t.front() == '[') {
    const std::string_view name = t.substr(1);
    line.Kind = Line::Kind::Section;
    setName(name.substr(0, name.find(']')));
  } else if (const size_t eq = all.find('='); eq != std::string::npos) {
    line.Kind = Line::Kind::Key;
    setName(all.substr(0, eq));
    line.ValueStart = eq + 1;
  }
  return line;
}

// Index and lookups both pass their names through here, so " Main " and "MAIN" meet as "main"; a
// name stored unfolded could be missed by a later search.
std::string TIniFile::FoldName(std::string_view name) {
  std::string folded(Trim(name));
  for (char& c : folded) c = Cp1252Lower(c);
  return folded;
}

void TIniFile::Parse(std::string_view text) {
  SectionIndex* current = nullptr;  // null before the first header and below a repeated one
  const std::vector<TextLine> split = SplitLines(text);
  lines_.reserve(split.size());
  for (const TextLine& l : split) {
    Line line = MakeLine(std::string(l.Text), std::string(l.Ending));
    const size_t at = lines_.size();
    if (line.Kind == Line::Kind::Section) {
      // The first section of a name wins: a repeated header gets no index entry, and the keys
      // below it are kept as lines but not found by reads. Within a section, try_emplace likewise
      // keeps the first of two equal keys.
      auto [it, added] = sections_.try_emplace(FoldName(line.Name()));
      current = added ? &it->second : nullptr;
      if (added) it->second.Header = at;
    } else if (line.Kind == Line::Kind::Key && current != nullptr) {
      current->Keys.try_emplace(FoldName(line.Name()), at);
    }
    lines_.push_back(std::move(line));
  }
}

const TIniFile::SectionIndex* TIniFile::FindSection(std::string_view section) const {
  const auto it = sections_.find(FoldName(section));
  return it == sections_.end() ? nullptr : &it->second;
}

size_t TIniFile::FindKey(const SectionIndex& section, std::string_view key) {
  const auto it = section.Keys.find(FoldName(key));
  return it == section.Keys.end() ? std::string::npos : it->second;
}

const TIniFile::Line* TIniFile::FindValue(std::string_view section, std::string_view key) const {
  const SectionIndex* found = FindSection(section);
  if (found == nullptr) return nullptr;
  const size_t at = FindKey(*found, key);
  return at == std::string::npos ? nullptr : &lines_[at];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const Line* line = FindValue(section, key);
  if (line == nullptr) return std::string(defaultValue);
  std::string_view value = Trim(std::string_view(line->Text).substr(line->ValueStart));
  if (EnclosedInQuotes(value)) value = value.substr(1, value.size() - 2);
  return std::string(value.substr(0, kMaxValueLength));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t defaultValue) const {
  if (FindValue(section, key) == nullptr) return defaultValue;
  // A value that is present but is no number, such as 12a or an empty one, also gives the default.
  return ParseInt32(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string TIniFile::NewLineEnding(size_t at) const {
  // The line end most lines of the file have, CR LF in a tie or an empty file.
  size_t crlf = 0, lf = 0, cr = 0;
  for (const Line& l : lines_) {
    if (l.Ending == "\r\n")
      ++crlf;
    else if (l.Ending == "\n")
      ++lf;
    else if (l.Ending == "\r")
      ++cr;
  }
  if (cr > crlf && cr > lf) {
    // A lone CR before a blank line that ends in a lone LF would read as one CR LF and swallow
    // that blank line.
    const bool blankLfFollows =
        at < lines_.size() && lines_[at].Text.empty() && lines_[at].Ending == "\n";
    return blankLfFollows ? "\r\n" : "\r";
  }
  return lf > crlf ? "\n" : "\r\n";
}

void TIniFile::InsertLine(size_t at, Line line) {
  // Stored positions at or after the insertion point move on by one: inserting at 3 turns 3 into 4
  // and leaves 2 alone. Without this, later lookups would land on the wrong lines.
  for (auto& [name, section] : sections_) {
    if (section.Header >= at) ++section.Header;
    for (auto& [key, index] : section.Keys) {
      if (index >= at) ++index;
    }
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Names that a later read would not find again are refused rather than written.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == '[') {
    return false;
  }
  // ReadString trims blanks and strips one pair of quotes, so values that would suffer from this
  // get an extra pair for it to take off: "a" is stored as ""a"" and comes back as "a".
  const bool quote = !value.empty() &&
                     (IsBlank(value.front()) || IsBlank(value.back()) || EnclosedInQuotes(value));
  std::string text(key);
  text += '=';
  if (quote) text += '"';
  text += value;
  if (quote) text += '"';

  const std::string sectionName = FoldName(section);
  auto found = sections_.find(sectionName);
  if (found == sections_.end()) {
    const std::string ending = NewLineEnding(lines_.size());
    if (!lines_.empty() && lines_.back().Ending.empty()) lines_.back().Ending = ending;
    SectionIndex& added = sections_[sectionName];
    added.Header = lines_.size();
    // Both positions are worked out before the two lines are appended: with 5 lines present, the
    // header goes to 5 and the key to 6.
    added.Keys.emplace(FoldName(key), lines_.size() + 1);
    lines_.push_back(MakeLine("[" + std::string(section) + "]", ending));
    lines_.push_back(MakeLine(std::move(text), ending));
    return true;
  }
  SectionIndex& index = found->second;
  if (const size_t at = FindKey(index, key); at != std::string::npos) {
    lines_[at] = MakeLine(std::move(text), lines_[at].Ending);
    return true;
  }
  // After the section's last line that is not blank, so that blank lines before the next
  // section stay where they are.
  size_t last = index.Header;
  for (size_t i = index.Header + 1; i < lines_.size() && lines_[i].Kind != Line::Kind::Section;
       ++i) {
    if (!Trim(lines_[i].Text).empty()) last = i;
  }
  const std::string ending = NewLineEnding(last + 1);
  if (lines_[last].Ending.empty()) lines_[last].Ending = ending;
  InsertLine(last + 1, MakeLine(std::move(text), ending));
  // The key is entered only after InsertLine has shifted the index; entered earlier, its position
  // last + 1 would itself be moved on to last + 2.
  index.Keys.emplace(FoldName(key), last + 1);
  return true;
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::Text() const {
  std::string text;
  for (const Line& l : lines_) {
    text += l.Text;
    text += l.Ending;
  }
  return text;
}

// A file that does not exist passes the read-only test, so this can also create it from the lines
// in memory.
bool TIniFile::UpdateFile() const {
  if (fileName_.empty() || readFailed_) return false;
  // A read-only file stays as it is, also for a user whom the system would let write.
  if (IsReadOnlyTarget(fileName_)) return false;
  const std::string text = Text();
  return WriteFileReplacing(fileName_, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace tessera
