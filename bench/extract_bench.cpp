// Extracting a whole image of 2000 files against a plain copy of the same bytes to disk: the
// same folders made and the same files written with open, write and close. The extraction checks
// every name, opens each folder without following links and asks before replacing a file, so it
// should cost a small multiple of the copy. Both write into a fresh folder at each iteration.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/pack.h"
#include "fixtures/pioneerimage.h"
#include "shell/appstate.h"
#include "shell/transfer.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kType = 10;
constexpr size_t kFileSize = 1760;

// The image open in a tree, and a folder for the runs.
struct Workspace {
  Workspace() : app(prompt) {
    app.Messages.LoadBuiltins();
    dir = fs::temp_directory_path() / ("extract_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x200000;
    o.Directories = fixtures::ManyFileDirectories(fixtures::kManyDirectories,
                                                  fixtures::kManyFilesEach, kFileSize);
    // Packed, as most files of an image are.
    for (fixtures::FixtureDirectory& d : o.Directories) {
      for (fixtures::FixtureFile& f : d.Files) f.Data = PackData(f.Data);
    }
    fw = std::make_unique<TFirmware>("/images/big.bin", kType, tree, app,
                                     fixtures::BuildPioneerImage(o).Bytes);
    tree.Selected = tree.GetFirstNode();
  }
  ~Workspace() { fs::remove_all(dir); }

  // A folder not used before.
  std::string FreshFolder() {
    const fs::path p = dir / ("run" + std::to_string(++runs));
    fs::create_directories(p);
    return p.string();
  }
  // Removes the runs so far, outside the timed part.
  void Clear() {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  }

  ScriptedPrompt prompt;
  AppState app;
  TNodeTree tree;
  std::unique_ptr<TFirmware> fw;
  fs::path dir;
  int runs = 0;
};

Workspace& Image() {
  static Workspace w;
  return w;
}

void Run(benchmark::State& state, bool decompress) {
  Workspace& w = Image();
  if (!w.fw->Loaded) {
    state.SkipWithError("the image did not load");
    return;
  }
  TreeCommandContext ctx{w.app, w.tree, *w.fw, {}, {}};
  int64_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Clear();
    const std::string folder = w.FreshFolder();
    state.ResumeTiming();
    const ExtractOutcome out = ExtractNode(ctx, folder, decompress);
    if (!out.Failed.empty()) state.SkipWithError("a file was not written");
    files += out.Written;
  }
  state.counters["files"] =
      benchmark::Counter(static_cast<double>(files) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(files);
}

void BM_ExtractImage(benchmark::State& state) { Run(state, false); }
void BM_ExtractImageUnpacked(benchmark::State& state) { Run(state, true); }

// The same folders and files written plainly: the stored bytes, or the unpacked ones.
void Copy(benchmark::State& state, bool unpacked) {
  Workspace& w = Image();
  const TTreeNode* root = w.tree.GetFirstNode();
  std::vector<std::vector<std::vector<uint8_t>>> bytes;
  for (int d = 0; d < root->Count(); ++d) {
    bytes.emplace_back();
    for (int f = 0; f < root->Child(d)->Count(); ++f) {
      const std::vector<uint8_t>& stored = root->Child(d)->Child(f)->Data().Data;
      bytes.back().push_back(unpacked ? UnpackData(stored).Data : stored);
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    w.Clear();
    const std::string folder = w.FreshFolder();
    state.ResumeTiming();
    const std::string top = folder + "/~big.bin";
    ::mkdir(top.c_str(), 0777);
    for (int d = 0; d < root->Count(); ++d) {
      const std::string sub = top + "/" + root->Child(d)->Text();
      ::mkdir(sub.c_str(), 0777);
      for (int f = 0; f < root->Child(d)->Count(); ++f) {
        const std::string path = sub + "/" + root->Child(d)->Child(f)->Text();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const auto& b = bytes[static_cast<size_t>(d)][static_cast<size_t>(f)];
        if (fd < 0 || ::write(fd, b.data(), b.size()) != static_cast<ssize_t>(b.size())) {
          state.SkipWithError("the copy failed");
        }
        ::close(fd);
      }
    }
  }
}

void BM_CopyStoredBytes(benchmark::State& state) { Copy(state, false); }
void BM_CopyUnpackedBytes(benchmark::State& state) { Copy(state, true); }

BENCHMARK(BM_ExtractImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyStoredBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractImageUnpacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyUnpackedBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
