#include "firmware/pack.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>

namespace tessera {

namespace {

constexpr size_t kSizeMax = std::numeric_limits<size_t>::max();

size_t SaturatingAdd(size_t a, size_t b) { return a > kSizeMax - b ? kSizeMax : a + b; }
size_t SaturatingMul(size_t a, size_t b) { return b != 0 && a > kSizeMax / b ? kSizeMax : a * b; }

uint64_t LoadBE64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

void StoreBE64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

void StoreBE32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

// The first four bytes at p as a number, the first byte lowest, whatever the machine's order.
uint32_t Key4(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Number of equal leading bytes of a and b, at most max.
size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t max) {
  size_t k = 0;
  for (; k + 8 <= max; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (const uint64_t diff = x ^ y; diff != 0) {
      const int bits = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                  : std::countl_zero(diff);
      return k + static_cast<size_t>(bits) / 8;
    }
  }
  while (k < max && a[k] == b[k]) ++k;
  return k;
}

}  // namespace

size_t UnpackBound(size_t srcLen) { return SaturatingAdd(SaturatingMul(srcLen, 32), 64); }

size_t PackBound(size_t len) {
  // ceil((68 * blocks + 13) / 8) = 8 * blocks + ceil((4 * blocks + 13) / 8)
  //                              = 8 * blocks + (blocks + 5) / 2
  const size_t blocks = len / 8 + (len % 8 != 0 ? 1 : 0);
  return SaturatingAdd(SaturatingMul(blocks, 8), (blocks + 5) / 2);
}

// ---------------------------------------------------------------------------------------------
// Bit routines

void PackBitReader::Refill() {
  if (end_ - next_ >= 8) {
    // Takes as many whole bytes as fit; the window's low bits may receive the true bits of the
    // following bytes too, which the next refill ORs in again unchanged.
    window_ |= LoadBE64(next_) >> avail_;
    next_ += (63 - avail_) >> 3;
    avail_ |= 56;
    return;
  }
  while (avail_ <= 56) {
    uint64_t b = 0;
    if (next_ != end_) {
      b = *next_++;
    } else {
      ++beyond_;
    }
    window_ |= b << (56 - avail_);
    avail_ += 8;
  }
}

PackBitWriter::PackBitWriter(size_t expectedBytes) : out_(SaturatingAdd(expectedBytes, 8)) {}

void PackBitWriter::Spill() {
  pending_ -= 32;
  if (out_.size() - bytes_ < 4) out_.resize(std::max<size_t>(2 * out_.size(), 64));
  StoreBE32(out_.data() + bytes_, static_cast<uint32_t>(acc_ >> pending_));
  bytes_ += 4;
}

void PackBitWriter::WriteBits(uint32_t value, unsigned width) {
  assert(width >= 1 && width <= 32);
  acc_ = (acc_ << width) | (value & (0xFFFFFFFFu >> (32 - width)));
  pending_ += width;
  if (pending_ >= 32) Spill();
}

void PackBitWriter::WriteOffsetCode(size_t distance) {
  assert(distance >= 1 && distance <= kPackWindow);
  const auto x = static_cast<uint32_t>(distance - 1);
  const auto w = static_cast<unsigned>(std::max(static_cast<int>(std::bit_width(x)), 4) - 4);
  WriteBits(w << (w + 4) | x, w + 7);
}

void PackBitWriter::WriteLengthCode(size_t length) {
  assert(length >= 1 && length <= kPackMaxLength);
  const auto y = static_cast<uint32_t>(length - 1);
  const auto v = static_cast<unsigned>(std::max(static_cast<int>(std::bit_width(y)), 3) - 3);
  WriteBits(v << (v + 3) | y, v + 5);
}

void PackBitWriter::EmitLiterals(const uint8_t* bytes, size_t count) {
  assert(count >= 1 && count <= 8);
  WriteBits(static_cast<uint32_t>(8 + count - 1), 4);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    WriteBits(static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
                  static_cast<uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3],
              32);
  }
  for (; i < count; ++i) WriteBits(bytes[i], 8);
}

void PackBitWriter::PadToByte() {
  if (const unsigned rest = pending_ % 8; rest != 0) WriteBits(0, 8 - rest);
}

