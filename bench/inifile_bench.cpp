// Loading a language: the 415 "Translation" keys of one section read from a large language file,
// as the language switch does, against a plain read of the same bytes. The keys are spread over
// the file between short lines of notes, so a reader that scans the file for each key pays for
// its whole length again and again.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/inifile.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 415;
constexpr const char* kSection = "English";

std::string LanguageText(size_t targetSize) {
  const std::string filler = "Note=by hand\r\n";
  // Room for the header and the key lines themselves.
  const size_t fillerPerKey = (targetSize - 64 * kKeys) / kKeys / filler.size();
  std::string text = "[" + std::string(kSection) + "]\r\n";
  for (int k = 0; k < kKeys; ++k) {
    for (size_t i = 0; i < fillerPerKey; ++i) text += filler;
    text += "Translation" + std::to_string(k) + "=Text number " + std::to_string(k) + "\r\n";
  }
  return text;
}

class LanguageFile {
 public:
  explicit LanguageFile(size_t size) {
    dir_ = fs::temp_directory_path() /
           ("inifile_bench." + std::to_string(::getpid()) + "." + std::to_string(size));
    fs::create_directories(dir_);
    path_ = (dir_ / "English.ini").string();
    std::ofstream(path_, std::ios::binary) << LanguageText(size);
  }
  ~LanguageFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

size_t MegaBytes(const benchmark::State& state) {
  // Just below the size limit of an INI file for the largest case.
  return (static_cast<size_t>(state.range(0)) << 20) - 4096;
}

void LoadLanguage(benchmark::State& state) {
  const LanguageFile file(MegaBytes(state));
  const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("Translation" + std::to_string(i));
    return k;
  }();
  for (auto _ : state) {
    const TIniFile ini(file.Path());
    for (const std::string& key : keys) {
      benchmark::DoNotOptimize(ini.ReadString(kSection, key, "missing"));
    }
  }
  const TIniFile check(file.Path());
  if (check.ReadString(kSection, "Translation414", "") != "Text number 414") std::abort();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file.Path())));
}

void ReadFileOnly(benchmark::State& state) {
  const LanguageFile file(MegaBytes(state));
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    if (ReadFileLimited(file.Path(), TIniFile::kMaxFileSize, bytes) != ReadStatus::Ok) {
      std::abort();
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

BENCHMARK(LoadLanguage)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileOnly)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera

BENCHMARK_MAIN();
