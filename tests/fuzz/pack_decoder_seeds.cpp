// Seeds for the decoder target: real streams of the kinds of content images hold.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/pack.h"
#include "fixtures/sample_bytes.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using namespace tessera::testing;
  const std::vector<uint8_t> samples[] = {CodeLikeBytes(3000, 1), PixelBytes(3000, 2),
                                          TextBytes(3000, 3), std::vector<uint8_t>(3000, 0)};
  int i = 0;
  for (const auto& sample : samples) {
    const std::vector<uint8_t> stream = tessera::PackData(sample);
    std::ofstream out(dir / ("seed" + std::to_string(i++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.data()),
              static_cast<std::streamsize>(stream.size()));
  }
  return 0;
}
