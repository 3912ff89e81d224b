/*
 * Reads icon collections, changes them through 4-bit BMP files and checks what TMHWIconLib draws,
 * exports and saves. A fixture builds the collection bytes and Make() turns them into a library on
 * a fresh node; edits then stay in memory until SaveToNode packs them into that node. Saved data
 * is unpacked by a reference routine and compared with expected bytes. Icons keep pixel values
 * without colours, two pixels to a byte, and the palette supplies the colours at drawing or
 * export. Refused operations must leave the icons and the node unchanged.
 */
#include "resources/iconlib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/externaltool.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"
#include "platform/bmpfile.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::IconSpec;

std::vector<std::string> Names(const TMHWIconLib& lib) {
  std::vector<std::string> names;
  for (const TIconEntry& icon : lib.Icons()) names.push_back(icon.Name);
  return names;
}

// Three icons: one of odd width (its fifth column is not stored), one without a name, one of width
// 1 (no pixel bytes at all).
std::vector<IconSpec> ThreeIcons() {
  // A row takes width / 2 bytes, rounded down. With name, zero and three size bytes the icons take
  // 15, 6 and 7 bytes, so after the 10 bytes of header and table the file has 38 bytes.
  return {{.Name = "arrow", .Width = 5, .Height = 3, .Pixels = {1, 2, 3, 4, 5, 6}},
          {.Name = "", .Width = 2, .Height = 2, .Pixels = {0xAB, 0xCD}},
          {.Name = "dot", .Width = 1, .Height = 4, .Pixels = {}}};
}

class IconLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<testing::PaletteColour> colours(16);
    for (int i = 0; i < 16; ++i) {
      // Entry i is (i, 10 i, 15 i), so a drawn colour tells which pixel value produced it. The
      // modes run through 0, 1 and 2.
      colours[static_cast<size_t>(i)] = {.R = static_cast<uint8_t>(i),
                                         .G = static_cast<uint8_t>(i * 10),
                                         .B = static_cast<uint8_t>(i * 15),
                                         .Mode = static_cast<uint8_t>(i % 3)};
    }
    palette_ = TMHWPalette::Create(
        testing::AddResourceNode(tree_, "MAIN.LUT", testing::PaletteFile(colours)));
    ASSERT_TRUE(palette_);
  }
  // Adds a new node on each call and points node_ at it, so checks through node_ concern the
  // library made last. The result is null when the bytes are refused, and the reason then goes to
  // why.
  std::unique_ptr<TMHWIconLib> Make(const Bytes& raw, ResourceStatus* why = nullptr) {
    node_ = testing::AddResourceNode(tree_, "ICONS.ICO", raw);
    return TMHWIconLib::Create(node_, why);
  }
  std::string File(const std::string& name) const { return dir_.Path(name); }
  // A 4-bit BMP file whose pixel (x, y) is (x + y) & 15.
  std::string Bmp(const std::string& name, int width, int height, uint16_t bits = 4) const {
    testing::BmpSpec spec{.Width = width, .Height = height, .Bits = bits, .Table = {}, .Rows = {}};
    if (bits == 4) {
      // All 16 entries share one grey, so nothing in the tests can depend on the file's colours;
      // what matters is the pixel values.
      spec.Table.assign(16, RgbColor{50, 50, 50});
      spec.Rows = testing::Rows4(width, height, [](int x, int y) { return uint8_t(x + y); });
    } else {
      // An 8-bit file gets a full table and one byte per pixel; a 24-bit file gets no table and
      // three bytes per pixel.
      spec.Table.assign(bits == 8 ? 256 : 0, RgbColor{});
      spec.Rows.assign(static_cast<size_t>(height),
                       Bytes(static_cast<size_t>(width) * (bits / 8), 1));
    }
    testing::WriteWholeFile(File(name), testing::BmpFile(spec));
    return File(name);
  }

  TNodeTree tree_;
  TTreeNode* node_ = nullptr;
  std::unique_ptr<TMHWPalette> palette_;
  testing::TempDir dir_{"icons"};
};

