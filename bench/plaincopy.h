#pragma once

// The baselines of the save benchmarks: the same file read and written plainly, and read and
// written through the write that saves use (a temporary file, flushed to the disk and renamed
// over the target), to tell the cost of a safe write from that of the layout.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessera::bench {

inline void PlainReadAndWrite(benchmark::State& state, const std::string& source,
                              const std::string& target) {
  for (auto _ : state) {
    std::ifstream in(source, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(source)));
}

inline void PlainReadAndReplacingWrite(benchmark::State& state, const std::string& source,
                                       const std::string& target) {
  const auto size = std::filesystem::file_size(source);
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ReadFileLimited(source, size, bytes) != ReadStatus::Ok ||
        !WriteFileReplacing(target, bytes)) {
      state.SkipWithError("the copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

}  // namespace tessera::bench
