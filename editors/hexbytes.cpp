/*
 * Stores a byte sequence as a list of chunks with a parallel table of start offsets, and converts
 * between bytes and hexadecimal text. Reads and searches use Locate to turn a position into a
 * chunk and an offset inside it. Insert and Erase change the chunks first and then call Restart to
 * bring the offsets and the total size up to date; after a split or a removal, MergeAround joins
 * small neighbours. No chunk stays empty between calls.
 */
#include "editors/hexbytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/cp1252.h"

namespace tessera {
namespace {

// A chunk is filled to kChunk bytes when it is made and may grow to twice that before it is
// split; neighbours that shrink together below kChunk are merged again.
constexpr size_t kChunk = 32 * 1024;
// A merged chunk holds at most 32768 bytes and is split only above 65536, so small edits near one
// limit do not split and merge in turn.
constexpr size_t kChunkMax = 2 * kChunk;

std::array<uint8_t, 256> MakeFoldTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    t[static_cast<size_t>(i)] = static_cast<uint8_t>(Cp1252Lower(static_cast<char>(i)));
  }
  return t;
}

const std::array<uint8_t, 256>& FoldTable() {
  static const std::array<uint8_t, 256> table = MakeFoldTable();
  return table;
}

// Chunks of at most kChunk bytes holding bytes, in order.
std::vector<std::vector<uint8_t>> SplitIntoChunks(std::span<const uint8_t> bytes) {
  std::vector<std::vector<uint8_t>> out;
  // Rounds up: 70000 bytes make 3 chunks, of 32768, 32768 and 4464 bytes.
  out.reserve((bytes.size() + kChunk - 1) / kChunk);
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const size_t n = std::min(kChunk, bytes.size() - at);
    out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  return out;
}

}  // namespace

size_t HexBytes::Locate(size_t pos) const {
  // The last chunk whose start is at or before pos.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  // The first start is 0, so with at least one chunk the subtraction cannot wrap. With starts 0
  // and 32768, position 32767 gives chunk 0 and position 32768 gives chunk 1.
  return static_cast<size_t>(it - starts_.begin()) - 1;
}

// Recomputes the starts from fromChunk on and the total size. Entries before fromChunk must
// already be right, because the running offset continues from the chunk ahead of it.
void HexBytes::Restart(size_t fromChunk) {
  starts_.resize(chunks_.size());
  size_t at = fromChunk == 0 ? 0 : starts_[fromChunk - 1] + chunks_[fromChunk - 1].size();
  for (size_t i = fromChunk; i < chunks_.size(); ++i) {
    starts_[i] = at;
    at += chunks_[i].size();
  }
  size_ = at;
}

uint8_t HexBytes::At(size_t pos) const {
  if (pos >= size_) throw std::out_of_range("position past the end of the bytes");
  const size_t c = Locate(pos);
  return chunks_[c][pos - starts_[c]];
}

std::vector<uint8_t> HexBytes::Copy(size_t pos, size_t count) const {
  std::vector<uint8_t> out;
  if (pos >= size_) return out;
  count = std::min(count, size_ - pos);
  out.reserve(count);
  // count was cut to the bytes available, so the loop ends before c runs past the last chunk.
  for (size_t c = Locate(pos); out.size() < count; ++c) {
    const std::vector<uint8_t>& chunk = chunks_[c];
    const size_t from = out.empty() ? pos - starts_[c] : 0;
    const size_t n = std::min(chunk.size() - from, count - out.size());
    out.insert(out.end(), chunk.begin() + static_cast<std::ptrdiff_t>(from),
               chunk.begin() + static_cast<std::ptrdiff_t>(from + n));
  }
  return out;
}

void HexBytes::Insert(size_t pos, std::span<const uint8_t> bytes) {
  if (pos > size_) throw std::out_of_range("insert past the end of the bytes");
  if (bytes.empty()) return;
  if (chunks_.empty()) {
    chunks_ = SplitIntoChunks(bytes);
    Restart(0);
    return;
  }
  // The chunk that receives the bytes: the one holding pos, or the last one for an append.
  const size_t c = pos == size_ ? chunks_.size() - 1 : Locate(pos);
  std::vector<uint8_t>& chunk = chunks_[c];
  const size_t offset = pos - starts_[c];
  // In this common case chunk c keeps its start and only the starts behind it shift.
  if (chunk.size() + bytes.size() <= kChunkMax) {
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin(), bytes.end());
    Restart(c);
    return;
  }
  // Too many for one chunk: the chunk is cut at pos and the new bytes become chunks of their
  // own between its two halves.
  std::vector<uint8_t> tail(chunk.begin() + static_cast<std::ptrdiff_t>(offset), chunk.end());
  // The bytes from offset on are already copied to tail; this cut discards them here.
  chunk.resize(offset);
  std::vector<std::vector<uint8_t>> middle = SplitIntoChunks(bytes);
  if (!tail.empty()) {
    if (middle.back().size() + tail.size() <= kChunkMax) {
      middle.back().insert(middle.back().end(), tail.begin(), tail.end());
    } else {
      middle.push_back(std::move(tail));
    }
  }
  size_t first = c + 1;
  // An insert at the very start of a chunk leaves no left half. The empty chunk is removed and the
  // new ones take its index.
  if (chunk.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
    first = c;
  }
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                 std::make_move_iterator(middle.begin()), std::make_move_iterator(middle.end()));
  Restart(c == 0 ? 0 : c - 1);
  MergeAround(first);
}

