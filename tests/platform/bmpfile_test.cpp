/*
 * Checks the BMP encoder and decoder from three sides: against bytes laid out by hand, against
 * each other in round trips, and against ImageMagick and netpbm where these are installed. HandBmp
 * builds input for Decode, including headers and damaged files that are not taken from the
 * encoder. Results are compared as colours where the stored form may differ, and as scan line
 * bytes where it must not. The tests that need real files work in a TempDir, and those that need
 * outside programs skip themselves when neither tool is found.
 */
#include "platform/bmpfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

using testing::TempDir;

// Stores the low n bytes of v little-endian, the byte order of BMP fields. It overwrites and never
// grows b, so the range must already exist, and n may be at most 4 because a 32-bit value cannot
// be shifted further. A height of -2 arrives as 0xFFFFFFFE and is stored as FE FF FF FF.
void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file laid out by hand. `rows` are the stored rows in file order, each padded here.
struct HandBmp {
  // Selects the layout in Bytes(): 12 gives the core header with 16-bit sizes, other values the
  // field positions of the 40-byte header. Those fields end at offset 50, so a value other than 12
  // must be at least 36.
  uint32_t HeaderSize = 40;
  int32_t Width = 0;
  // Negative means the rows are stored top-down, which only the 32-bit field of the longer headers
  // can express here.
  int32_t Height = 0;
  uint16_t Bits = 1;
  uint32_t Compression = 0;
  // Written as it stands, not derived from Table, so a test can let the two disagree. Zero stands
  // for the full table of the depth, and the core header has no such field.
  uint32_t ColorsUsed = 0;
  std::vector<uint32_t> Masks;              // written after a 40-byte header
  std::vector<std::vector<uint8_t>> Table;  // entries as stored: B, G, R (, 0)
  std::vector<std::vector<uint8_t>> Rows;

  std::vector<uint8_t> Bytes() const {
    // Starting from zeros leaves the fields that are not set below, such as the reserved words,
    // image size and resolution, at 0.
    std::vector<uint8_t> b(14 + HeaderSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 14, HeaderSize, 4);
    if (HeaderSize == 12) {
      Put(b, 18, static_cast<uint32_t>(Width), 2);
      Put(b, 20, static_cast<uint32_t>(Height), 2);
      Put(b, 22, 1, 2);
      Put(b, 24, Bits, 2);
    } else {
      Put(b, 18, static_cast<uint32_t>(Width), 4);
      Put(b, 22, static_cast<uint32_t>(Height), 4);
      Put(b, 26, 1, 2);
      Put(b, 28, Bits, 2);
      Put(b, 30, Compression, 4);
      Put(b, 46, ColorsUsed, 4);
    }
    for (uint32_t m : Masks) {
      b.resize(b.size() + 4);
      Put(b, b.size() - 4, m, 4);
    }
    for (const auto& e : Table) b.insert(b.end(), e.begin(), e.end());
    // The pixel offset can be filled in only now, when masks and table are in place and the rows
    // are not. With three four-byte entries after a 40-byte header it is 14 + 40 + 12 = 66.
    Put(b, 10, static_cast<uint32_t>(b.size()), 4);
    for (auto row : Rows) {
      // Stored rows are multiples of four bytes: 2 bytes grow to 4, 5 to 8, and 8 stay 8. The loop
      // works on a copy, so Rows keeps its unpadded data.
      row.resize((row.size() + 3) / 4 * 4, 0);
      b.insert(b.end(), row.begin(), row.end());
    }
    // The total file size is known only after the last row.
    Put(b, 2, static_cast<uint32_t>(b.size()), 4);
    return b;
  }
};

BmpPicture Decode(const std::vector<uint8_t>& bytes) {
  return DecodeBmp(ByteView(bytes.data(), bytes.size()));
}

// Lists the pixels from the top row down, left to right, so pictures can be compared whatever
// their depth, table or row order in the file.
std::vector<RgbColor> Colors(const Bitmap& b) {
  std::vector<RgbColor> c;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) c.push_back(b.PixelColor(x, y));
  }
  return c;
}

