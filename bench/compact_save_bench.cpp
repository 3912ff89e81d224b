// Opening and saving the largest compact image (2 MB, 2000 files of about 880 bytes) and the
// largest module-flash image (2 MB, its sections holding about 1000 files) against a plain read
// and write of the same bytes. A save lays the image out, reads it back to check it and writes it
// through a temporary file, so it should cost a small multiple of the copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/plaincopy.h"
#include "firmware/firmware.h"
#include "fixtures/compactimage.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kCompactType = 8;
constexpr int kModuleFlashType = 19;
constexpr size_t kImageSize = 0x200000;

// Directories named "boot", "DIR1", ... of `files` files of about 880 bytes each; 125 files a
// directory keep directory 0's count from reading as a record.
std::vector<fixtures::FixtureDirectory> Directories(int count, int files) {
  std::vector<fixtures::FixtureDirectory> dirs;
  for (int d = 0; d < count; ++d) {
    fixtures::FixtureDirectory directory;
    directory.Name = d == 0 ? "boot" : "DIR" + std::to_string(d);
    for (int f = 0; f < files; ++f) {
      fixtures::FixtureFile file;
      file.Name = "F" + std::to_string(d) + "N" + std::to_string(f) + ".da0";
      file.Data.resize(880 + static_cast<size_t>(f % 7));
      for (size_t i = 0; i < file.Data.size(); ++i) {
        file.Data[i] = static_cast<uint8_t>(0x80 + (i * 31 + static_cast<size_t>(f)) % 0x7F);
      }
      directory.Files.push_back(std::move(file));
    }
    dirs.push_back(std::move(directory));
  }
  return dirs;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The two image files, built once in a directory of their own.
struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("compact_save_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The compact image's data from near its start up to the root table, its tables behind.
    fixtures::CompactImageOptions c;
    c.Type = kCompactType;
    c.Directories = Directories(16, 125);
    c.Section1Start = 0x100;
    c.RootTable = 0x1C0000;
    compact = (dir / "compact.bin").string();
    WriteFile(compact, fixtures::BuildCompactImage(c).Bytes);
    // The module-flash image's sections share the upper megabyte behind its tables.
    fixtures::ModuleFlashImageOptions m;
    m.Directories = Directories(16, 60);
    m.FirstSection2Directory = 8;
    m.Section1Room = 0;
    m.Section2Room = 0x1000;
    moduleFlash = (dir / "moduleflash.bin").string();
    WriteFile(moduleFlash, fixtures::BuildModuleFlashImage(m).Bytes);
    target = (dir / "target.bin").string();
  }
  ~Workspace() { fs::remove_all(dir); }

  fs::path dir;
  std::string compact;
  std::string moduleFlash;
  std::string target;
};

Workspace& Files() {
  static Workspace w;
  return w;
}

void OpenAndSave(benchmark::State& state, int type, const std::string& source) {
  Workspace& w = Files();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  size_t files = 0;
  for (auto _ : state) {
    TNodeTree tree;
    TFirmware fw(source, type, tree, app);
    prompt.SaveAnswers.push_back({true, w.target, 0, {}});
    if (!fw.Loaded || !fw.Save()) {
      state.SkipWithError("the image did not open or save");
      break;
    }
    files = 0;
    const TTreeNode* root = tree.GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) files += static_cast<size_t>(root->Child(i)->Count());
  }
  state.counters["files"] = static_cast<double>(files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageSize));
}

void BM_OpenAndSaveCompactImage(benchmark::State& state) {
  OpenAndSave(state, kCompactType, Files().compact);
}
BENCHMARK(BM_OpenAndSaveCompactImage)->Unit(benchmark::kMillisecond);

void BM_OpenAndSaveModuleFlashImage(benchmark::State& state) {
  OpenAndSave(state, kModuleFlashType, Files().moduleFlash);
}
BENCHMARK(BM_OpenAndSaveModuleFlashImage)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWrite(benchmark::State& state) {
  bench::PlainReadAndWrite(state, Files().compact, Files().target, kImageSize);
}
BENCHMARK(BM_PlainReadAndWrite)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndReplacingWrite(benchmark::State& state) {
  bench::PlainReadAndReplacingWrite(state, Files().compact, Files().target, kImageSize);
}
BENCHMARK(BM_PlainReadAndReplacingWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
