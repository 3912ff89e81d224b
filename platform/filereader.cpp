/*
 * Measures a regular file and reads one whole, in two separate calls: the size found by the first
 * can be handed to the second, which fails if the length differs by then.
 */
#include "platform/filereader.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace tessera {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::optional<uint64_t> RegularFileSize(const std::string& path) {
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return std::nullopt;
  struct stat st {};
  if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(st.st_size);
}

bool ReadFileExactly(const std::string& path, uint64_t size, std::vector<uint8_t>& buffer,
                     size_t padding) {
  // Keeps the sum below from wrapping round: a wrapped sum would give a buffer smaller than the
  // number of bytes that fread is then told to store.
  if (size > SIZE_MAX - padding) return false;
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  buffer.assign(static_cast<size_t>(size) + padding, 0);
  const size_t got =
      size == 0 ? 0 : std::fread(buffer.data(), 1, static_cast<size_t>(size), f.get());
  // The file must end where its size said: one more byte means it grew since it was measured.
  if (got != size || std::fgetc(f.get()) != EOF || std::ferror(f.get())) {
    buffer.clear();
    return false;
  }
  return true;
}

}  // namespace tessera