TEST(BmpFile, WritesTheStandardLayoutBottomUp) {
  Bitmap mono(5, 2, 1);
  mono.SetColorTable({kBlack, kWhite});
  const int rows[2][5] = {{0, 1, 0, 1, 1}, {1, 0, 0, 0, 1}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) mono.SetPixelIndex(x, y, static_cast<uint8_t>(rows[y][x]));
  }
  // Traced by hand: the pixels start at 14 + 40 + 2 * 4 = 62, and two rows of four bytes make 70
  // in total. The leftmost pixel is the highest bit, so the top row 0 1 0 1 1 becomes 01011000 =
  // 0x58 and the lower row 1 0 0 0 1 becomes 0x88.
  const std::vector<uint8_t> expected = {
      'B',  'M', 70, 0, 0,    0,   0,   0, 0, 0, 62, 0, 0, 0,  // file header
      40,   0,   0,  0, 5,    0,   0,   0, 2, 0, 0,  0, 1, 0,
      1,    0,  // size, width, height, planes, bits
      0,    0,   0,  0, 8,    0,   0,   0, 0, 0, 0,  0, 0, 0,
      0,    0,                               // compression, image size, resolution
      0,    0,   0,  0, 0,    0,   0,   0,   // colours used, important
      0,    0,   0,  0, 255,  255, 255, 0,   // colour table
      0x88, 0,   0,  0, 0x58, 0,   0,   0};  // bottom row first
  EXPECT_EQ(EncodeBmp(mono), expected);
}

TEST(BmpFile, EveryDepthRoundTripsThroughItsOwnFile) {
  // The sizes sit on the edges of row packing: 9 pixels at 1 bit spill into a second byte, 16
  // pixels at 4 bits fill 8 bytes with no padding, and one 24-bit pixel needs one byte of it. A
  // width or height of zero must survive as well.
  struct Case {
    int bits, width, height;
  } cases[] = {{1, 9, 3}, {1, 1, 1},  {1, 0, 4},  {4, 5, 3}, {4, 16, 2},
               {8, 3, 2}, {24, 3, 2}, {24, 1, 5}, {4, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    Bitmap b(c.width, c.height, c.bits);
    if (b.IsIndexed()) {
      std::vector<RgbColor> table;
      // At 8 bits the table gets just 3 of the 256 possible colours, which exercises the filling
      // up checked at the end. The pixel indices below are reduced by the same count, so they stay
      // inside the table.
      for (int i = 0; i < (c.bits == 8 ? 3 : (1 << c.bits)); ++i) {
        table.push_back({static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i),
                         static_cast<uint8_t>(i * 3)});
      }
      b.SetColorTable(table);
    }
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (b.IsIndexed()) {
          b.SetPixelIndex(x, y,
                          static_cast<uint8_t>((x * 7 + y * 3) % (c.bits == 8 ? 3 : 1 << c.bits)));
        } else {
          b.SetPixelColor(x, y, {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), 7});
        }
      }
    }
    const BmpPicture back = Decode(EncodeBmp(b));
    EXPECT_EQ(back.FileBitsPerPixel, c.bits);
    // These have to stop the test on a mismatch, because the row comparison below reads
    // b.RowBytes() bytes from both bitmaps.
    ASSERT_EQ(back.Image.BitsPerPixel(), c.bits);
    ASSERT_EQ(back.Image.Width(), c.width);
    ASSERT_EQ(back.Image.Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
      EXPECT_TRUE(std::equal(b.ScanLine(y), b.ScanLine(y) + b.RowBytes(), back.Image.ScanLine(y)))
          << "row " << y;
    }
    if (b.IsIndexed()) {
      // The file always carries the full table; entries the bitmap had none for come back black.
      std::vector<RgbColor> table = b.ColorTable();
      table.resize(size_t{1} << c.bits, kBlack);
      EXPECT_EQ(back.Image.ColorTable(), table);
    }
  }
}

