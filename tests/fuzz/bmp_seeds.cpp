// Writes small BMP files of every depth we write into the directory given as the first argument.
#include <filesystem>
#include <string>

#include "fixtures/externaltool.h"
#include "platform/bmpfile.h"

int main(int argc, char** argv) {
  using namespace tessera;
  if (argc < 2) return 1;
  std::filesystem::create_directories(argv[1]);
  int n = 0;
  for (int bits : {1, 4, 8, 24}) {
    Bitmap b(5, 3, bits);
    if (b.IsIndexed()) b.SetColorTable({kBlack, kWhite});
    for (int x = 0; x < 5; ++x) {
      if (b.IsIndexed()) {
        b.SetPixelIndex(x, x % 3, 1);
      } else {
        b.SetPixelColor(x, x % 3, {static_cast<uint8_t>(x * 50), 1, 2});
      }
    }
    testing::WriteWholeFile(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".bmp",
                            EncodeBmp(b));
  }
  return 0;
}
