/*
 * Exercises a 4-bit image resource from its packed tree node through drawing, saving and the
 * exchange of BMP files. The raw form is two big-endian 16-bit sizes, width then height, followed
 * by width / 2 bytes per row with the left pixel in the high four bits, so the last column of an
 * odd width has no storage and shows as black or value 0. The fixture loads a palette before each
 * test; Make then puts raw bytes into a new node and builds the image from it. Refused input is
 * checked for its message and, for imports, for an unchanged buffer.
 */
#include "resources/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"
#include "platform/bmpfile.h"
#include "resources/pixels.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::PaletteColour;

// Entry i is (i * 16, 255 - i * 16, i) with the modes transparent, opaque and half transparent in
// turn.
std::vector<PaletteColour> Colours() {
  std::vector<PaletteColour> c;
  for (int i = 0; i < 16; ++i) {
    c.push_back({.R = static_cast<uint8_t>(i * 16),
                 .G = static_cast<uint8_t>(255 - i * 16),
                 .B = static_cast<uint8_t>(i),
                 .Mode = static_cast<uint8_t>(i % 3)});
  }
  return c;
}

// Takes the vector by value, so the caller's bytes stay whole. It shortens only while n is below
// the size; a larger n would append zeros.
Bytes CutShort(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

// Must follow the same formula as Colours, because drawn and exported pixels are compared with it;
// entry 15 gives (240, 15, 15).
RgbColor ColourOf(int i) {
  return {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16),
          static_cast<uint8_t>(i)};
}

class ImageTest : public ::testing::Test {
 protected:
  // The palette node goes into the same tree as the images. A failed assertion here keeps the test
  // body from running with a null palette_.
  void SetUp() override {
    palette_ = TMHWPalette::Create(
        testing::AddResourceNode(tree_, "MAIN.LUT", testing::PaletteFile(Colours())));
    ASSERT_TRUE(palette_);
  }
  // Adds another LOGO.IMA node on each call and points node_ at it, so node_ belongs to the image
  // made last. A refusal comes back as a null pointer with the reason in why.
  std::unique_ptr<TMHWImage> Make(const Bytes& raw, ResourceStatus* why = nullptr) {
    node_ = testing::AddResourceNode(tree_, "LOGO.IMA", raw);
    return TMHWImage::Create(node_, why);
  }
  std::string File(const std::string& name) const { return dir_.Path(name); }

  // Declared before palette_ and therefore destroyed after it, so the tree outlives the palette
  // created from one of its nodes.
  TNodeTree tree_;
  TTreeNode* node_ = nullptr;
  std::unique_ptr<TMHWPalette> palette_;
  testing::TempDir dir_{"image"};
};

TEST_F(ImageTest, KeepsItsBytesAndSavesThemBackUnchanged) {
  const Bytes pixels = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  // The four files cover an even width, a 3 x 2 image with one byte per row, a width of 1 that
  // stores no pixel bytes, and a 2 x 2 image with two bytes more than its rows need, which must be
  // kept too.
  for (const Bytes& raw : {testing::ImageFile(4, 4, pixels), testing::ImageFile(3, 2, {0x1F, 2}),
                           testing::ImageFile(1, 7, {}), testing::ImageFile(2, 2, {7, 8, 9, 9})}) {
    auto image = Make(raw);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Buffer(), raw);
    EXPECT_EQ(image->DataSize(), static_cast<int32_t>(raw.size()));
    EXPECT_EQ(image->Width(), raw[0] << 8 | raw[1]);
    EXPECT_EQ(image->Height(), raw[2] << 8 | raw[3]);
    ASSERT_TRUE(image->SaveToNode());
    // The whole raw file must be packed exactly as the reference packer does it, and unpacking
    // must lead back to the same bytes.
    EXPECT_EQ(node_->Data().Data, testing::ReferencePackData(raw, 7));
    EXPECT_EQ(testing::ReferenceUnpackData(node_->Data().Data, 100000).Data, raw);
  }
}

TEST_F(ImageTest, RefusesAHeaderThatPromisesMoreThanTheFileHolds) {
  struct Row {
    const char* what;
    Bytes raw;
  };
  // The bytes needed are width / 2 * height: 100 x 100 asks for 5000 and gets 10, and 5 x 3 asks
  // for 2 * 3 = 6 and gets 5. For 65535 x 65535 the product is 2147385345, close to the top of a
  // signed 32-bit integer.
  const Row rows[] = {
      {"no header", {0x00, 0x04, 0x00}},
      {"empty", {}},
      {"100 x 100 over ten bytes", testing::ImageFile(100, 100, Bytes(10, 0x12))},
      {"65535 x 65535 over two bytes", testing::ImageFile(65535, 65535, {1, 2})},
      {"one byte short", testing::ImageFile(5, 3, Bytes(5, 0))},
  };
  for (const Row& row : rows) {
    ResourceStatus why;
    EXPECT_FALSE(Make(row.raw, &why)) << row.what;
    EXPECT_EQ(why.OwnText(), kMalformedResourceMessage) << row.what;
  }
}