TEST(BmpFile, ReadsHeaderVariantsRowOrdersAndColourMasks) {
  // 3 x 2 at 4 bits, stored top-down, with a three-colour table.
  HandBmp topDown;
  topDown.Width = 3;
  topDown.Height = -2;
  topDown.Bits = 4;
  topDown.ColorsUsed = 3;
  topDown.Table = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  // At 4 bits the high nibble is the left pixel: 0x01 0x20 gives indices 0, 1, 2 and 0x21 0x0F
  // gives 2, 1, 0. The last nibble F lies beyond the width and names no entry of the three-colour
  // table, so it must not count.
  topDown.Rows = {{0x01, 0x20}, {0x21, 0x0F}};
  BmpPicture p = Decode(topDown.Bytes());
  EXPECT_EQ(p.FileBitsPerPixel, 4);
  EXPECT_EQ(p.Image.ColorTable().size(), 3u);
  const RgbColor red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  EXPECT_EQ(Colors(p.Image), (std::vector<RgbColor>{red, green, blue, blue, green, red}));

  // The 12-byte core header with three-byte table entries; bits past the row's end are ignored.
  HandBmp core;
  core.HeaderSize = 12;
  core.Width = 3;
  core.Height = 2;
  core.Table = {{0, 0, 0}, {255, 255, 255}};
  core.Rows = {{0xBF}, {0x5F}};  // bottom row 1 0 1, top row 0 1 0
  p = Decode(core.Bytes());
  EXPECT_EQ(p.FileBitsPerPixel, 1);
  // Row 0 is the top one, stored second. Only three bits belong to the picture, so 0x5F (01011111)
  // is kept as 0x40 and 0xBF (10111111) as 0xA0, with the surplus ones cleared.
  EXPECT_EQ(p.Image.ScanLine(0)[0], 0x40);
  EXPECT_EQ(p.Image.ScanLine(1)[0], 0xA0);

  // 16 bits: five bits a channel by default, any masks with bit fields; 32 bits: B, G, R, unused.
  HandBmp rgb555;
  rgb555.Width = 2;
  rgb555.Height = 1;
  rgb555.Bits = 16;
  // The two little-endian words are 0x7C00 and 0x03E0, full red and full green. A five-bit 31 must
  // widen to 255, and the image becomes 24-bit while FileBitsPerPixel still reports 16.
  rgb555.Rows = {{0x00, 0x7C, 0xE0, 0x03}};
  p = Decode(rgb555.Bytes());
  EXPECT_EQ(p.FileBitsPerPixel, 16);
  EXPECT_EQ(p.Image.BitsPerPixel(), 24);
  EXPECT_EQ(Colors(p.Image), (std::vector<RgbColor>{red, green}));

  HandBmp rgb565 = rgb555;
  rgb565.Compression = 3;
  rgb565.Masks = {0xF800, 0x07E0, 0x001F};
  // The words are 0x001F and 0x0020. Green has six bits here, so its lowest step is 1 of 63, about
  // 4 of 255.
  rgb565.Rows = {{0x1F, 0x00, 0x20, 0x00}};  // full blue; the lowest step of green
  p = Decode(rgb565.Bytes());
  EXPECT_EQ(Colors(p.Image), (std::vector<RgbColor>{blue, {0, 4, 0}}));

  // Copied from the 555 picture, not the 565 one, so there are no masks and the default byte order
  // applies. The fourth byte, 99, must not reach the colours.
  HandBmp rgb32 = rgb555;
  rgb32.Bits = 32;
  rgb32.Rows = {{1, 2, 3, 99, 10, 20, 30, 99}};
  p = Decode(rgb32.Bytes());
  EXPECT_EQ(p.FileBitsPerPixel, 32);
  EXPECT_EQ(Colors(p.Image), (std::vector<RgbColor>{{3, 2, 1}, {30, 20, 10}}));

  // A longer information header (the 124-byte one) reads like the 40-byte one.
  HandBmp v5 = topDown;
  // The colour table now begins at 14 + 124 = 138, so the decoder has to find it by the header's
  // own size. The extra header bytes are zero.
  v5.HeaderSize = 124;
  p = Decode(v5.Bytes());
  EXPECT_EQ(Colors(p.Image), (std::vector<RgbColor>{red, green, blue, blue, green, red}));
}