TEST_F(IconLibTest, OneIconOfFourByTwoIsFifteenBytes) {
  // The length 000B is 11, the file size without its first 4 bytes. Then come the count 1 and one
  // position, 0, measured from the end of the table. The icon has its name and zero, width 4,
  // height 2, a zero byte and 4 / 2 * 2 = 4 pixel bytes.
  const Bytes file = {0x00, 0x0B, 0x00, 0x01, 0x00, 0x00, 'A', 0x00,
                      0x04, 0x02, 0x00, 0x12, 0x34, 0x56, 0x78};
  auto lib = Make(file);
  ASSERT_TRUE(lib);
  ASSERT_EQ(lib->Count(), 1);
  const TIconEntry& icon = lib->Icons()[0];
  EXPECT_EQ(icon.Name, "A");
  EXPECT_EQ(icon.Width, 4);
  EXPECT_EQ(icon.Height, 2);
  EXPECT_EQ(icon.Data, (Bytes{0x12, 0x34, 0x56, 0x78}));
  ASSERT_TRUE(lib->SaveToNode());
  EXPECT_EQ(node_->Data().Data, testing::ReferencePackData(file, 7));
}

TEST_F(IconLibTest, ReadsAnyTableOrderAndSavesInIndexOrderWithoutGaps) {
  const Bytes gapless = testing::IconCollectionFile(ThreeIcons());
  struct Row {
    const char* what;
    Bytes file;
  };
  // The second argument gives the order of the icon bodies in the file and the third the gap
  // between them. The table of positions still lists the icons by index, so all three files must
  // read alike.
  const Row rows[] = {
      {"index order", gapless},
      {"reversed with gaps", testing::IconCollectionFile(ThreeIcons(), {2, 0, 1}, 3)},
      {"one gap before the first", testing::IconCollectionFile(ThreeIcons(), {}, 1)},
  };
  for (const Row& row : rows) {
    auto lib = Make(row.file);
    ASSERT_TRUE(lib) << row.what;
    ASSERT_EQ(Names(*lib), (std::vector<std::string>{"arrow", "", "dot"})) << row.what;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(lib->Icons()[i].Width, ThreeIcons()[i].Width) << row.what;
      EXPECT_EQ(lib->Icons()[i].Height, ThreeIcons()[i].Height) << row.what;
      EXPECT_EQ(lib->Icons()[i].Data, ThreeIcons()[i].Pixels) << row.what;
    }
    ASSERT_TRUE(lib->SaveToNode()) << row.what;
    // Whatever the layout was, the save writes the bodies in index order and closes the gaps, so
    // one expected value serves for all rows.
    EXPECT_EQ(testing::ReferenceUnpackData(node_->Data().Data, 100000).Data, gapless) << row.what;
  }
  // A collection with a count of 0 is valid and differs from an empty file, which is refused
  // below.
  auto none = Make(testing::IconCollectionFile({}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Count(), 0);
}

TEST_F(IconLibTest, RefusesFilesThatDoNotHoldWhatTheirTableSays) {
  const Bytes good = testing::IconCollectionFile(ThreeIcons());
  // Copies the good file and overwrites a few bytes, leaving its size as it was.
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  Bytes noZero =
      testing::IconCollectionFile({{.Name = "abc", .Width = 0, .Height = 0, .Pixels = {}}});
  noZero.resize(noZero.size() - 4);  // "abc" is the last thing in the file
  struct Row {
    const char* what;
    Bytes file;
  };
  // The count is at offset 2, the positions at 4, 6 and 8, and the bodies start at 10. Position
  // 256 lies past the 28 bytes of bodies; position 27 is their last byte, which leaves no room for
  // a size. Offset 16 is the width after "arrow" and its zero: 127 / 2 * 3 = 189 pixel bytes are
  // more than the file has.
  const Row rows[] = {
      {"empty", {}},
      {"no count", {0x00, 0x05, 0x00}},
      {"more icons than the table holds", with(2, {0x7F, 0xFF})},
      {"a position past the end", with(6, {0x01, 0x00})},
      {"a position in the last byte", with(8, {0x00, uint8_t(good.size() - 10 - 1)})},
      {"pixels past the end", with(4 + 6 + 6, {0x7F})},  // arrow's width 5 becomes 127
      {"a name without its zero", noZero},
      {"cut in the last icon", Bytes(good.begin(), good.end() - 1)},
  };
  for (const Row& row : rows) {
    ResourceStatus why;
    EXPECT_FALSE(Make(row.file, &why)) << row.what;
    EXPECT_EQ(why.OwnText(), kMalformedResourceMessage) << row.what;
  }
}

