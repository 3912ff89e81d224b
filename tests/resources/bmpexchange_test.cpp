// Palettes, images and icons exchanged with BMP files that other programs write and read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"
#include "resources/iconlib.h"
#include "resources/image.h"
#include "resources/palette.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;

// An even width matters here: an icon stores width / 2 bytes a row, so with an odd width its last
// column would not come back and the colour checks on the drawn icon would fail.
constexpr int kWidth = 6;
constexpr int kHeight = 3;

// Nine colours, none repeated, so that every tool keeps them apart.
RgbColor Colour(int x, int y) {
  // All nine colours occur in the 6 x 3 picture, and nine fit the 16 entries of a 4-bit file. For
  // example (5, 1) gives (10 + 3) % 9 = 4, which is black.
  static const RgbColor kColours[] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},
                                      {10, 20, 30},  {0, 0, 0},       {255, 255, 255},
                                      {128, 64, 32}, {200, 200, 100}, {7, 150, 250}};
  return kColours[(x * 2 + y * 3) % 9];
}

class BmpExchange : public ::testing::Test {
 protected:
  // The resources start with small placeholder contents that the tests overwrite. The collection
  // holds one icon, so index 0 is valid for a replace, and an insert after 0 lands at index 1.
  void SetUp() override {
    palette_ = TMHWPalette::Create(testing::AddResourceNode(
        tree_, "MAIN.LUT", testing::PaletteFile(std::vector<testing::PaletteColour>(16))));
    image_ = TMHWImage::Create(
        testing::AddResourceNode(tree_, "PIC.IMA", testing::ImageFile(2, 2, {0x11, 0x11})));
    icons_ = TMHWIconLib::Create(testing::AddResourceNode(
        tree_, "SET.ICO",
        testing::IconCollectionFile({{.Name = "x", .Width = 2, .Height = 1, .Pixels = {0x12}}})));
    // A fatal failure in SetUp keeps the test body from running, so the tests use the three
    // pointers without checking them again.
    ASSERT_TRUE(palette_ && image_ && icons_);
  }
  std::string File(const std::string& name) const { return dir_.Path(name); }

  // The commands that turn File("picture.ppm") into a 4-bit BMP file named after them.
  std::vector<std::string> Writers() const {
    // Both commands end just where the output name belongs, after "BMP3:" or ">", so the caller
    // completes them by appending a path.
    std::vector<std::string> commands;
    if (testing::HasProgram("convert")) {
      commands.push_back("convert " + File("picture.ppm") + " -type Palette BMP3:");
    }
    if (testing::HasProgram("ppmtobmp")) {
      commands.push_back("ppmtobmp -bpp 4 " + File("picture.ppm") + " >");
    }
    return commands;
  }
  // The commands that print a BMP file as plain PNM text.
  std::vector<std::string> Readers() const {
    std::vector<std::string> commands;
    if (testing::HasProgram("convert")) commands.push_back("convert %s -compress none PPM:-");
    if (testing::HasProgram("bmptopnm")) commands.push_back("bmptopnm -plain %s");
    return commands;
  }
  // Puts the file name in place of the "%s" that the commands from Readers() carry; the 2 is the
  // length of that mark. ASSERT_EQ cannot be used in a function that returns a value, so a failed
  // command is recorded and parsing goes on with whatever text came back.
  testing::PnmPicture Read(const std::string& reader, const std::string& file) const {
    std::string command = reader;
    command.replace(command.find("%s"), 2, file);
    std::string text;
    EXPECT_EQ(testing::RunCommand(command, &text), 0) << command;
    return testing::ParsePlainPnm(text);
  }

  // Members are destroyed in reverse order, so the resources go before the tree that holds the
  // nodes they were created from.
  TNodeTree tree_;
  std::unique_ptr<TMHWPalette> palette_;
  std::unique_ptr<TMHWImage> image_;
  std::unique_ptr<TMHWIconLib> icons_;
  testing::TempDir dir_{"bmpexchange"};
};