TEST(BmpFile, RefusesMalformedFilesWithoutReadingPastThem) {
  HandBmp good;
  good.Width = 9;
  good.Height = 2;
  good.Bits = 4;
  // ColorsUsed stays 0, so sixteen entries are required. Nine 4-bit pixels take 5 bytes, padded to
  // 8, and the file is 14 + 40 + 64 + 16 = 134 bytes long.
  good.Table.assign(16, {1, 2, 3, 0});
  good.Rows = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  const std::vector<uint8_t> valid = good.Bytes();
  // Shows that the base file is accepted, so a refusal further down comes from the change made to
  // it.
  ASSERT_NO_THROW(Decode(valid));

  // Every cut of the file is refused.
  for (size_t n = 0; n < valid.size(); ++n) {
    const std::vector<uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(Decode(cut), BmpError) << "cut at " << n;
  }

  // Each change hits one header field by its fixed offset. The most negative height has no
  // positive counterpart in 32 bits, so it cannot simply be negated. The offset 0xFFFFFFF0 plus
  // the 16 bytes of rows would wrap to 0 in 32-bit arithmetic and seem to fit.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> mutate;
  } cases[] = {
      {"signature", [](auto& b) { b[1] = 'A'; }},
      {"unknown header size", [](auto& b) { Put(b, 14, 20, 4); }},
      {"header longer than the file", [](auto& b) { Put(b, 14, 4000, 4); }},
      {"negative width", [](auto& b) { Put(b, 18, 0xFFFFFFFF, 4); }},
      {"huge width", [](auto& b) { Put(b, 18, 70000, 4); }},
      {"huge height", [](auto& b) { Put(b, 22, 0x7FFFFFFF, 4); }},
      {"most negative height", [](auto& b) { Put(b, 22, 0x80000000, 4); }},
      {"two bits per pixel", [](auto& b) { Put(b, 28, 2, 2); }},
      {"run-length compression", [](auto& b) { Put(b, 30, 2, 4); }},
      {"bit fields on an indexed picture", [](auto& b) { Put(b, 30, 3, 4); }},
      {"pixel data past the end", [](auto& b) { Put(b, 10, static_cast<uint32_t>(b.size()), 4); }},
      {"pixel offset far beyond", [](auto& b) { Put(b, 10, 0xFFFFFFF0, 4); }},
      {"pixel data inside the header", [](auto& b) { Put(b, 10, 20, 4); }},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps the changes from adding up.
    std::vector<uint8_t> b = valid;
    c.mutate(b);
    EXPECT_THROW(Decode(b), BmpError) << c.what;
  }

  HandBmp badMask;
  badMask.Width = 1;
  badMask.Height = 1;
  badMask.Bits = 16;
  badMask.Compression = 3;
  // The red mask 0xF00F consists of two separate runs of bits, so no single shift and width
  // describes it. The row is complete, which rules out a short file as the reason for the refusal.
  badMask.Masks = {0xF00F, 0x0F0, 0};
  badMask.Rows = {{0, 0}};
  EXPECT_THROW(Decode(badMask.Bytes()), BmpError);

  HandBmp shortTable = good;
  shortTable.Table.clear();
  shortTable.Rows.clear();
  // Without rows, the missing table is all that can be wrong: the file ends at byte 54, where
  // sixteen entries should start. A height of zero is no reason to refuse, as the round trips
  // show.
  shortTable.Height = 0;
  EXPECT_THROW(Decode(shortTable.Bytes()), BmpError);
}

