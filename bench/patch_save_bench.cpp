// Opening and saving the largest patch files the types allow against a plain read and write of
// the same bytes: a Philips patch of 2 MB with seven full sections, and a Strong record file of
// 16 MB whose seven sections lie among records of other blocks. Every save lays every section anew
// (one byte of one file of each changes) and reads the file back before it writes it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/plaincopy.h"
#include "firmware/firmware.h"
#include "fixtures/patchfile.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 7;
constexpr int kFilesPerDirectory = 8;
// The eight files of a directory are 1000 to 1007 bytes long, 8028 together, so seven directories
// hold 56196 bytes. That leaves 9340 of a section's 65536 bytes for its names and tables; raising
// any of the three constants uses up this room.
constexpr size_t kFileSize = 1000;

// Seven sections of directories that fill most of their 64 KB.
std::vector<fixtures::PatchSection> FullSections(int first) {
  // Sections are numbered from first to first + 6: the Philips file takes 1 to 7, the Strong file
  // 0 to 6.
  std::vector<fixtures::PatchSection> sections;
  for (int s = first; s < first + 7; ++s) {
    fixtures::PatchSection section;
    section.Number = s;
    for (int d = 0; d < kDirectories; ++d) {
      fixtures::FixtureDirectory dir;
      dir.Name = "D" + std::to_string(s) + "_" + std::to_string(d);
      for (int f = 0; f < kFilesPerDirectory; ++f) {
        fixtures::FixtureFile file;
        file.Name = "F" + std::to_string(d) + "N" + std::to_string(f) + ".da0";
        file.Data.resize(kFileSize + static_cast<size_t>(f));
        for (size_t i = 0; i < file.Data.size(); ++i) {
          // The remainder is at most 0x7E, so the bytes stay within 0x80 to 0xFE. For section 3,
          // file 2, byte 5: 155 + 6 = 161, 161 % 127 = 34, stored as 0xA2.
          file.Data[i] = static_cast<uint8_t>(0x80 + (i * 31 + static_cast<size_t>(s * f)) % 0x7F);
        }
        dir.Files.push_back(std::move(file));
      }
      section.Directories.push_back(std::move(dir));
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

// Holds both source files and the path the benchmarks write to. The process id in the directory's
// name keeps simultaneous runs apart, and the destructor removes the directory with all its
// contents.
struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("patch_save_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    Write(philips, "philips.bin",
          fixtures::BuildPatchFile({.Type = 14, .Sections = FullSections(1)}).Bytes);
    // 16 MB of records: the seven sections' blocks behind the records of other blocks.
    std::vector<uint32_t> others;
    // A record takes 0x10008 bytes, so 255 whole ones fit in 16 MB; less the seven sections, 248
    // are left. Their addresses step by 0x10000 from 0x01000000 to 0x01F70000, so no two of them
    // coincide.
    for (uint32_t r = 0; r < 0x1000000 / 0x10008 - 7; ++r)
      others.push_back(0x01000000u + 0x10000u * r);
    Write(strong, "strong.bin",
          fixtures::BuildPatchFile(
              {.Type = 17, .Sections = FullSections(0), .OtherRecordAddresses = others})
              .Bytes);
    target = (dir / "target.bin").string();
  }
  ~Workspace() { fs::remove_all(dir); }

  // Stores the full path in the member passed as path and writes the file there. dir must be set
  // before the call, and the stream closes on return, so the file is complete before a benchmark
  // opens it.
  void Write(std::string& path, const char* name, const std::vector<uint8_t>& bytes) {
    path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir;
  std::string philips;
  std::string strong;
  std::string target;
};

Workspace& Files() {
  static Workspace w;
  return w;
}

// Each iteration opens the source anew, changes a file in each section and saves to the target.
// The source is never written, so all iterations start from the same bytes. The prompt and
// messages are set up once, outside the timing.
void OpenEditAndSave(benchmark::State& state, int type, const std::string& source) {
  Workspace& w = Files();
  ScriptedPrompt prompt;
  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  for (auto _ : state) {
    // Declared before the firmware object, which is given a reference to it, so that it is
    // destroyed after it.
    TNodeTree tree;
    TFirmware fw(source, type, tree, app);
    if (!fw.Loaded) {
      state.SkipWithError("the patch did not open");
      break;
    }
    const TTreeNode* root = tree.GetFirstNode();
    for (int s = 0; s < root->Count(); ++s) {
      // Below the root come sections, then directories, then files; this is the first file of the
      // section's first directory.
      TTreeNode* file = root->Child(s)->Child(0)->Child(0);
      std::vector<uint8_t> bytes = file->Data().Data;
      // Flips one bit in a copy, leaving the length as it was: the fixture's first byte 0x80
      // becomes 0xC0. The index needs a file that isn't empty, which the fixture's sizes ensure.
      bytes[0] ^= 0x40;
      SetNodeBytes(file, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // One answer is queued for each save, before the call, and names the target as the place to
    // write.
    prompt.SaveAnswers.push_back({true, w.target, 0, {}});
    if (!fw.Save()) {
      state.SkipWithError("the patch did not save");
      break;
    }
  }
  // Counts the source's size once per iteration although it is both read and written, the same
  // size the plain copies are given, so the rates can be compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(source)));
}

void BM_OpenEditAndSavePhilipsPatch(benchmark::State& state) {
  // The type must be the one the workspace built the file with: 14 here, 17 for the Strong file.
  OpenEditAndSave(state, 14, Files().philips);
}
BENCHMARK(BM_OpenEditAndSavePhilipsPatch)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWritePhilipsPatch(benchmark::State& state) {
  bench::PlainReadAndWrite(state, Files().philips, Files().target, fs::file_size(Files().philips));
}
BENCHMARK(BM_PlainReadAndWritePhilipsPatch)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndReplacingWritePhilipsPatch(benchmark::State& state) {
  bench::PlainReadAndReplacingWrite(state, Files().philips, Files().target,
                                    fs::file_size(Files().philips));
}
BENCHMARK(BM_PlainReadAndReplacingWritePhilipsPatch)->Unit(benchmark::kMillisecond);

void BM_OpenEditAndSaveStrongPatch(benchmark::State& state) {
  OpenEditAndSave(state, 17, Files().strong);
}
BENCHMARK(BM_OpenEditAndSaveStrongPatch)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWriteStrongPatch(benchmark::State& state) {
  bench::PlainReadAndWrite(state, Files().strong, Files().target, fs::file_size(Files().strong));
}
BENCHMARK(BM_PlainReadAndWriteStrongPatch)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndReplacingWriteStrongPatch(benchmark::State& state) {
  bench::PlainReadAndReplacingWrite(state, Files().strong, Files().target,
                                    fs::file_size(Files().strong));
}
BENCHMARK(BM_PlainReadAndReplacingWriteStrongPatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
