// Searching the contents of an image of 2000 files and comparing two such images, against the
// plain cost of unpacking every file of one image once. A contents search unpacks each file and
// scans it; a comparison loads both images and unpacks both sides of every pair whose stored
// bytes differ, so each should cost a small multiple of the plain unpacking.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/pack.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/sample_bytes.h"
#include "shell/firmwarecompare.h"
#include "shell/treesearch.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kType = 10;
constexpr int kDirectories = 16;
// 125 files a directory: a count of 100 ("d") would read as one more directory record.
constexpr int kFilesPerDirectory = 125;
constexpr size_t kFileSize = 1200;

// Contents of file f of directory d: text, machine code or pixels.
std::vector<uint8_t> Contents(int d, int f) {
  const auto seed = static_cast<uint32_t>(d * kFilesPerDirectory + f + 1);
  const size_t n = kFileSize + static_cast<size_t>(f % 13);
  switch (f % 3) {
    case 0:
      return testing::TextBytes(n, seed);
    case 1:
      return testing::CodeLikeBytes(n, seed);
    default:
      return testing::PixelBytes(n, seed);
  }
}

// Every other file packed. The second image packs the same contents another way (without runs),
// so that the comparison must unpack both sides of every packed pair to find them equal.
std::vector<fixtures::FixtureDirectory> Directories(uint8_t packFlags) {
  std::vector<fixtures::FixtureDirectory> dirs;
  for (int d = 0; d < kDirectories; ++d) {
    fixtures::FixtureDirectory directory;
    directory.Name = "DIR";
    directory.Name += std::to_string(d);
    for (int f = 0; f < kFilesPerDirectory; ++f) {
      fixtures::FixtureFile file;
      file.Name = "F";
      file.Name += std::to_string(d);
      file.Name += 'N';
      file.Name += std::to_string(f);
      file.Name += ".da0";
      const std::vector<uint8_t> raw = Contents(d, f);
      file.Data = f % 2 == 0 ? PackData(raw, packFlags) : raw;
      directory.Files.push_back(std::move(file));
    }
    dirs.push_back(std::move(directory));
  }
  return dirs;
}

struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("searchcompare_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    first = Write("first.bin", Directories(kPackAll));
    second = Write("second.bin", Directories(kPackMatches | kPackLateFlush));
    app.Messages.LoadBuiltins();
    fw = std::make_unique<TFirmware>(first, kType, tree, app);
  }
  ~Workspace() { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::vector<fixtures::FixtureDirectory>& dirs) {
    fixtures::PioneerImageOptions o;
    o.Type = kType;
    o.FileSize = 0x200000;
    o.Directories = dirs;
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(o);
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.Bytes.data()),
              static_cast<std::streamsize>(image.Bytes.size()));
    return path;
  }

  fs::path dir;
  std::string first;
  std::string second;
  ScriptedPrompt prompt;
  FormatContext app{prompt};
  TNodeTree tree;
  std::unique_ptr<TFirmware> fw;
};

Workspace& Files() {
  static Workspace w;
  return w;
}

std::vector<const TTreeNode*> FilesOf(const TNodeTree& tree) {
  std::vector<const TTreeNode*> files;
  for (const TTreeNode* n = tree.GetFirstNode(); n != nullptr; n = NextTreeNode(n)) {
    if (n->IsFile()) files.push_back(n);
  }
  return files;
}

void BM_UnpackEveryFileOnce(benchmark::State& state) {
  Workspace& w = Files();
  const std::vector<const TTreeNode*> files = FilesOf(w.tree);
  for (auto _ : state) {
    for (const TTreeNode* f : files) {
      const TNodeData& d = f->Data();
      benchmark::DoNotOptimize(
          UnpackData(std::span<const uint8_t>(d.Data.data(), static_cast<size_t>(d.Size))));
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_UnpackEveryFileOnce)->Unit(benchmark::kMillisecond);

// A text that no file holds: the search looks into every file and finds nothing.
void SearchContents(benchmark::State& state, bool caseSensitive) {
  Workspace& w = Files();
  w.tree.Selected = nullptr;
  for (auto _ : state) {
    if (FindNextInTree(w.tree, "#no such#", SearchScope::ContentsOnly, caseSensitive) != nullptr) {
      state.SkipWithError("the text was found");
      break;
    }
  }
}
void BM_SearchContentsMatchingCase(benchmark::State& state) { SearchContents(state, true); }
void BM_SearchContentsAnyCase(benchmark::State& state) { SearchContents(state, false); }
BENCHMARK(BM_SearchContentsMatchingCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchContentsAnyCase)->Unit(benchmark::kMillisecond);

// Both images loaded from their files and compared, as the compare window does.
void BM_CompareTwoImages(benchmark::State& state) {
  Workspace& w = Files();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  FirmwareComparison comparison(app);
  comparison.Paths = {w.first, w.second};
  comparison.Types = {kType, kType};
  for (auto _ : state) {
    comparison.Compare();
    if (comparison.Different() != 0 || comparison.Missing() != 0 || !prompt.Messages.empty()) {
      state.SkipWithError("the images did not compare equal");
      break;
    }
  }
}
BENCHMARK(BM_CompareTwoImages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
