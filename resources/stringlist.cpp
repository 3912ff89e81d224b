#include "resources/stringlist.h"

#include <utility>

#include "platform/bytes.h"
#include "platform/textlines.h"
#include "resources/resourcebytes.h"

namespace tessera {

namespace {

// The form of a file: the first offset T tells the count. With two strings or more, the long form
// is taken when the first string, read with a 2-byte length, ends no later than the second one
// begins. With one string (or none) the short form is taken when the file ends exactly where the
// first string ends with a 1-byte length. Bytes past the end count as 0 here; the parse that
// follows reads strictly inside the file.
bool HasLongLengths(const ByteView bytes) {
  const uint32_t t = bytes.BE(0, 2);
  if (t > 2) return bytes.BE(2, 2) >= t + bytes.BE(t, 2) + 2;
  return bytes.size() != t + 1 + bytes.At(2);
}

std::string NumberedField(std::string_view what, size_t i) {
  return std::string(what) + " " + std::to_string(i);
}

}  // namespace

TMHWStringsList::TMHWStringsList(TTreeNode* node, std::vector<std::string> strings,
                                 bool longLengths)
    : TMHWResource(node), Strings(std::move(strings)), longLengths_(longLengths) {}

std::unique_ptr<TMHWStringsList> TMHWStringsList::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  std::vector<std::string> strings;
  bool longLengths = false;
  if (status) {
    ResourceReader reader(raw);
    const size_t count = reader.U16() / 2;
    longLengths = HasLongLengths(ByteView(raw.data(), raw.size()));
    // Each string needs its offset and at least its length byte: a count beyond that is no list.
    if (reader.Failed() || count * 3 > raw.size()) {
      status = ResourceStatus::Refused(kMalformedResourceMessage);
    }
    for (size_t i = 0; status && i < count; ++i) {
      ResourceReader offsets(raw, 2 * i);
      ResourceReader chars(raw, offsets.U16());
      strings.push_back(longLengths ? chars.LongString() : chars.ShortString());
      if (chars.Failed()) status = ResourceStatus::Refused(kMalformedResourceMessage);
    }
  }
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  return std::unique_ptr<TMHWStringsList>(
      new TMHWStringsList(node, std::move(strings), longLengths));
}

ResourceStatus TMHWStringsList::SaveToNode() {
  if (Strings.empty()) return ResourceStatus::Refused(kEmptyStringListMessage);
  const size_t lengthBytes = longLengths_ ? 2 : 1;
  size_t total = 2 * Strings.size();
  for (const std::string& s : Strings) total += lengthBytes + s.size();

  ResourceWriter out(total);
  size_t offset = 2 * Strings.size();
  for (size_t i = 0; i < Strings.size(); ++i) {
    out.U16(offset, NumberedField("la posici\xF3n de la cadena", i));
    offset += lengthBytes + Strings[i].size();
  }
  for (size_t i = 0; i < Strings.size() && !out.Failed(); ++i) {
    const std::string field = NumberedField("la cadena", i);
    if (longLengths_) {
      out.LongString(Strings[i], field);
    } else {
      out.ShortString(Strings[i], field);
    }
  }
  if (out.Failed()) return ResourceStatus::FieldTooLarge(out.FailedField());
  return StoreInOwnNode(out.Data());
}

bool TMHWStringsList::InsertString(int32_t AfterIndex) {
  if (AfterIndex < -1 || AfterIndex >= static_cast<int64_t>(Strings.size())) return false;
  Strings.insert(Strings.begin() + (AfterIndex + 1), std::string());
  return true;
}

bool TMHWStringsList::DeleteString(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int64_t>(Strings.size())) return false;
  Strings.erase(Strings.begin() + Index);
  return true;
}

void ShowInStrings(std::string_view S, std::vector<std::string>& Lines) {
  std::string shown;
  shown.reserve(S.size() + S.size() / 8);
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\n' && i + 1 < S.size()) shown.push_back('\r');
    shown.push_back(S[i]);
  }
  Lines.clear();
  for (const TextLine& line : SplitLines(shown)) Lines.emplace_back(line.Text);
}

}  // namespace tessera
