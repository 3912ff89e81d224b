// The Pack codec beside zlib on the same inputs: PackData against deflate at level 6, UnpackData
// against inflate. Throughput is counted in uncompressed bytes for all four.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "firmware/pack.h"
#include "fixtures/sample_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One-shot zlib compression at level 6. compressBound gives the worst-case length, so the output
// buffer is large enough even for data that doesn't shrink.
Bytes Deflate(const Bytes& in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  Bytes out(size);
  // size goes in as the buffer's capacity and comes back as the compressed length, which the
  // resize below then trims to.
  if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 6) != Z_OK) {
    std::abort();
  }
  out.resize(size);
  return out;
}

// Compresses the input once with each codec, before any timing, to feed the two decompression
// benchmarks and the ratios of all four. A failed round trip through the Pack codec aborts before
// anything is registered.
void Register(const std::string& name, const Bytes& input) {
  const auto bytes = static_cast<int64_t>(input.size());
  const Bytes packed = tessera::PackData(input);
  const Bytes deflated = Deflate(input);
  if (tessera::UnpackData(packed).Data != input) std::abort();

  // Called after the timing loop, when the iteration count is final. The ratio is compressed over
  // original size, so 0.25 means a quarter of the input and lower is better.
  auto ratio = [bytes](benchmark::State& state, size_t compressed) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(bytes);
  };
  // The lambdas capture by value because they run from main after Register has returned, when its
  // locals and the caller's temporary input are gone; references would dangle.
  benchmark::RegisterBenchmark(("PackData/" + name).c_str(), [=](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tessera::PackData(input));
    ratio(state, packed.size());
  });
  benchmark::RegisterBenchmark(("Deflate6/" + name).c_str(), [=](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Deflate(input));
    ratio(state, deflated.size());
  });
  benchmark::RegisterBenchmark(("UnpackData/" + name).c_str(), [=](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tessera::UnpackData(packed));
    ratio(state, packed.size());
  });
  benchmark::RegisterBenchmark(("Inflate/" + name).c_str(), [=](benchmark::State& state) {
    // Allocated once outside the loop, so the time is that of inflating without a new buffer each
    // pass.
    Bytes out(input.size());
    for (auto _ : state) {
      // uncompress overwrites size with the length it wrote, so the capacity is set again before
      // each call.
      uLongf size = static_cast<uLongf>(out.size());
      if (uncompress(out.data(), &size, deflated.data(), static_cast<uLong>(deflated.size())) !=
          Z_OK) {
        std::abort();
      }
      benchmark::DoNotOptimize(out.data());
    }
    ratio(state, deflated.size());
  });
}

}  // namespace

int main(int argc, char** argv) {
  using Maker = std::function<Bytes(size_t, uint32_t)>;
  const std::pair<const char*, Maker> kinds[] = {{"code", tessera::testing::CodeLikeBytes},
                                                 {"pixels", tessera::testing::PixelBytes},
                                                 {"text", tessera::testing::TextBytes}};
  const std::pair<const char*, size_t> sizes[] = {{"64K", 64 * 1024}, {"1M", 1024 * 1024}};
  // Three kinds at two sizes give six inputs and, with four benchmarks each, 24 registrations.
  // They must be in place before RunSpecifiedBenchmarks, which picks from what is registered by
  // then.
  for (const auto& [kind, make] : kinds) {
    for (const auto& [label, size] : sizes) {
      Register(std::string(kind) + "/" + label, make(size, 42));
    }
  }
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv; whatever is left is an error and ends the run
  // with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