std::vector<uint8_t> PackBitWriter::Finish() && {
  assert(pending_ % 8 == 0);
  if (out_.size() - bytes_ < 4) out_.resize(bytes_ + 4);
  for (; pending_ >= 8; pending_ -= 8) {
    out_[bytes_++] = static_cast<uint8_t>(acc_ >> (pending_ - 8));
  }
  out_.resize(bytes_);
  return std::move(out_);
}

// ---------------------------------------------------------------------------------------------
// Decoder

namespace {

// The output of the decoder: a buffer that grows up to the capacity plus a little room, so that
// the fast paths may store whole words past the bytes they produce.
class UnpackOutput {
 public:
  // Room past the produced bytes that the fast paths need: a 64-byte match copied in words.
  static constexpr size_t kSlack = kPackMaxLength + 8;

  UnpackOutput(size_t capacity, size_t srcLen)
      : capacity_(capacity), physicalMax_(SaturatingAdd(capacity, kSlack)) {
    Grow(std::min(physicalMax_, SaturatingAdd(SaturatingMul(srcLen, 4), 256)));
  }

  size_t Produced() const { return static_cast<size_t>(cursor - buf_.data()); }
  // Makes room for `count` more bytes, or for as many as the capacity still allows, and returns
  // that number. The fast paths have their slack past them either way.
  size_t Reserve(size_t count) {
    const size_t produced = Produced();
    if (static_cast<size_t>(end_ - cursor) < kSlack) Grow(SaturatingAdd(produced, kSlack));
    return std::min(count, capacity_ - produced);
  }

  uint8_t* cursor = nullptr;  // where the next byte goes

  std::vector<uint8_t> Take() && {
    buf_.resize(Produced());
    return std::move(buf_);
  }

 private:
  void Grow(size_t need) {
    const size_t produced = Produced();
    const size_t size = std::min(physicalMax_, std::max(need, SaturatingMul(buf_.size(), 2)));
    buf_.resize(size);
    cursor = buf_.data() + produced;
    end_ = buf_.data() + buf_.size();
  }

  std::vector<uint8_t> buf_;
  uint8_t* end_ = nullptr;
  size_t capacity_;
  size_t physicalMax_;
};

// Carries out the first n bytes of a match from `distance` back, one byte after the other: the
// slow path for the token that reaches the capacity.
void CopyMatchBytes(uint8_t* out, size_t produced, size_t distance, size_t n) {
  if (distance > produced) {
    std::memset(out, 0, n);
  } else {
    const uint8_t* from = out - distance;
    for (size_t i = 0; i < n; ++i) out[i] = from[i];
  }
}

}  // namespace

UnpackResult UnpackData(std::span<const uint8_t> src) {
  return UnpackData(src, UnpackBound(src.size()));
}

UnpackResult UnpackData(std::span<const uint8_t> src, size_t capacity) {
  PackBitReader in(src);
  UnpackOutput o(capacity, src.size());
  bool cut = false;
  while (in.HasInput()) {
    in.Refill();
    if (in.Peek() >> 63) {
      in.Skip(1);
      // Literal blocks; one of 8 bytes is followed by a flag, a shorter one by a match.
      for (;;) {
        const auto count = static_cast<unsigned>(in.Peek() >> 61) + 1;
        in.Skip(3);
        in.Refill();
        if (const size_t room = o.Reserve(count); room < count) {
          for (size_t i = 0; i < room; ++i) o.cursor[i] = static_cast<uint8_t>(in.ReadBits(8));
          o.cursor += room;
          cut = true;
          break;
        }
        // The window holds at least seven whole bytes: store them all, keep `count`.
        const unsigned first = std::min(count, 7u);
        StoreBE64(o.cursor, in.Peek());
        in.Skip(8 * first);
        o.cursor += first;
        if (count < 8) break;
        in.Refill();
        *o.cursor++ = static_cast<uint8_t>(in.Peek() >> 56);
        in.Skip(8);
        if (!in.ReadBit()) break;
      }
      if (cut) break;
      in.Refill();
    } else {
      in.Skip(1);
    }

    // A match: 3 + 4..11 + 2 + 3..6 bits, all within the refilled window.
    const auto w = static_cast<unsigned>(in.Peek() >> 61);
    in.Skip(3);
    const auto distance = static_cast<size_t>(in.Peek() >> (60 - w)) + 1;
    in.Skip(w + 4);
    const auto v = static_cast<unsigned>(in.Peek() >> 62);
    in.Skip(2);
    const auto length = static_cast<size_t>(in.Peek() >> (61 - v)) + 1;
    in.Skip(v + 3);
    if (distance == 1 && length == 1) continue;  // the end code

    const size_t produced = o.Produced();
    if (const size_t room = o.Reserve(length); room < length) {
      CopyMatchBytes(o.cursor, produced, distance, room);
      o.cursor += room;
      cut = true;
      break;
    }
    uint8_t* out = o.cursor;
    if (distance > produced) {
      std::memset(out, 0, length);  // a source before the first byte yields zeros
    } else if (distance >= 8) {
      // Whole words: each reads only bytes written before it.
      const uint8_t* from = out - distance;
      for (size_t i = 0; i < length; i += 8) std::memcpy(out + i, from + i, 8);
    } else if (distance == 1) {
      std::memset(out, out[-1], length);
    } else {
      const uint8_t* from = out - distance;
      for (size_t i = 0; i < length; ++i) out[i] = from[i];
    }
    o.cursor += length;
  }
  return {std::move(o).Take(), cut};
}