void HexBytes::Erase(size_t pos, size_t count) {
  if (pos >= size_ || count == 0) return;
  count = std::min(count, size_ - pos);
  const size_t first = Locate(pos);
  size_t c = first;
  size_t offset = pos - starts_[c];
  while (count > 0) {
    std::vector<uint8_t>& chunk = chunks_[c];
    const size_t n = std::min(count, chunk.size() - offset);
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(offset),
                chunk.begin() + static_cast<std::ptrdiff_t>(offset + n));
    count -= n;
    if (chunk.empty()) {
      // The next chunk slides into index c, so c advances only past a chunk that kept some bytes.
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
    } else {
      ++c;
    }
    offset = 0;
  }
  Restart(first == 0 ? 0 : first - 1);
  // When everything from first on was removed, first equals the chunk count, hence the cap.
  if (!chunks_.empty()) MergeAround(std::min(first, chunks_.size() - 1));
}

void HexBytes::MergeAround(size_t chunk) {
  // Joins the chunk with a neighbour while the two together stay small, so that many small
  // edits do not leave a long table of tiny chunks.
  auto tryMerge = [this](size_t left) {
    if (left + 1 >= chunks_.size()) return false;
    std::vector<uint8_t>& a = chunks_[left];
    std::vector<uint8_t>& b = chunks_[left + 1];
    if (a.size() + b.size() > kChunk) return false;
    a.insert(a.end(), b.begin(), b.end());
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(left + 1));
    return true;
  };
  if (chunks_.empty()) return;
  size_t at = std::min(chunk, chunks_.size() - 1);
  // A merge to the left moves the chunk's content to at - 1, so at follows it before the right
  // neighbour is tried. Chunks of 10000, 9000 and 8000 bytes, with at on the middle one, become
  // one of 27000.
  if (at > 0 && tryMerge(at - 1)) --at;
  tryMerge(at);
  Restart(at == 0 ? 0 : at - 1);
}

void HexBytes::Set(size_t pos, uint8_t value) {
  if (pos >= size_) throw std::out_of_range("position past the end of the bytes");
  const size_t c = Locate(pos);
  chunks_[c][pos - starts_[c]] = value;
}

void HexBytes::Clear() {
  chunks_.clear();
  starts_.clear();
  size_ = 0;
}

// Compares across chunk borders: when one chunk runs out, it goes on at offset 0 of the next. Only
// the stored bytes pass through fold, so the pattern must arrive already folded.
bool HexBytes::MatchesAt(size_t chunk, size_t offset, std::span<const uint8_t> pattern,
                         const uint8_t* fold) const {
  size_t k = 0;
  while (k < pattern.size()) {
    if (chunk >= chunks_.size()) return false;
    const std::vector<uint8_t>& bytes = chunks_[chunk];
    for (; offset < bytes.size() && k < pattern.size(); ++offset, ++k) {
      const uint8_t b = fold != nullptr ? fold[bytes[offset]] : bytes[offset];
      if (b != pattern[k]) return false;
    }
    ++chunk;
    offset = 0;
  }
  return true;
}

int64_t HexBytes::Find(std::span<const uint8_t> pattern, size_t start, size_t last,
                       bool ignoreCase) const {
  if (pattern.empty() || size_ == 0) return -1;
  // The cap also keeps last + 1 from wrapping to 0 when the caller passes the largest size_t.
  last = std::min(last, size_ - 1);
  if (pattern.size() > last + 1) return -1;
  // With a pattern of 3 bytes and last 9, the highest possible start is 7.
  const size_t maxStart = last + 1 - pattern.size();
  if (start > maxStart) return -1;

  const uint8_t* fold = ignoreCase ? FoldTable().data() : nullptr;
  std::vector<uint8_t> folded;
  if (fold != nullptr) {
    folded.reserve(pattern.size());
    for (uint8_t b : pattern) folded.push_back(fold[b]);
    // pattern now views folded, which has to live until the search ends.
    pattern = folded;
  }
  const uint8_t head = pattern[0];
  for (size_t c = Locate(start); c < chunks_.size() && starts_[c] <= maxStart; ++c) {
    const std::vector<uint8_t>& bytes = chunks_[c];
    const size_t base = starts_[c];
    // The outer loop's condition ensures base <= maxStart, so this subtraction does not wrap.
    const size_t end = std::min(bytes.size(), maxStart - base + 1);
    for (size_t o = start > base ? start - base : 0; o < end; ++o) {
      if (fold == nullptr) {
        const void* hit = std::memchr(bytes.data() + o, head, end - o);
        if (hit == nullptr) break;
        // Jumps to the candidate; if the full comparison fails, the loop's ++o resumes one byte
        // behind it, so overlapping candidates are still tried.
        o = static_cast<size_t>(static_cast<const uint8_t*>(hit) - bytes.data());
      } else if (fold[bytes[o]] != head) {
        continue;
      }
      if (MatchesAt(c, o, pattern, fold)) return static_cast<int64_t>(base + o);
    }
  }
  return -1;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string BytesToHexText(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * bytes.size());
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::vector<uint8_t> HexTextToBytes(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  int high = -1;
  for (char ch : text) {
    const int v = HexDigitValue(ch);
    // A pending high digit survives skipped characters: "4 1,7" gives the byte 0x41, and the 7 is
    // dropped.
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

}  // namespace tessera
