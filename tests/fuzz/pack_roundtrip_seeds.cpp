// Seeds for the round-trip target: the kinds of content images hold, under each flag value.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/sample_bytes.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using namespace tessera::testing;
  const std::vector<uint8_t> samples[] = {CodeLikeBytes(3000, 1), PixelBytes(3000, 2),
                                          TextBytes(3000, 3), std::vector<uint8_t>(300, 0)};
  int i = 0;
  for (const auto& sample : samples) {
    for (uint8_t flags = 0; flags < 8; ++flags) {
      std::ofstream out(dir / ("seed" + std::to_string(i++)), std::ios::binary);
      out.put(static_cast<char>(flags));
      out.write(reinterpret_cast<const char*>(sample.data()),
                static_cast<std::streamsize>(sample.size()));
    }
  }
  return 0;
}
