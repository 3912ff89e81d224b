// Opening and saving the largest Strong, Nokia and Asscom files the program takes (a Strong 8100
// record file of 256 records, 16 MB Nokia 9850 and Asscom images, about 2000 files each) against
// a plain read and write of the same bytes. The save lays the image out, copies it into the
// records, reads the file back to check it and writes it through a temporary file, so it should
// cost a small multiple of the copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/bigendianimage.h"
#include "platform/files.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 16;
constexpr int kFilesPerDirectory = 125;
constexpr size_t kFileSize = 880;

std::vector<uint8_t> BuildFile(int type) {
  fixtures::BigEndianImageOptions o;
  o.Type = type;
  for (int d = 0; d < kDirectories; ++d) {
    fixtures::FixtureDirectory directory;
    directory.Name = d == 0 ? "boot" : "DIR" + std::to_string(d);
    for (int f = 0; f < kFilesPerDirectory; ++f) {
      fixtures::FixtureFile file;
      file.Name = "F" + std::to_string(d) + "N" + std::to_string(f) + ".da0";
      file.Data.resize(kFileSize + static_cast<size_t>(f % 7));
      for (size_t i = 0; i < file.Data.size(); ++i) {
        file.Data[i] = static_cast<uint8_t>(0x80 + (i * 31 + static_cast<size_t>(f)) % 0x7F);
      }
      directory.Files.push_back(std::move(file));
    }
    o.Directories.push_back(std::move(directory));
  }
  if (type == 6) {
    const fixtures::BigEndianImage image = fixtures::BuildBigEndianImage(o);
    // The blocks of the image, then records of no block up to the most the program reads.
    fixtures::RecordFileOptions records;
    for (uint32_t u = 64; u < 256; ++u) records.ForeignAddresses.push_back(0x10000000 + u);
    return fixtures::BuildStrongRecordFile(6, image.Bytes, records);
  }
  o.ImageSize = 0x1000000;
  if (type == 23) o.RootTable = 0x200000;
  return fixtures::BuildBigEndianImage(o).Bytes;
}

// The files, built once in a directory of their own.
struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("bigendian_save_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int type : {6, 23, 9}) {
      const std::vector<uint8_t> bytes = BuildFile(type);
      const std::string path = (dir / ("source" + std::to_string(type) + ".bin")).string();
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      sources[type] = path;
      sizes[type] = bytes.size();
    }
    target = (dir / "target.bin").string();
  }
  ~Workspace() { fs::remove_all(dir); }

  fs::path dir;
  std::map<int, std::string> sources;
  std::map<int, size_t> sizes;
  std::string target;
};

Workspace& Files() {
  static Workspace w;
  return w;
}

void BM_OpenAndSave(benchmark::State& state) {
  Workspace& w = Files();
  const int type = static_cast<int>(state.range(0));
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  size_t files = 0;
  for (auto _ : state) {
    TNodeTree tree;
    TFirmware fw(w.sources[type], type, tree, app);
    prompt.SaveAnswers.push_back({true, w.target, 0, {}});
    if (!fw.Loaded || !fw.Save()) {
      state.SkipWithError("the file did not open or save");
      break;
    }
    files = static_cast<size_t>(CountFiles(tree.GetFirstNode()->GetFirstChild()));
  }
  state.counters["files"] = static_cast<double>(files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.sizes[type]));
}
BENCHMARK(BM_OpenAndSave)->Arg(6)->Arg(23)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWrite(benchmark::State& state) {
  Workspace& w = Files();
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::ifstream in(w.sources[type], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::ofstream out(w.target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.sizes[type]));
}
BENCHMARK(BM_PlainReadAndWrite)->Arg(6)->Arg(23)->Arg(9)->Unit(benchmark::kMillisecond);

// The same bytes through the write that saves use (a temporary file, flushed to the disk and
// renamed over the target).
void BM_PlainReadAndReplacingWrite(benchmark::State& state) {
  Workspace& w = Files();
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ReadFileLimited(w.sources[type], w.sizes[type], bytes) != ReadStatus::Ok ||
        !WriteFileReplacing(w.target, bytes)) {
      state.SkipWithError("the copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.sizes[type]));
}
BENCHMARK(BM_PlainReadAndReplacingWrite)->Arg(6)->Arg(23)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
