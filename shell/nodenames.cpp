/*
 * Converts names between the tree, the label editor and the disk. Lengths are counted in code-page
 * bytes, one per character, so a name from disk is converted before RecortaNombre cuts it. On the
 * way out the finished UTF-8 name is checked last, with any "~" already in place.
 */
#include "shell/nodenames.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/cp1252.h"

namespace tessera {

namespace {

constexpr size_t kBaseLength = 8;
// The dot and three characters.
constexpr size_t kExtensionLength = 4;

bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
         c == '.' || c == '_';
}

// Control characters of the code page: C0, DEL, and the undefined positions that stand for C1
// controls.
bool IsControlByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

std::string RecortaNombre(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::string(name.substr(0, kBaseLength));
  const std::string_view base = name.substr(0, std::min(dot, kBaseLength));
  return std::string(base) + std::string(name.substr(dot, kExtensionLength));
}

// Valid judges the text as typed, so a bad character makes it false even if the cut removes it.
// "verylongname.text" has its dot at 12 and becomes "verylong.tex" with the dot at 8; "name."
// becomes "name".
EditedName CutEditedName(std::string_view typed) {
  EditedName out;
  out.Valid = std::all_of(typed.begin(), typed.end(), IsNameChar);
  std::string s(typed);
  size_t dot = s.find('.');
  if (dot != std::string::npos && dot > kBaseLength) {
    s = s.substr(0, kBaseLength) + s.substr(dot, kExtensionLength);
    dot = kBaseLength;
  }
  if (dot != std::string::npos && s.size() - dot > kExtensionLength - 1) {
    s = s.substr(0, dot) + s.substr(dot, kExtensionLength);
  }
  if (dot != std::string::npos && dot + 1 == s.size()) s.erase(dot, 1);
  if (s.empty() || s.front() == '.') out.Valid = false;
  if (s.find('.') == std::string::npos && s.size() > kBaseLength) s.resize(kBaseLength);
  out.Name = std::move(s);
  return out;
}

bool IsDeviceName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string head = AsciiUpper(name.substr(0, 3));
  // What follows the digit does not matter: "com1.txt" and "COM10" match too.
  return (head == "COM" || head == "LPT") && name[3] >= '0' && name[3] <= '9';
}

bool IsSafeDiskName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
  });
}

std::optional<std::string> DiskNameOfNode(std::string_view text, bool isFile) {
  // Must look at the code-page bytes, because IsSafeDiskName sees only the converted text and does
  // not test for 0x81 and its like.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return IsControlByte(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  std::string name = Cp1252ToUtf8(text);
  if (isFile && IsDeviceName(text)) name.insert(0, 1, '~');
  if (!IsSafeDiskName(name)) return std::nullopt;
  return name;
}

std::string NodeNameOfDiskName(std::string_view diskName, bool lowerCase) {
  std::string name = Utf8ToCp1252Lossy(diskName);
  if (lowerCase) name = AsciiLower(name);
  name = RecortaNombre(name);
  if (!name.empty() && name.front() == '~') name.erase(0, 1);
  return name;
}

}  // namespace tessera