TEST_F(IconLibTest, InsertPlacesTheNewIconAfterTheGivenOne) {
  struct Row {
    int after;
    std::vector<std::string> names;
  };
  // The number is the index to insert after: -1 puts the icon first and 2, the last index, puts it
  // at the end.
  const Row rows[] = {{-1, {"new", "arrow", "", "dot"}},
                      {0, {"arrow", "new", "", "dot"}},
                      {2, {"arrow", "", "dot", "new"}}};
  const std::string bmp = Bmp("new.bmp", 6, 3);
  for (const Row& row : rows) {
    auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
    ASSERT_TRUE(lib);
    ASSERT_TRUE(lib->InsertIconFromBmp(bmp, row.after)) << row.after;
    EXPECT_EQ(Names(*lib), row.names) << row.after;
    const TIconEntry& added = lib->Icons()[static_cast<size_t>(row.after + 1)];
    EXPECT_EQ(added.Width, 6);
    EXPECT_EQ(added.Height, 3);
    // Pixel (x, y) is x + y, so row 1 holds 1 to 6 and packs as 12 34 56, left pixel in the high
    // half.
    EXPECT_EQ(added.Data, (Bytes{0x01, 0x23, 0x45, 0x12, 0x34, 0x56, 0x23, 0x45, 0x67}));
    for (int j = 0; j < 4; ++j) {
      if (j == row.after + 1) continue;
      // Icons behind the new one have moved up by one. With the insert after 0, position 2 must
      // hold the old icon 1.
      const size_t old = static_cast<size_t>(j < row.after + 1 ? j : j - 1);
      EXPECT_EQ(lib->Icons()[static_cast<size_t>(j)].Data, ThreeIcons()[old].Pixels) << j;
    }
  }
}

TEST_F(IconLibTest, NamesComeFromTheFileNameUpToItsFirstDot) {
  struct Row {
    std::string file;
    std::string name;
  };
  // The directory is dropped before the first dot is sought, so "dir.d" does not cut the name
  // short. Without a dot, or with one in front, the name is empty, which is allowed. The UTF-8
  // pair C3 A9 becomes the single byte E9.
  const Row rows[] = {{"logo.new.bmp", "logo"},
                      {"logo", ""},
                      {".hidden.bmp", ""},
                      {"dir.d/ok.bmp", "ok"},
                      {"caf\xC3\xA9.bmp", "caf\xE9"}};
  for (const Row& row : rows) {
    // The directory has to exist before Bmp() writes into it; creating it again on later rows does
    // no harm.
    std::filesystem::create_directories(dir_.path() / "dir.d");
    const std::string path = Bmp(row.file, 2, 2);
    EXPECT_EQ(TMHWIconLib::IconNameOfFile(path), row.name) << row.file;
    auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
    ASSERT_TRUE(lib);
    ASSERT_TRUE(lib->ReplaceIconFromBmp(path, 1));
    EXPECT_EQ(lib->Icons()[1].Name, row.name) << row.file;
  }
}