// ---------------------------------------------------------------------------------------------
// Encoder

namespace {

// Finds, for the current position C, the back-reference that the format's packer chooses: it
// scans the start positions S of the window [C - 2048, C - 1] in increasing order and takes the
// longest match, the later (nearer) start among equal lengths. The length of a match at S is the
// common length of the bytes at S and at C, limited by C - S (a match never reaches the current
// position), by 64 and by the end of the input (a match never covers the last byte); only lengths
// of 3 or more count.
//
// The same answer comes much faster from the candidates that can matter, visited nearest first so
// that a later one replaces the best only when strictly longer:
// - a start whose four bytes are not all equal is entered into a hash chain keyed on its four
//   bytes (for matches of 4 or more) and one keyed on three (for the nearest match of 3);
// - a start inside a run of one byte, with at least four equal bytes from it, is not entered:
//   each run of 4 or more equal bytes is kept as one record instead. Within one run the length
//   of a match depends only on how far the run reaches beyond the start, so a few positions of each
//   run decide; chains through long runs would otherwise hold thousands of equal entries.
class MatchFinder {
 public:
  struct Match {
    size_t length = 0;
    size_t distance = 0;
  };

  explicit MatchFinder(std::span<const uint8_t> src)
      : src_(src.data()),
        n_(src.size()),
        tables_(std::make_unique<size_t[]>(2 * kBuckets + 2 * kRing + 3 * kRuns + 256)),
        head3_(tables_.get()),
        head4_(head3_ + kBuckets),
        prev3_(head4_ + kBuckets),
        prev4_(prev3_ + kRing),
        runStart_(prev4_ + kRing),
        runEnd_(runStart_ + kRuns),
        runPrev_(runEnd_ + kRuns),
        runHead_(runPrev_ + kRuns) {}

  Match Find(size_t c) {
    const size_t lmax = std::min(kPackMaxLength, n_ - c - 1);
    if (lmax < 3) return {};
    Insert(c);
    const size_t lo = c > kPackWindow ? c - kPackWindow : 0;
    const uint32_t key = Key4(src_ + c);
    Match best;
    if (lmax >= 4) {
      best =
          key == src_[c] * 0x01010101u ? LongestInRuns(c, lo, lmax) : LongestInChain(c, lo, lmax);
    }
    if (best.length == 0) best = NearestOfThree(c, lo);
    return best;
  }

 private:
  static constexpr unsigned kHashBits = 13;
  static constexpr size_t kBuckets = size_t{1} << kHashBits;
  // Chain links kept for the last kRing positions: more than the window, so that no link in the
  // window is overwritten before it is walked.
  static constexpr size_t kRing = 2 * kPackWindow;
  static constexpr size_t kRingMask = kRing - 1;
  // Run records kept: runs of 4 or more bytes that reach into the window number at most 513.
  static constexpr size_t kRuns = 1024;
  static constexpr size_t kRunMask = kRuns - 1;

  static size_t Hash4(uint32_t key) { return (key * 2654435761u) >> (32 - kHashBits); }
  static size_t Hash3(uint32_t key) { return ((key & 0xFFFFFF) * 2246822519u) >> (32 - kHashBits); }

