#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessera {

// A signed 32-bit number written as an optional sign and decimal digits, or hexadecimal digits
// after "$" or "0x" (with moreHexPrefixes also after "0X", "x" or "X"). Hexadecimal spans 32 bits,
// so "$FFFFFFFF" is -1. Nothing may stand before or after; empty when the text is no such number.
std::optional<int32_t> ParseInt32(std::string_view text, bool moreHexPrefixes = false);

// An INI file of Windows-1252 text: "[section]" lines and "key=value" lines. The whole file is
// read when the object is made and every read and write works on that copy; UpdateFile writes the
// copy back.
//
// Reading: section and key names compare without regard to case and without their surrounding
// blanks; the value is the text after the first "=", without its surrounding blanks and without one
// pair of enclosing quotes, cut to 2047 characters. A missing file, section or key (a line without
// "=" is no key) gives the caller's default; a key with an empty value gives an empty text. Of a
// section or key that occurs twice, the first counts.
//
// Writing replaces the line of the key only, or adds the key at the end of its section, or the
// section at the end of the file; every other byte of the file stays as it was. A new line ends
// as most lines of the file do (CR LF in a tie), except that a lone CR is never put before a blank
// line that ends in a lone LF, which would join the two into one line end.
class TIniFile {
 public:
  // Files above this size are not read (and then not written back either).
  static constexpr uint64_t kMaxFileSize = 16u << 20;
  static constexpr size_t kMaxValueLength = 2047;

  explicit TIniFile(std::string fileName);
  // A file that exists only in memory; UpdateFile fails for it.
  static TIniFile FromText(std::string_view text);

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A value that is not a number (ParseInt32) gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // An integer; non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Writes the value unchanged, except that it is enclosed in quotes when reading would otherwise
  // lose its leading or trailing blanks or a pair of enclosing quotes. False, and nothing written,
  // when a name or the value holds a line break, or a name is empty or cannot be read back.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

  // The file's bytes with the writes applied.
  std::string Text() const;

  // Replaces the file by the text through a temporary file, so that a failure leaves the old file
  // whole; a missing file is created. Fails, writing nothing, when the file existed but could not
  // be read, or is read-only.
  bool UpdateFile() const;

 private:
  struct Line {
    std::string Text;
    std::string Ending;  // "\r\n", "\n", "\r", or empty for a last line without one
    enum class Kind { Other, Section, Key } Kind = Kind::Other;
    // The section or key name, trimmed, as a part of Text.
    size_t NameStart = 0;
    size_t NameLength = 0;
    size_t ValueStart = 0;
    std::string_view Name() const { return std::string_view(Text).substr(NameStart, NameLength); }
  };

  // The first header of a section name and the keys of the lines below it, up to the next
  // header; names are stored lower-cased, and of a key that occurs twice the first line counts.
  struct SectionIndex {
    size_t Header = 0;
    std::unordered_map<std::string, size_t> Keys;
  };

  TIniFile() = default;
  void Parse(std::string_view text);
  static Line MakeLine(std::string text, std::string ending);
  static std::string FoldName(std::string_view name);
  const SectionIndex* FindSection(std::string_view section) const;
  // Index of the key's line in the section, or npos.
  static size_t FindKey(const SectionIndex& section, std::string_view key);
  const Line* FindValue(std::string_view section, std::string_view key) const;
  // Puts a line before line `at`, moving the index of every later line on by one.
  void InsertLine(size_t at, Line line);
  // Line end for a new line that goes before line `at` (lines_.size() for the end).
  std::string NewLineEnding(size_t at) const;

  std::string fileName_;
  bool readFailed_ = false;
  std::vector<Line> lines_;
  // Built once from the lines and kept up to date by the writes, so that a read costs a lookup
  // rather than a pass over the file.
  std::unordered_map<std::string, SectionIndex> sections_;
};

}  // namespace tessera