TEST_F(IconLibTest, BitmapsThatDoNotQualifyChangeNothing) {
  struct Row {
    const char* what;
    std::string file;
    int index;
    int insertPosition;  // first position of the insert's refusal, -1 for our own text
    int replacePosition;
  };
  // Width and height are single bytes, so 256 is the first size that does not fit, and the file
  // must have 4 bits per pixel. Index 3 is one past the last icon, and -2 is used because -1 is a
  // valid place for an insert.
  const Row rows[] = {
      {"256 wide", Bmp("wide.bmp", 256, 10), 0, kMsgIconBitmapInsert, kMsgIconBitmapReplace},
      {"256 high", Bmp("high.bmp", 2, 256), 0, kMsgIconBitmapInsert, kMsgIconBitmapReplace},
      {"8 bits", Bmp("eight.bmp", 4, 4, 8), 0, kMsgIconBitmapInsert, kMsgIconBitmapReplace},
      {"24 bits", Bmp("rgb.bmp", 4, 4, 24), 0, kMsgIconBitmapInsert, kMsgIconBitmapReplace},
      {"no file", File("missing.bmp"), 0, kMsgResourceCannotOpen, kMsgResourceCannotOpen},
      {"index past the end", Bmp("fine.bmp", 4, 4), 3, -1, -1},
      {"negative index", Bmp("fine.bmp", 4, 4), -2, -1, -1},
  };
  for (const Row& row : rows) {
    auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
    ASSERT_TRUE(lib);
    const ResourceStatus insert = lib->InsertIconFromBmp(row.file, row.index);
    EXPECT_FALSE(insert) << row.what;
    EXPECT_EQ(insert.Position(), row.insertPosition) << row.what;
    // A bitmap that does not qualify for an insert is reported with two messages, in this order.
    if (row.insertPosition == kMsgIconBitmapInsert) {
      EXPECT_EQ(insert.Positions(),
                (std::vector<int>{kMsgIconBitmapInsert, kMsgIconBitmapInsert2}));
    }
    const ResourceStatus replace = lib->ReplaceIconFromBmp(row.file, row.index);
    EXPECT_FALSE(replace) << row.what;
    EXPECT_EQ(replace.Position(), row.replacePosition) << row.what;
    // One save after both refusals shows that neither attempt left a trace in the collection.
    ASSERT_TRUE(lib->SaveToNode());
    EXPECT_EQ(testing::ReferenceUnpackData(node_->Data().Data, 100000).Data,
              testing::IconCollectionFile(ThreeIcons()))
        << row.what;
  }
  auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
  ASSERT_TRUE(lib);
  ASSERT_TRUE(lib->InsertIconFromBmp(Bmp("big.bmp", 255, 255), 2));
  // 255 is the largest size accepted. The odd width gives 127 bytes a row, and the insert after
  // index 2 makes this icon number 3.
  EXPECT_EQ(lib->Icons()[3].Data.size(), 255u * 127u);
}

TEST_F(IconLibTest, ReplaceAndDeleteKeepTheOtherIconsInPlace) {
  auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
  ASSERT_TRUE(lib);
  ASSERT_TRUE(lib->ReplaceIconFromBmp(Bmp("swap.bmp", 3, 2), 0));
  EXPECT_EQ(Names(*lib), (std::vector<std::string>{"swap", "", "dot"}));
  EXPECT_EQ(lib->Icons()[0].Width, 3);
  EXPECT_EQ(lib->Icons()[0].Height, 2);
  // Rows 0 1 2 and 1 2 3 keep their first two pixels, 01 and 12; the third column has no place in
  // 3 / 2 = 1 byte.
  EXPECT_EQ(lib->Icons()[0].Data, (Bytes{0x01, 0x12}));

  ASSERT_TRUE(lib->DeleteIcon(2));
  EXPECT_EQ(Names(*lib), (std::vector<std::string>{"swap", ""}));
  ASSERT_TRUE(lib->DeleteIcon(0));
  EXPECT_EQ(Names(*lib), (std::vector<std::string>{""}));
  EXPECT_EQ(lib->Icons()[0].Data, ThreeIcons()[1].Pixels);
  // Two icons are gone and one is left, so index 1 equals the count and is out of range.
  EXPECT_FALSE(lib->DeleteIcon(1));
  EXPECT_FALSE(lib->DeleteIcon(-1));
  EXPECT_EQ(lib->Count(), 1);
  ASSERT_TRUE(lib->DeleteIcon(0));
  EXPECT_EQ(lib->Count(), 0);
  ASSERT_TRUE(lib->SaveToNode());
  // An empty collection is four bytes: length 0 and count 0, with no table.
  EXPECT_EQ(testing::ReferenceUnpackData(node_->Data().Data, 100).Data, (Bytes{0, 0, 0, 0}));
}

