#include "firmware/blockheaders.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tessera {

namespace {

constexpr uint32_t kFirstWindow = 15;  // the first word of a run begins within these bytes
constexpr uint32_t kNextFrom = 25;     // the next word of a run begins 25 to 59 bytes later
constexpr uint32_t kNextWindow = 35;
constexpr uint32_t kRunTail = 60;      // a last word closer than this to the end ends the payload
constexpr uint32_t kPayloadFrom = 24;  // the payload resumes this far after the last word
constexpr uint32_t kBeforeWord = 4;    // bytes before a run's first word that belong to it

bool WordAt(const std::vector<uint8_t>& file, uint64_t at) {
  return at + kBlockWordLength <= file.size() &&
         std::memcmp(file.data() + at, kBlockWord, kBlockWordLength) == 0;
}

// The first offset in [from, from + window) where the word begins (it may reach past the window,
// not past the file).
std::optional<uint64_t> FindWord(const std::vector<uint8_t>& file, uint64_t from, uint64_t window) {
  const uint64_t end = std::min<uint64_t>(from + window, file.size());
  for (uint64_t at = from; at < end; ++at) {
    if (WordAt(file, at)) return at;
  }
  return std::nullopt;
}

// The first offset at or after `from` where the word begins.
std::optional<uint64_t> FindWordAfter(const std::vector<uint8_t>& file, uint64_t from) {
  if (from >= file.size()) return std::nullopt;
  const auto* begin = file.data() + from;
  const auto* end = file.data() + file.size();
  const auto* hit = std::search(begin, end, kBlockWord, kBlockWord + kBlockWordLength);
  if (hit == end) return std::nullopt;
  return static_cast<uint64_t>(hit - file.data());
}

// Walks the payload chunks of a blocked file: `chunk(from, length)` for each.
template <typename Chunk>
void WalkChunks(const std::vector<uint8_t>& file, Chunk chunk) {
  const uint64_t size = file.size();
  uint64_t pos = FindBlockPayload(file, 0);
  // Each step resumes at least 19 bytes past the word it found, so the walk ends.
  while (pos < size) {
    const std::optional<uint64_t> word = FindWordAfter(file, pos);
    if (!word) break;
    const uint64_t runStart = *word >= kBeforeWord ? *word - kBeforeWord : 0;
    if (runStart > pos) chunk(pos, runStart - pos);
    pos = FindBlockPayload(file, static_cast<uint32_t>(*word - std::min<uint64_t>(*word, 5)));
  }
}

}  // namespace

bool IsBlockedFile(const std::vector<uint8_t>& file) {
  return FindWord(file, 0, kFirstWindow).has_value();
}

uint32_t FindBlockPayload(const std::vector<uint8_t>& file, uint32_t from) {
  const auto size = static_cast<uint64_t>(file.size());
  uint64_t p = 0;
  if (const std::optional<uint64_t> first = FindWord(file, from, kFirstWindow)) {
    p = *first;
  } else {
    if (from == 0) return static_cast<uint32_t>(size);
    p = from - 1;
  }
  uint64_t last = p;
  for (;;) {
    last = p;
    if (p + kRunTail > size) break;
    const std::optional<uint64_t> next = FindWord(file, p + kNextFrom, kNextWindow);
    if (!next) break;
    p = *next;
  }
  if (last + kRunTail > size) return static_cast<uint32_t>(size);
  return static_cast<uint32_t>(last + kPayloadFrom);
}

std::vector<uint8_t> UnblockedImage(const std::vector<uint8_t>& file, uint32_t* payload) {
  if (!IsBlockedFile(file)) {
    if (payload != nullptr) *payload = static_cast<uint32_t>(file.size());
    return file;
  }
  std::vector<uint8_t> image(file.size(), 0);
  uint64_t out = 0;
  WalkChunks(file, [&](uint64_t from, uint64_t length) {
    std::memcpy(image.data() + out, file.data() + from, length);
    out += length;
  });
  if (payload != nullptr) *payload = static_cast<uint32_t>(out);
  return image;
}

void ReblockImage(std::vector<uint8_t>& file, const std::vector<uint8_t>& image) {
  if (!IsBlockedFile(file)) {
    file.assign(image.begin(),
                image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), file.size())));
    return;
  }
  uint64_t in = 0;
  const std::vector<uint8_t> headers = file;
  WalkChunks(headers, [&](uint64_t from, uint64_t length) {
    const uint64_t n = in < image.size() ? std::min<uint64_t>(length, image.size() - in) : 0;
    if (n > 0) std::memcpy(file.data() + from, image.data() + in, n);
    in += length;
  });
}

}  // namespace tessera