TEST_F(ImageTest, DrawsEachPixelInItsPaletteColourWhateverTheMode) {
  // 3 x 2: the third column is not stored. Entry 0 is transparent, 1 opaque, 2 half transparent.
  auto image = Make(testing::ImageFile(3, 2, {0x1F, 0x20}));
  ASSERT_TRUE(image);
  // Starts with another size and a colour of its own, so the checks fail if drawing keeps the old
  // dimensions or leaves the unstored column unpainted.
  Bitmap bitmap(7, 7, 24);
  bitmap.Fill({1, 2, 3});
  image->DrawToBitmap(bitmap, *palette_);
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  ASSERT_EQ(bitmap.BitsPerPixel(), 24);
  struct Pixel {
    int x, y;
    RgbColor want;
  };
  // 0x1F gives the values 1 and 15 for row 0, and 0x20 gives 2 and 0 for row 1. Value 0 is drawn
  // as (0, 255, 0), which differs from the black of the missing column.
  for (const Pixel& p :
       {Pixel{0, 0, ColourOf(1)}, Pixel{1, 0, ColourOf(15)}, Pixel{0, 1, ColourOf(2)},
        Pixel{1, 1, ColourOf(0)}, Pixel{2, 0, kBlack}, Pixel{2, 1, kBlack}}) {
    EXPECT_EQ(bitmap.PixelColor(p.x, p.y), p.want) << p.x << "," << p.y;
  }
  // The mode plays no part, and the bytes hold blue, green, red.
  EXPECT_EQ(bitmap.ScanLine(0)[0], ColourOf(1).B);
  EXPECT_EQ(bitmap.ScanLine(0)[2], ColourOf(1).R);
}

TEST(PixelRows, DrawOnlyAsFarAsTheBytesGo) {
  // Value-initialised, so the entries not set below are black.
  PaletteEntries palette{};
  palette[1] = {.R = 200, .G = 100, .B = 50, .Mode = 0};
  palette[2] = {.R = 9, .G = 9, .B = 9, .Mode = 1};
  // Rows of 50 bytes, ten of them stored: the first 20 pixels of row 0 and nothing else.
  const Bytes ten(10, 0x12);
  Bitmap bitmap;
  DrawPixels(bitmap, 100, 100, ten, palette);
  ASSERT_EQ(bitmap.Width(), 100);
  for (int x = 0; x < 20; ++x) {
    // Each byte 0x12 holds value 1 for the even pixel and value 2 for the odd one.
    EXPECT_EQ(bitmap.PixelColor(x, 0), (x % 2 == 0 ? RgbColor{200, 100, 50} : RgbColor{9, 9, 9}));
  }
  EXPECT_EQ(bitmap.PixelColor(20, 0), kBlack);
  EXPECT_EQ(bitmap.PixelColor(0, 1), kBlack);
  EXPECT_EQ(bitmap.PixelColor(99, 99), kBlack);
  // The same for an export: rows past the bytes are pixel value 0.
  const Bitmap four = PixelsToBitmap(100, 3, ten, palette);
  EXPECT_EQ(four.PixelIndex(19, 0), 2);
  EXPECT_EQ(four.PixelIndex(20, 0), 0);
  EXPECT_EQ(four.PixelIndex(0, 2), 0);
  EXPECT_EQ(four.ColorTable().at(1), (RgbColor{200, 100, 50}));
}