TEST(BmpFile, FilesThatCannotBeOpenedOrWrittenRaise) {
  TempDir dir("bmp");
  EXPECT_THROW(LoadBmpFile(dir.Path("missing.bmp")), BmpError);
  EXPECT_THROW(SaveBmpFile(dir.Path("no/such/dir/x.bmp"), Bitmap(1, 1, 24)), BmpError);

  Bitmap b(2, 2, 24);
  // Three different channel values would expose a swap of red and blue.
  b.SetPixelColor(1, 0, {1, 2, 3});
  const std::string name = dir.Path("x.bmp");
  testing::WriteWholeFile(name, {'j', 'u', 'n', 'k'});
  SaveBmpFile(name, b);  // replaces the file
  EXPECT_EQ(Colors(LoadBmpFile(name).Image), Colors(b));
}

// --- Against independent implementations of the format --------------------------------------

// A 7 x 3 picture of five colours, as plain PPM text, for the 4-bit cases.
const char kColourPpm[] =
    "P3\n7 3\n255\n"
    "255 0 0  0 255 0  0 0 255  255 255 255  0 0 0  255 0 0  0 255 0\n"
    "0 0 0  0 0 0  255 255 0  255 255 0  255 0 0  255 255 255  0 0 255\n"
    "255 255 255  255 255 0  0 0 0  0 255 0  0 0 255  255 0 0  0 0 0\n";
// A 10 x 3 black-and-white picture for the 1-bit cases (1 is black).
const char kMonoPbm[] =
    "P1\n10 3\n"
    "1 0 1 0 0 0 0 0 1 1\n"
    "0 1 1 1 0 0 1 0 0 0\n"
    "1 1 1 1 1 1 1 1 1 0\n";

// Compares colours and not indices, because another program may order its table differently. A
// size mismatch returns before any pixel is read, but only from this helper: the calling test goes
// on.
void ExpectSamePicture(const Bitmap& b, const testing::PnmPicture& p) {
  ASSERT_EQ(b.Width(), p.Width);
  ASSERT_EQ(b.Height(), p.Height);
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      EXPECT_EQ(b.PixelColor(x, y), p.At(x, y)) << "pixel " << x << "," << y;
    }
  }
}

TEST(BmpFile, ReadsTheFilesOtherToolsWrite) {
  const bool magick = testing::HasProgram("convert");
  const bool netpbm = testing::HasProgram("ppmtobmp");
  if (!magick && !netpbm) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
  TempDir dir("bmp");
  const std::string colour = dir.Path("colour.ppm");
  const std::string mono = dir.Path("mono.pbm");
  // The size less one keeps the terminating zero of the string literal out of the file.
  testing::WriteWholeFile(colour,
                          std::vector<uint8_t>(kColourPpm, kColourPpm + sizeof kColourPpm - 1));
  testing::WriteWholeFile(mono, std::vector<uint8_t>(kMonoPbm, kMonoPbm + sizeof kMonoPbm - 1));
  const testing::PnmPicture colourPicture = testing::ParsePlainPnm(kColourPpm);
  const testing::PnmPicture monoPicture = testing::ParsePlainPnm(kMonoPbm);

  struct Case {
    bool available;
    // Must end so that the output path can be appended directly: after "BMP3:" it is the file name
    // with its format prefix, after ">" the target of a redirection.
    std::string command;  // writes out.bmp
    int bits;
    const testing::PnmPicture* picture;
  } cases[] = {
      // The core header, the 40-byte header and ImageMagick's own longer one.
      {magick, "convert " + colour + " -type Palette BMP2:", 4, &colourPicture},
      {magick, "convert " + colour + " -type Palette BMP3:", 4, &colourPicture},
      {magick, "convert " + colour + " -type Palette BMP:", 4, &colourPicture},
      {magick, "convert " + mono + " -type Bilevel BMP2:", 1, &monoPicture},
      {magick, "convert " + mono + " -type Bilevel BMP3:", 1, &monoPicture},
      {magick, "convert " + mono + " -type Bilevel BMP:", 1, &monoPicture},
      {netpbm, "ppmtobmp -windows -bpp 4 " + colour + " >", 4, &colourPicture},
      {netpbm, "ppmtobmp -os2 -bpp 4 " + colour + " >", 4, &colourPicture},
      {netpbm, "ppmtobmp -windows -bpp 1 " + mono + " >", 1, &monoPicture},
      {netpbm, "ppmtobmp -os2 -bpp 1 " + mono + " >", 1, &monoPicture},
  };
  for (const Case& c : cases) {
    if (!c.available) continue;
    SCOPED_TRACE(c.command);
    // The cases share one output name, so a failed command has to end the test, or the file of the
    // case before could be read in its place.
    const std::string out = dir.Path("out.bmp");
    ASSERT_EQ(testing::RunCommand(c.command + out), 0);
    const BmpPicture p = LoadBmpFile(out);
    EXPECT_EQ(p.FileBitsPerPixel, c.bits);
    ExpectSamePicture(p.Image, *c.picture);
  }
}

TEST(BmpFile, OtherToolsReadOurFilesBack) {
  const bool magick = testing::HasProgram("convert");
  const bool netpbm = testing::HasProgram("bmptopnm");
  if (!magick && !netpbm) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
  TempDir dir("bmp");

  // The three widths cover different padding: 10 pixels at 1 bit take 2 bytes and need 2 more, 7
  // at 4 bits fill 4 exactly, and 5 at 24 bits take 15 and need 1.
  Bitmap mono(10, 3, 1);
  mono.SetColorTable({kBlack, kWhite});
  Bitmap nibbles(7, 3, 4);
  std::vector<RgbColor> table;
  for (int i = 0; i < 16; ++i) {
    table.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16),
                     static_cast<uint8_t>(i % 2 ? 255 : 0)});
  }
  nibbles.SetColorTable(table);
  Bitmap rgb(5, 2, 24);
  // One loop fills three pictures of different sizes, so each inner loop has its own width and the
  // 24-bit one stops after two rows. The 21 pixels of the 4-bit picture run through all sixteen
  // indices.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) mono.SetPixelIndex(x, y, (x * x + y) % 3 == 0 ? 0 : 1);
    for (int x = 0; x < 7; ++x) nibbles.SetPixelIndex(x, y, static_cast<uint8_t>((x + 7 * y) % 16));
    for (int x = 0; x < 5 && y < 2; ++x) {
      rgb.SetPixelColor(x, y, {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 200), 9});
    }
  }

  for (const Bitmap* b : {&mono, &nibbles, &rgb}) {
    SCOPED_TRACE(std::to_string(b->BitsPerPixel()) + " bits");
    const std::string file = dir.Path("ours.bmp");
    SaveBmpFile(file, *b);
    if (netpbm) {
      std::string text;
      const std::string log = dir.Path("bmptopnm.log");
      // The picture text and the program's messages are kept apart, since the first is parsed and
      // the second is searched for the size.
      ASSERT_EQ(testing::RunCommand("bmptopnm -plain " + file, &text, log), 0);
      ExpectSamePicture(*b, testing::ParsePlainPnm(text));
      // bmptopnm names what it read as width x height x bits.
      const std::string said = dir.Read("bmptopnm.log");
      // For the 1-bit picture this is "10x3x1". It confirms the depth in the file, which the
      // colours alone would not show.
      const std::string expected = std::to_string(b->Width()) + "x" + std::to_string(b->Height()) +
                                   "x" + std::to_string(b->BitsPerPixel());
      EXPECT_NE(said.find(expected), std::string::npos);
    }
    if (magick) {
      std::string text;
      // Switching compression off makes ImageMagick write the PPM as plain text, the form
      // ParsePlainPnm takes.
      ASSERT_EQ(testing::RunCommand("convert " + file + " -compress none ppm:-", &text), 0);
      ExpectSamePicture(*b, testing::ParsePlainPnm(text));
    }
  }
}

}  // namespace
}  // namespace tessera
