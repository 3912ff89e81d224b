#pragma once

// The baselines of the save benchmarks, run in the same program as the save they are compared
// with: a plain read and write of an image file's bytes, and the same bytes through the write
// that saves use (a temporary file, flushed to the disk and renamed over the target), to tell the
// cost of a safe write from that of the layout.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessera::bench {

inline void PlainReadAndWrite(benchmark::State& state, const std::string& source,
                              const std::string& target, size_t size) {
  for (auto _ : state) {
    std::ifstream in(source, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

inline void PlainReadAndReplacingWrite(benchmark::State& state, const std::string& source,
                                       const std::string& target, size_t size) {
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ReadFileLimited(source, size, bytes) != ReadStatus::Ok ||
        !WriteFileReplacing(target, bytes)) {
      state.SkipWithError("the copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace tessera::bench