TEST_F(BmpExchange, FilesOfOtherProgramsGiveThePictureBack) {
  const std::vector<std::string> writers = Writers();
  if (writers.empty()) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
  // Plain PPM: the P3 mark, the size, the largest sample value, then one red, green and blue
  // triple per pixel, row by row from the top.
  std::string ppm = "P3\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const RgbColor c = Colour(x, y);
      ppm += std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B) + "\n";
    }
  }
  testing::WriteWholeFile(File("picture.ppm"), Bytes(ppm.begin(), ppm.end()));
  int n = 0;
  for (const std::string& writer : writers) {
    SCOPED_TRACE(writer);
    // The counter gives the writers separate files, made0.bmp and made1.bmp, so one tool's result
    // cannot pass for the other's.
    const std::string bmp = File("made" + std::to_string(n++) + ".bmp");
    ASSERT_EQ(testing::RunCommand(writer + bmp), 0);
    // The palette takes the file's colours, the image and the icon its pixel values: drawn
    // together they show the picture.
    ASSERT_TRUE(palette_->ImportBmpPalette(bmp));
    ASSERT_TRUE(image_->ImportBmp(bmp));
    ASSERT_TRUE(icons_->ReplaceIconFromBmp(bmp, 0));
    Bitmap drawnImage;
    Bitmap drawnIcon;
    // A tool may put its colour table in whatever order it likes, so the pixel values are not
    // predictable. Comparing colours after drawing through the imported palette makes that order
    // irrelevant.
    image_->DrawToBitmap(drawnImage, *palette_);
    ASSERT_TRUE(icons_->DrawIconToBitmap(0, drawnIcon, *palette_));
    ASSERT_EQ(drawnImage.Width(), kWidth);
    ASSERT_EQ(drawnImage.Height(), kHeight);
    ASSERT_EQ(drawnIcon.Width(), kWidth);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(drawnImage.PixelColor(x, y), Colour(x, y)) << x << "," << y;
        EXPECT_EQ(drawnIcon.PixelColor(x, y), Colour(x, y)) << x << "," << y;
      }
    }
    // A BMP colour table has no drawing mode, so the import has to set one, also for entries
    // beyond the nine colours of the picture.
    for (const TPaletteEntry& e : palette_->Entries) EXPECT_EQ(e.Mode, kModeOpaque);
  }
}

TEST_F(BmpExchange, OtherProgramsReadTheExportedFiles) {
  const std::vector<std::string> readers = Readers();
  if (readers.empty()) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
  // The 16 colours all differ, and none is white; entry 15 is (255, 115, 120). The modes run
  // through 0, 1 and 2, and the comparison below ignores them, so a mode must not alter an
  // exported colour.
  for (int i = 0; i < 16; ++i) {
    palette_->Entries[static_cast<size_t>(i)] = {.R = static_cast<uint8_t>(i * 17),
                                                 .G = static_cast<uint8_t>(100 + i),
                                                 .B = static_cast<uint8_t>(255 - i * 9),
                                                 .Mode = static_cast<uint8_t>(i % 3)};
  }
  // Pixel (x, y) has the value (x + 3 y) & 15.
  testing::WriteWholeFile(
      File("source.bmp"),
      testing::BmpFile({.Width = kWidth,
                        .Height = kHeight,
                        .Bits = 4,
                        .Table = std::vector<RgbColor>(16, kWhite),
                        .Rows = testing::Rows4(kWidth, kHeight,
                                               [](int x, int y) { return uint8_t(x + 3 * y); })}));
  // The source file's table is all white, and its palette is not imported. An export that used the
  // file's colours instead of palette_ would therefore come out white and fail.
  ASSERT_TRUE(image_->ImportBmp(File("source.bmp")));
  ASSERT_TRUE(icons_->InsertIconFromBmp(File("source.bmp"), 0));
  ASSERT_TRUE(image_->ExportBmp(File("image.bmp"), *palette_));
  // Index 1 is the icon just inserted after icon 0.
  ASSERT_TRUE(icons_->ExportIconBmp(File("icon.bmp"), 1, *palette_));
  for (const std::string& reader : readers) {
    for (const char* name : {"image.bmp", "icon.bmp"}) {
      SCOPED_TRACE(reader + " " + name);
      const testing::PnmPicture p = Read(reader, File(name));
      ASSERT_EQ(p.Width, kWidth);
      ASSERT_EQ(p.Height, kHeight);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // Same formula as the source pixels. At (5, 2) it gives 5 + 6 = 11, the highest entry
          // this picture reaches.
          const TPaletteEntry& e = palette_->Entries[static_cast<size_t>((x + 3 * y) & 15)];
          EXPECT_EQ(p.At(x, y), (RgbColor{e.R, e.G, e.B})) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessera
