// Opening and saving the largest Sony images each variant allows, full of files, against a plain
// read and write of the same bytes: type 16 (2 MB), type 24 (1 MB) and type 26 cut into blocks by
// headers (2 MB with its headers). The save lays the image out, puts it back between the headers,
// reads it back to check it and writes it through a temporary file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/sonyimage.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFileSize = 880;

// How many files of about kFileSize bytes fill the first section of each variant.
int FilesFor(int type) {
  switch (type) {
    case 16:
      return 1000;
    case 24:
      return 900;
    default:
      return 1600;
  }
}

struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("sony_save_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~Workspace() { fs::remove_all(dir); }

  // The image of a type, built once.
  const std::string& Source(int type) {
    auto it = sources.find(type);
    if (it != sources.end()) return it->second;
    fixtures::SonyImageOptions o;
    o.Type = type;
    const int files = FilesFor(type);
    for (int d = 0; d < 16; ++d) {
      fixtures::FixtureDirectory directory;
      directory.Name = d == 0 ? "boot" : "DIR" + std::to_string(d);
      for (int f = 0; f < files / 16; ++f) {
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
    if (type == 26) {
      o.ImageSize = 0x1FF000;
      o.Chunk = 0x40000;
    }
    const fixtures::SonyImage image = fixtures::BuildSonyImage(o);
    const std::string path = (dir / ("source" + std::to_string(type) + ".bin")).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.Bytes.data()),
              static_cast<std::streamsize>(image.Bytes.size()));
    return sources[type] = path;
  }

  fs::path dir;
  std::map<int, std::string> sources;
  std::string Target() const { return (dir / "target.bin").string(); }
};

Workspace& Files() {
  static Workspace w;
  return w;
}

void BM_OpenAndSaveSonyImage(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  Workspace& w = Files();
  const std::string& source = w.Source(type);
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  uint64_t bytes = 0;
  size_t files = 0;
  for (auto _ : state) {
    TNodeTree tree;
    TFirmware fw(source, type, tree, app);
    prompt.SaveAnswers.push_back({true, w.Target(), 0, {}});
    if (!fw.Loaded || !fw.Save()) {
      state.SkipWithError(prompt.Messages.empty() ? "the image did not open or save"
                                                  : prompt.Messages[0].Text.c_str());
      break;
    }
    bytes = fw.FileSize;
    files = static_cast<size_t>(CountFiles(tree.GetFirstNode()->GetFirstChild()));
  }
  state.counters["files"] = static_cast<double>(files);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_OpenAndSaveSonyImage)->Arg(16)->Arg(24)->Arg(26)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWrite(benchmark::State& state) {
  Workspace& w = Files();
  const std::string& source = w.Source(static_cast<int>(state.range(0)));
  uint64_t size = 0;
  for (auto _ : state) {
    std::ifstream in(source, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::ofstream out(w.Target(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_PlainReadAndWrite)->Arg(16)->Arg(24)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