TEST_F(IconLibTest, DrawsAndExportsWithThePalette) {
  auto lib = Make(testing::IconCollectionFile(ThreeIcons()));
  ASSERT_TRUE(lib);
  // Starts with the wrong size and a white fill, so the checks below show that drawing resizes the
  // bitmap and leaves no old colour in the column that has no data.
  Bitmap bitmap(1, 1, 24);
  bitmap.Fill(kWhite);
  ASSERT_TRUE(lib->DrawIconToBitmap(0, bitmap, *palette_));
  ASSERT_EQ(bitmap.Width(), 5);
  ASSERT_EQ(bitmap.Height(), 3);
  // arrow's rows: 01 02 / 03 04 / 05 06. Entry 0 is transparent, 1 opaque, 2 half transparent:
  // all show their colour.
  auto entry = [](int i) {
    return RgbColor{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 10),
                    static_cast<uint8_t>(i * 15)};
  };
  // The bytes 01 02 are the pixels 0, 1, 0, 2, so x = 3 shows entry 2; in the last row 05 06 puts
  // 6 there.
  EXPECT_EQ(bitmap.PixelColor(0, 0), entry(0));
  EXPECT_EQ(bitmap.PixelColor(1, 0), entry(1));
  EXPECT_EQ(bitmap.PixelColor(3, 0), entry(2));
  EXPECT_EQ(bitmap.PixelColor(3, 2), entry(6));
  EXPECT_EQ(bitmap.PixelColor(4, 1), kBlack) << "the fifth column is not stored";
  EXPECT_FALSE(lib->DrawIconToBitmap(3, bitmap, *palette_));

  ASSERT_TRUE(lib->ExportIconBmp(File("arrow.bmp"), 0, *palette_));
  const BmpPicture out = LoadBmpFile(File("arrow.bmp"));
  EXPECT_EQ(out.FileBitsPerPixel, 4);
  ASSERT_EQ(out.Image.Width(), 5);
  ASSERT_EQ(out.Image.Height(), 3);
  EXPECT_EQ(out.Image.PixelIndex(3, 2), 6);
  // The column without stored pixels is written as value 0, so the exported file still has its
  // full width of 5.
  EXPECT_EQ(out.Image.PixelIndex(4, 2), 0);
  EXPECT_EQ(out.Image.ColorTable().at(9), entry(9));
  // Reading the export back gives the same bytes, because the pixel values pass through unchanged
  // and the fifth column is dropped again.
  ASSERT_TRUE(lib->ReplaceIconFromBmp(File("arrow.bmp"), 1));
  EXPECT_EQ(lib->Icons()[1].Data, lib->Icons()[0].Data);
  EXPECT_EQ(lib->Icons()[1].Name, "arrow");
  EXPECT_FALSE(lib->ExportIconBmp(File("x.bmp"), -1, *palette_));
  EXPECT_FALSE(lib->ExportIconBmp(File("no/dir/x.bmp"), 0, *palette_));
}

TEST_F(IconLibTest, RefusesToSaveWhatSixteenBitFieldsCannotHold) {
  // Each 255 x 255 icon takes 1 + 4 + 32385 bytes: two fit, a third pushes the length past 65535.
  auto lib = Make(testing::IconCollectionFile({}));
  ASSERT_TRUE(lib);
  const std::string big = Bmp("b.bmp", 255, 255);
  ASSERT_TRUE(lib->InsertIconFromBmp(big, -1));
  ASSERT_TRUE(lib->InsertIconFromBmp(big, 0));
  ASSERT_TRUE(lib->SaveToNode());
  const Bytes two = testing::ReferenceUnpackData(node_->Data().Data, 1 << 20).Data;
  // Header 4, two positions 4, and two icons of 2 + 3 + 32385 = 32390 bytes make 64788. The length
  // field leaves out the first 4 bytes and so holds 64784, just under the limit of 65535.
  ASSERT_EQ(two.size(), 4u + 4 + 2 * 32390);
  EXPECT_EQ(two[0] << 8 | two[1], 64784);
  ASSERT_TRUE(lib->InsertIconFromBmp(big, 1));
  // Taken from the last successful save. The insert itself is accepted in memory; the limit
  // applies when saving, where 3 * 2 + 3 * 32390 = 97176 no longer fits the length field.
  const Bytes stored = node_->Data().Data;
  const ResourceStatus s = lib->SaveToNode();
  EXPECT_FALSE(s);
  EXPECT_NE(s.OwnText().find("longitud"), std::string::npos) << s.OwnText();
  EXPECT_EQ(node_->Data().Data, stored);
  // A fourth icon starts beyond 65535 too.
  ASSERT_TRUE(lib->InsertIconFromBmp(big, 2));
  EXPECT_FALSE(lib->SaveToNode());
  EXPECT_EQ(node_->Data().Data, stored);
}

}  // namespace
}  // namespace tessera