  // Chain entries and run links are numbers + 1, so that 0 ends a list. A run link is usable while
  // its record has not been reused.
  bool RunKept(size_t link) const { return link != 0 && link + kRuns > runCount_; }

  // Matches of 4 or more for a current position whose four bytes differ somewhere.
  Match LongestInChain(size_t c, size_t lo, size_t lmax) const {
    const uint8_t* cur = src_ + c;
    const uint32_t key = Key4(cur);
    Match best;
    for (size_t e = head4_[Hash4(key)]; e > lo; e = prev4_[(e - 1) & kRingMask]) {
      const size_t s = e - 1;
      const size_t d = c - s;
      if (d <= std::max<size_t>(best.length, 3)) continue;  // the length is at most d
      const uint8_t* cand = src_ + s;
      if (Key4(cand) != key) continue;
      if (best.length != 0 && cand[best.length] != cur[best.length]) continue;
      const size_t m = 4 + CommonLength(cand + 4, cur + 4, std::min(d, lmax) - 4);
      if (m > best.length) {
        best = {m, d};
        if (m == lmax) break;
      }
    }
    return best;
  }

  // Matches of 4 or more for a current position that starts with four equal bytes b. Only starts
  // in runs of b can match four bytes. For a start S in a run [a, e) the match is limited by the
  // bytes of b from S (e - S) against those from C (rc): it is min(e - S, rc) while they differ,
  // and when they are equal it goes on with the bytes after both runs.
  Match LongestInRuns(size_t c, size_t lo, size_t lmax) const {
    const uint8_t* cur = src_ + c;
    const uint8_t b = cur[0];
    size_t rc = 4;
    while (rc < lmax && cur[rc] == b) ++rc;
    const bool reachesLimit = rc == lmax;  // the run from C is not shorter than any match
    Match best;
    for (size_t link = runHead_[b]; RunKept(link); link = runPrev_[(link - 1) & kRunMask]) {
      const size_t a = runStart_[(link - 1) & kRunMask];
      const size_t e = runEnd_[(link - 1) & kRunMask];
      if (e < lo + 4) break;  // this run and all older ones end before the window
      const size_t from = std::max(a, lo);
      size_t length;
      size_t s;
      if (e > c) {
        // The run that holds C: from every start it reaches beyond C's run, so the match is
        // min(rc, C - S); the nearest start of the longest one is C - length.
        if (c < from + 4) continue;
        length = std::min(rc, c - from);
        s = c - length;
      } else if (const size_t reach = e - from; !reachesLimit && rc <= reach) {
        // The start whose run is exactly as long as C's decides: the bytes after both runs may
        // lengthen it, and every other start of this run gives at most rc, from farther away.
        s = e - rc;
        length = rc + CommonLength(src_ + e, cur + rc, std::min(c - s, lmax) - rc);
      } else {
        // Every start gives min(e - S, rc): the longest at the nearest start that reaches it.
        length = std::min(reach, rc);
        s = e - length;
      }
      if (length > best.length) {
        best = {length, c - s};
        if (length == lmax) break;
      }
    }
    return best;
  }

  // The nearest match of exactly 3, used when there is no longer one.
  Match NearestOfThree(size_t c, size_t lo) const {
    const uint8_t* cur = src_ + c;
    const uint32_t key = Key4(cur);
    size_t found = 0;  // start + 1
    for (size_t e = head3_[Hash3(key)]; e > lo; e = prev3_[(e - 1) & kRingMask]) {
      if (c - (e - 1) >= 3 && ((Key4(src_ + e - 1) ^ key) & 0xFFFFFF) == 0) {
        found = e;
        break;
      }
    }
    if (cur[0] == cur[1] && cur[1] == cur[2]) {
      // Starts inside runs are not in the chain; the nearest of the newest run that has one.
      for (size_t link = runHead_[cur[0]]; RunKept(link); link = runPrev_[(link - 1) & kRunMask]) {
        const size_t a = runStart_[(link - 1) & kRunMask];
        const size_t e = runEnd_[(link - 1) & kRunMask];
        if (std::min(e, c) < lo + 3) break;  // no start of this run or an older one fits
        const size_t s = std::min(e, c) - 3;
        if (s < a) continue;
        found = std::max(found, s + 1);
        break;
      }
    }
    return found == 0 ? Match{} : Match{3, c - (found - 1)};
  }

  // Enters every position before c. Find is only called with c + 4 <= n, so the four bytes of
  // every key lie in the input.
  void Insert(size_t c) {
    for (; inserted_ < c; ++inserted_) {
      const size_t p = inserted_;
      if (p >= currentRunEnd_) {
        // A new run of equal bytes starts here (a single byte is a run of 1).
        size_t e = p + 1;
        while (e < n_ && src_[e] == src_[p]) ++e;
        currentRunEnd_ = e;
        if (e - p >= 4) {
          const size_t slot = runCount_ & kRunMask;
          runStart_[slot] = p;
          runEnd_[slot] = e;
          runPrev_[slot] = runHead_[src_[p]];
          runHead_[src_[p]] = ++runCount_;
        }
      }
      if (currentRunEnd_ - p >= 4) continue;  // found through its run record
      const uint32_t key = Key4(src_ + p);
      size_t& h3 = head3_[Hash3(key)];
      prev3_[p & kRingMask] = h3;
      h3 = p + 1;
      size_t& h4 = head4_[Hash4(key)];
      prev4_[p & kRingMask] = h4;
      h4 = p + 1;
    }
  }

  const uint8_t* src_;
  size_t n_;
  std::unique_ptr<size_t[]> tables_;
  size_t* head3_;
  size_t* head4_;
  size_t* prev3_;
  size_t* prev4_;
  size_t* runStart_;
  size_t* runEnd_;
  size_t* runPrev_;
  size_t* runHead_;  // per byte value: the newest run's link
  size_t runCount_ = 0;
  size_t inserted_ = 0;
  size_t currentRunEnd_ = 0;  // end of the run that holds the last position entered
};

// Number of bytes after c, up to the end of the input and at most 64, that equal the byte at c.
size_t RunAfter(const uint8_t* src, size_t n, size_t c) {
  const size_t max = std::min(kPackMaxLength, n - c - 1);
  size_t r = 0;
  while (r < max && src[c + 1 + r] == src[c]) ++r;
  return r;
}

}  // namespace

std::vector<uint8_t> PackData(std::span<const uint8_t> src, uint8_t flags) {
  const size_t n = src.size();
  if (n == 0) return {};
  const uint8_t* s = src.data();
  PackBitWriter w(PackBound(n));
  std::unique_ptr<MatchFinder> finder;
  if (flags & kPackMatches) finder = std::make_unique<MatchFinder>(src);
  const size_t flushAt = (flags & kPackLateFlush) ? 9 : 8;

  // Base is the first byte not yet written, lit the number of pending literals; the last of them
  // is the current byte.
  size_t base = 0;
  size_t lit = 0;
  // Writes the pending literals, then what introduces the token that follows them: a block of 1
  // to 7 bytes is followed by a match directly, none or a full block by a flag 0.
  auto flushBeforeMatch = [&] {
    if (lit != 0) {
      w.EmitLiterals(s + base, lit);
      base += lit;
    }
    if (lit == 0 || lit == 8) w.WriteBit(false);
    lit = 0;
  };
  while (base + lit < n) {
    ++lit;
    if (lit == flushAt) {
      // With the late flush the ninth byte is not part of the block and is taken again.
      w.EmitLiterals(s + base, 8);
      base += 8;
      lit = 0;
      continue;
    }
    const size_t c = base + lit - 1;
    if (finder) {
      if (const auto m = finder->Find(c); m.length >= 3) {
        --lit;  // the current byte opens the match
        flushBeforeMatch();
        w.EmitMatch(m.distance, m.length);
        base += m.length;
        continue;
      }
    }
    if (flags & kPackRuns) {
      size_t r = RunAfter(s, n, c);
      // A current byte that repeats the byte written just before it joins the run itself.
      if (base > 0 && r >= 1 && lit == 1 && s[base - 1] == s[base]) {
        if (r < kPackMaxLength) ++r;
        lit = 0;
      }
      if (r >= 2) {
        flushBeforeMatch();
        w.EmitMatch(1, r);
        base += r;
        continue;
      }
    }
  }
  // The last pending literals, then the end code.
  flushBeforeMatch();
  w.EmitMatch(1, 1);
  w.PadToByte();
  return std::move(w).Finish();
}

}  // namespace tessera
