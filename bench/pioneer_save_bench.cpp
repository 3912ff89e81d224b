// Opening and saving the largest Pioneer image (2 MB, about 2000 files) against a plain read and
// write of the same bytes. The save lays the image out, reads it back to check it and writes it
// through a temporary file, so it should cost a small multiple of the copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/pioneerimage.h"
#include "platform/files.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kType = 10;
constexpr size_t kFileSize = 880;

// The image file, built once in a directory of its own.
struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("pioneer_save_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x200000;
    o.Directories = fixtures::ManyFileDirectories(fixtures::kManyDirectories,
                                                  fixtures::kManyFilesEach, kFileSize);
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    source = (dir / "source.bin").string();
    target = (dir / "target.bin").string();
    std::ofstream out(source, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.Bytes.data()),
              static_cast<std::streamsize>(image.Bytes.size()));
  }
  ~Workspace() { fs::remove_all(dir); }

  fs::path dir;
  std::string source;
  std::string target;
};

Workspace& Files() {
  static Workspace w;
  return w;
}

void BM_OpenAndSavePioneerImage(benchmark::State& state) {
  Workspace& w = Files();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  size_t files = 0;
  for (auto _ : state) {
    TNodeTree tree;
    TFirmware fw(w.source, kType, tree, app);
    prompt.SaveAnswers.push_back({true, w.target, 0, {}});
    if (!fw.Loaded || !fw.Save()) {
      state.SkipWithError("the image did not open or save");
      break;
    }
    files = static_cast<size_t>(CountFiles(tree.GetFirstNode()->GetFirstChild()));
  }
  state.counters["files"] = static_cast<double>(files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x200000);
}
BENCHMARK(BM_OpenAndSavePioneerImage)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWrite(benchmark::State& state) {
  Workspace& w = Files();
  for (auto _ : state) {
    std::ifstream in(w.source, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::ofstream out(w.target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x200000);
}
BENCHMARK(BM_PlainReadAndWrite)->Unit(benchmark::kMillisecond);

// The same bytes through the write that saves use (a temporary file, flushed to the disk and
// renamed over the target), to tell the cost of a safe write from that of the layout.
void BM_PlainReadAndReplacingWrite(benchmark::State& state) {
  Workspace& w = Files();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ReadFileLimited(w.source, 0x200000, bytes) != ReadStatus::Ok ||
        !WriteFileReplacing(w.target, bytes)) {
      state.SkipWithError("the copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x200000);
}
BENCHMARK(BM_PlainReadAndReplacingWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