TEST_F(ImageTest, ExportWritesAFourBitFileWithThePaletteAndImportReadsItBack) {
  struct Row {
    uint16_t width, height;
  };
  // These sizes store 6, 4, 0 and 5 pixel bytes. Their widths differ, which keeps the file names
  // apart.
  for (const Row& r : {Row{4, 3}, Row{5, 2}, Row{1, 1}, Row{10, 1}}) {
    Bytes pixels;
    for (size_t i = 0; i < PixelBytesOf(r.width, r.height); ++i) {
      pixels.push_back(static_cast<uint8_t>(i * 37 + 5));
    }
    const Bytes raw = testing::ImageFile(r.width, r.height, pixels);
    auto image = Make(raw);
    ASSERT_TRUE(image);
    const std::string name = File("out" + std::to_string(r.width) + ".bmp");
    ASSERT_TRUE(image->ExportBmp(name, *palette_));
    const BmpPicture back = LoadBmpFile(name);
    EXPECT_EQ(back.FileBitsPerPixel, 4);
    ASSERT_EQ(back.Image.Width(), r.width);
    ASSERT_EQ(back.Image.Height(), r.height);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.Image.ColorTable().at(i), ColourOf(i));
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const size_t k = static_cast<size_t>(r.width / 2 * y + x / 2);
        // The column test comes first because k can lie past the data for the unstored column: at
        // 5 x 2 the pixel (4, 1) gives k = 2 * 1 + 2 = 4 with only 4 bytes there. width / 2 * 2 is
        // 4 for width 5 and 0 for width 1.
        const int want = x >= r.width / 2 * 2 ? 0 : (x % 2 == 0 ? pixels[k] >> 4 : pixels[k] & 15);
        EXPECT_EQ(back.Image.PixelIndex(x, y), want) << x << "," << y;
      }
    }
    // Starts from another size and content, so equality with raw shows that the import replaces
    // the header as well as the pixels.
    auto other = Make(testing::ImageFile(2, 1, {0x55}));
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->ImportBmp(name));
    EXPECT_EQ(other->Buffer(), raw);
  }
}

TEST_F(ImageTest, ImportTakesSizeAndPixelValuesOfFourBitFiles) {
  // Row 0 holds 0 to 4 and row 1 holds 5 to 9. Without the fifth column the stored bytes are 01 23
  // and 56 78, the same for both row orders of the file.
  const auto rows = testing::Rows4(5, 2, [](int x, int y) { return uint8_t(x + 5 * y); });
  // The file's own colours are ignored: pixel value i shows palette entry i.
  const std::vector<RgbColor> table(16, RgbColor{1, 1, 1});
  for (bool topDown : {false, true}) {
    testing::WriteWholeFile(File("in.bmp"), testing::BmpFile({.Width = 5,
                                                              .Height = 2,
                                                              .Bits = 4,
                                                              .Table = table,
                                                              .Rows = rows,
                                                              .TopDown = topDown}));
    auto image = Make(testing::ImageFile(2, 2, {0x11, 0x22}));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->ImportBmp(File("in.bmp")));
    EXPECT_EQ(image->DataSize(), 8);
    EXPECT_EQ(image->Buffer(), (Bytes{0x00, 0x05, 0x00, 0x02, 0x01, 0x23, 0x56, 0x78}));
    Bitmap drawn;
    image->DrawToBitmap(drawn, *palette_);
    EXPECT_EQ(drawn.PixelColor(3, 1), ColourOf(8));
    EXPECT_EQ(drawn.PixelColor(4, 1), kBlack) << "the fifth column is not stored";
  }
}

TEST_F(ImageTest, ImportRefusalsLeaveTheImageAsItWas) {
  struct Row {
    const char* what;
    Bytes file;  // empty: no file
    ResourceStatus want;
  };
  const std::vector<RgbColor> table(16, RgbColor{1, 2, 3});
  // A readable file of another depth gets the 16-colour message, while a damaged file and a
  // missing one each get their own.
  const Row rows[] = {
      {"8 bits",
       testing::BmpFile({.Width = 2, .Height = 1, .Bits = 8, .Table = table, .Rows = {{1, 2}}}),
       ResourceStatus::Refused(kMsgBitmapNot16Colours)},
      {"24 bits",
       testing::BmpFile({.Width = 1, .Height = 1, .Bits = 24, .Table = {}, .Rows = {{1, 2, 3}}}),
       ResourceStatus::Refused(kMsgBitmapNot16Colours)},
      {"cut short",
       CutShort(
           testing::BmpFile({.Width = 8,
                             .Height = 8,
                             .Bits = 4,
                             .Table = table,
                             .Rows = testing::Rows4(8, 8, [](int, int) { return uint8_t(3); })}),
           100),
       ResourceStatus::Refused(kNotABitmapMessage)},
      {"no file", {}, ResourceStatus::Refused(kMsgResourceCannotOpen)},
  };
  for (const Row& row : rows) {
    const Bytes raw = testing::ImageFile(3, 1, {0x12});
    auto image = Make(raw);
    ASSERT_TRUE(image);
    // row refers into the array, so the pointer difference is its index and gives each case its
    // own file name. For the last case, r3.bmp is not written.
    const std::string name = File(std::string("r") + std::to_string(&row - rows) + ".bmp");
    if (!row.file.empty()) testing::WriteWholeFile(name, row.file);
    const ResourceStatus s = image->ImportBmp(name);
    EXPECT_FALSE(s) << row.what;
    EXPECT_EQ(s.Position(), row.want.Position()) << row.what;
    EXPECT_EQ(s.OwnText(), row.want.OwnText()) << row.what;
    EXPECT_EQ(image->Buffer(), raw) << row.what;
  }
}

}  // namespace
}  // namespace tessera
