// The hex editor's document beside a plain std::vector holding the same 16 MB file: opening it,
// 10,000 inserts and deletes at random places, an insert at the very start, and a search for a
// pattern that stands only at the end. Both sides run the same edits in the same order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "editors/hexdocument.h"
#include "fixtures/sample_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tessera::HexDocument;

constexpr size_t kFileSize = 16 * 1024 * 1024;
constexpr int kEdits = 10000;

// Built on the first call and then shared by the benchmarks as one constant object, so a benchmark
// that edits must load or copy it first. The fixed seed 42 makes the bytes the same in each run.
const Bytes& File() {
  static const Bytes bytes = [] {
    Bytes b = tessera::testing::RandomBytes(kFileSize, 42);
    // The pattern searched for stands only at the end.
    std::replace(b.begin(), b.end(), uint8_t{0xA5}, uint8_t{0x5A});
    // Runs after the replace has turned each 0xA5 of the body into 0x5A, so not even the first
    // byte of the pattern matches earlier. The one hit is at 16777216 - 8 = 16777208.
    std::fill(b.end() - 8, b.end(), uint8_t{0xA5});
    return b;
  }();
  return bytes;
}

const Bytes kPattern(8, 0xA5);

// One edit: an insert of 1 to 16 bytes or a delete of as many, at a random place.
struct Edit {
  bool Insert;
  size_t Pos;
  size_t Count;
};

// Draws the edits from a fixed seed, so both sides get the same list. The running size follows
// each edit, which makes a position valid only when the edits are applied in order to a fresh copy
// of the file. Inserts and deletes alternate, so the size drifts by at most 15 bytes a pair and
// stays near 16 MB.
std::vector<Edit> Edits() {
  std::mt19937 rng(7);
  std::vector<Edit> edits;
  size_t size = kFileSize;
  for (int i = 0; i < kEdits; ++i) {
    const bool insert = i % 2 == 0;
    const size_t count = 1 + rng() % 16;
    // An insert may also append, hence size + 1 places; a delete must end inside the data. With
    // size 100 and count 16, an insert falls on 0 to 100 and a delete on 0 to 83, so the last byte
    // removed is at most 98.
    const size_t pos = rng() % (insert ? size + 1 : size - count);
    edits.push_back({insert, pos, count});
    size = insert ? size + count : size - count;
  }
  return edits;
}

// As long as the largest count that Edits draws, so taking the first Count bytes never runs past
// its end.
const Bytes kInserted(16, 0x33);

void HexDocumentOpen(benchmark::State& state) {
  for (auto _ : state) {
    HexDocument d;
    d.LoadBytes(File());
    benchmark::DoNotOptimize(d.GetDataSize());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileSize));
}

void VectorOpen(benchmark::State& state) {
  for (auto _ : state) {
    Bytes v(File());
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileSize));
}

void HexDocumentRandomEdits(benchmark::State& state) {
  const std::vector<Edit> edits = Edits();
  for (auto _ : state) {
    // Loading is kept out of the timing, and each pass needs the unedited file again because the
    // positions were computed from its original size.
    state.PauseTiming();
    HexDocument d;
    d.LoadBytes(File());
    state.ResumeTiming();
    for (const Edit& e : edits) {
      d.SetSelStart(e.Pos);
      if (e.Insert) {
        d.ReplaceSelection(std::span(kInserted.data(), e.Count));
      } else {
        // The selection's end is its last byte, not the one behind it: position 10 with count 4
        // selects 10 to 13, the bytes the vector side erases as [10, 14).
        d.SetSelEnd(e.Pos + e.Count - 1);
        d.DeleteSelection();
      }
    }
    benchmark::DoNotOptimize(d.GetDataSize());
  }
  state.SetItemsProcessed(state.iterations() * kEdits);
}

void VectorRandomEdits(benchmark::State& state) {
  const std::vector<Edit> edits = Edits();
  for (auto _ : state) {
    state.PauseTiming();
    Bytes v(File());
    state.ResumeTiming();
    for (const Edit& e : edits) {
      const auto at = v.begin() + static_cast<std::ptrdiff_t>(e.Pos);
      if (e.Insert) {
        v.insert(at, kInserted.begin(), kInserted.begin() + static_cast<std::ptrdiff_t>(e.Count));
      } else {
        v.erase(at, at + static_cast<std::ptrdiff_t>(e.Count));
      }
    }
    benchmark::DoNotOptimize(v.size());
  }
  state.SetItemsProcessed(state.iterations() * kEdits);
}

// The document is loaded once and keeps its inserts, so it grows with the iterations; what is
// timed is one typed digit, not the opening.
void HexDocumentInsertAtStart(benchmark::State& state) {
  HexDocument d;
  d.LoadBytes(File());
  d.InsertMode = true;
  for (auto _ : state) {
    // Set again on each pass so that the digit goes in at offset 0 wherever typing left the
    // selection.
    d.SetSelStart(0);
    d.TypeHexDigit('1');
  }
}

void VectorInsertAtStart(benchmark::State& state) {
  Bytes v(File());
  for (auto _ : state) {
    // The whole 16 MB shifts by one byte here. The value is the digit 1 in the high half of a
    // byte, the counterpart of the digit typed into the document.
    v.insert(v.begin(), uint8_t{0x10});
    benchmark::DoNotOptimize(v.data());
  }
}

void HexDocumentFindAtEnd(benchmark::State& state) {
  HexDocument d;
  d.LoadBytes(File());
  for (auto _ : state) {
    const int64_t hit = d.Find(kPattern, 0, d.GetDataSize() - 1, false);
    // A wrong result ends the program, so no time is reported for a search that stopped early or
    // missed the pattern.
    if (hit != static_cast<int64_t>(kFileSize - kPattern.size())) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileSize));
}

void VectorFindAtEnd(benchmark::State& state) {
  const Bytes& v = File();
  for (auto _ : state) {
    const auto it = std::search(v.begin(), v.end(), kPattern.begin(), kPattern.end());
    if (it != v.end() - static_cast<std::ptrdiff_t>(kPattern.size())) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileSize));
}

// The search of HexDocumentFindAtEnd with its last argument set; the gap between the two times is
// the cost of ignoring case.
void HexDocumentFindAtEndIgnoringCase(benchmark::State& state) {
  HexDocument d;
  d.LoadBytes(File());
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.Find(kPattern, 0, d.GetDataSize() - 1, true));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileSize));
}

BENCHMARK(HexDocumentOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(VectorOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(HexDocumentRandomEdits)->Unit(benchmark::kMillisecond);
// A vector moves half the file on every edit: one pass takes seconds.
BENCHMARK(VectorRandomEdits)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(HexDocumentInsertAtStart)->Unit(benchmark::kMicrosecond);
// The fixed count bounds the running time, as each insert moves the whole file, and the 200 bytes
// added are negligible beside 16 MB.
BENCHMARK(VectorInsertAtStart)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(HexDocumentFindAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(VectorFindAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(HexDocumentFindAtEndIgnoringCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
