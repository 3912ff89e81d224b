// The Sony images: how each variant is found and refused, what its writer lays differently from
// the other families, the block headers of TS3 files, and the big-endian fonts through a save.

#include "firmware/sony.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "firmware/blockheaders.h"
#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "fixtures/externaltool.h"
#include "fixtures/fontfixture.h"
#include "fixtures/loadsession.h"
#include "fixtures/plaintree.h"
#include "fixtures/sonyimage.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::SonyImage;
using fixtures::SonyImageOptions;

// Gives directories of 3, 2 and 4 files, with the type number as the second argument of
// SonyDirectories, so the types get separate samples. A chunk of 0 stands for a file without block
// headers. Tests below rely on these counts, for example when they expect 4 files in directory 0
// after adding one.
SonyImageOptions Options(int type, uint32_t chunk = 0) {
  SonyImageOptions o;
  o.Type = type;
  o.Directories = fixtures::SonyDirectories({3, 2, 4}, static_cast<uint32_t>(type));
  o.Chunk = chunk;
  return o;
}

// Reads four bytes with the highest first, so 00 01 02 03 gives 0x00010203. The at() calls throw
// when a saved file is too short, and the casts before the shifts keep a byte of 0x80 or more out
// of the sign bit of an int.
uint32_t Be(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b.at(at)} << 24) | (uint32_t{b.at(at + 1)} << 16) |
         (uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}

// Each test gets its own fixture object and so its own directory, but the loops inside a test
// share it: Target() names the same path on each pass.
class SonySave : public ::testing::Test {
 protected:
  std::string Target(const std::string& name = "saved.bin") const { return dir_.Path(name); }
  // Queues the answer to the save prompt before calling Save. The messages of the open are dropped
  // first, so what Messages holds afterwards comes from this save; GrownFontIsRefused counts on
  // that when it expects exactly one.
  bool SaveAs(fixtures::LoadSession& s, TFirmware& fw, const std::string& path) {
    s.prompt.Messages.clear();
    s.prompt.SaveAnswers.push_back({true, path, 0, {}});
    return fw.Save();
  }
  testing::TempDir dir_{"sony"};
};

// --- Opening -----------------------------------------------------------------------------------

TEST(SonyOpen, EachVariantFindsItsLayout) {
  struct Row {
    const char* Name;
    SonyImageOptions Options;
    // Distance from the root table to its first record: 4 for the count word alone, 8 when the
    // four bytes NqNq stand between the count and the records.
    uint8_t RecordOffset;
  };
  SonyImageOptions marker = Options(16);
  marker.MarkerBeforeRecords = true;
  // The second section runs from 0x108000 to 0x110000, which is 32 KB. A FirstSection2Directory of
  // 0 means that there is none, as the check in the loop reads it.
  SonyImageOptions second = Options(16);
  second.FirstSection2Directory = 1;
  second.Section2Start = 0x108000;
  second.Section2Limit = 0x110000;
  SonyImageOptions secondBlocked = Options(26, 0x30000);
  secondBlocked.FirstSection2Directory = 2;
  secondBlocked.Section2Start = 0x198000;
  secondBlocked.Section2Limit = 0x1A0000;
  SonyImageOptions otherBase = Options(29, 0x20000);
  otherBase.BaseAddress = 0x00400000;
  const Row rows[] = {
      {"type 16", Options(16), 4},
      {"type 16 behind NqNq", marker, 8},
      {"type 24", Options(24), 4},
      {"type 25", Options(25), 4},
      {"type 26", Options(26), 4},
      {"type 26 blocked", Options(26, 0x30000), 4},
      {"type 16 with a second section", second, 4},
      {"type 26 blocked with a second section", secondBlocked, 4},
      {"type 29 blocked, another base", otherBase, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const SonyImage img = fixtures::BuildSonyImage(row.Options);
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Options.Type, img.Bytes);
    ASSERT_TRUE(fw->Loaded) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
    EXPECT_EQ(fw->DirRecordOffset, row.RecordOffset);
    EXPECT_EQ(fw->RootTable, img.RootTable);
    EXPECT_EQ(fw->DirSlots, img.DirSlots);
    EXPECT_EQ(fw->DirCount, row.Options.Directories.size());
    EXPECT_EQ(fw->AddrTable, img.AddrTable);
    EXPECT_EQ(fw->FirstFileTable, img.FirstFileTable);
    EXPECT_EQ(fw->Section1Start, img.Section1Start);
    EXPECT_EQ(fw->BaseAddress, img.BaseAddress);
    // FileSize is the length of the file as given, so for a blocked row it includes the headers.
    EXPECT_EQ(fw->FileSize, img.Bytes.size());
    EXPECT_EQ(fixtures::TreeDifference(fixtures::PlainFromDirectories(row.Options.Directories),
                                       fixtures::PlainFromTree(s.tree)),
              "");
    if (row.Options.FirstSection2Directory != 0) {
      EXPECT_EQ(fw->Section2Start, img.Section2Start);
      EXPECT_EQ(fw->Section2End, img.Section2End);
    }
    // The tables of types 24 and 25 reach to the end of the free entries after them.
    if (row.Options.Type == 24 || row.Options.Type == 25) {
      EXPECT_EQ(fw->Section2End, img.Section2End);
      // Here Section2End is set although there is no second section. Code that asks whether a
      // second section exists must therefore look at Section2Start.
      EXPECT_EQ(fw->Section2Start, 0u);
    }
    // The blocked file is kept as read; the image is what lies between its headers.
    const bool blocked = row.Options.Chunk != 0;
    EXPECT_EQ(fw->RawFile.empty(), !blocked);
    if (blocked) EXPECT_EQ(fw->RawFile, img.Bytes);
    // Outside the blanked first section, the image reads as built.
    const size_t tables = fw->FirstFileTable;
    EXPECT_TRUE(std::equal(img.Image.begin() + static_cast<std::ptrdiff_t>(fw->RootTable),
                           img.Image.begin() + static_cast<std::ptrdiff_t>(tables),
                           fw->Image.begin() + static_cast<std::ptrdiff_t>(fw->RootTable)));
  }
}

TEST(SonyOpen, FreeRunAboveTheTablesIsTheSecondSection) {
  for (int type : {16, 26}) {
    SCOPED_TRACE(type);
    SonyImageOptions o = Options(type);
    // 72 KB of free bytes at the end of the image. No directory is placed there, so the section
    // has to be found from the free run alone: it starts at the file size less 0x12000.
    o.FreeTail = 0x12000;
    const SonyImage img = fixtures::BuildSonyImage(o);
    fixtures::LoadSession s;
    const auto fw = s.Open(type, img.Bytes);
    ASSERT_TRUE(fw->Loaded);
    EXPECT_EQ(fw->Section2Start, img.Bytes.size() - o.FreeTail);
    EXPECT_EQ(fw->Section2End, img.Bytes.size());
  }
}

TEST(SonyOpen, RefusalsShowTheirMessage) {
  struct Row {
    const char* Name;
    int Type;
    // A function and not a vector, so that each image of about a megabyte or more is built when
    // its row runs and not all at once.
    std::function<std::vector<uint8_t>()> Bytes;
    // The rows with a wrong size expect message 5. Those whose size is accepted but whose tables
    // cannot be found expect 220.
    int Message;
  };
  const auto built = [](int type, uint32_t chunk = 0) {
    return fixtures::BuildSonyImage(Options(type, chunk));
  };
  // Takes the image by value, so the caller's copy keeps its names and its offsets.
  const auto withoutBoot = [](SonyImage img) {
    // Every "boot" followed by a zero byte becomes another name.
    for (size_t i = 0; i + 5 <= img.Bytes.size(); ++i) {
      if (std::memcmp(&img.Bytes[i], "boot\0", 5) == 0) img.Bytes[i] = 'B';
    }
    return img.Bytes;
  };
  const Row rows[] = {
      {"type 16 one byte short", 16,
       [&] {
         auto b = built(16).Bytes;
         b.pop_back();
         return b;
       },
       5},
      {"type 24 one byte long", 24,
       [&] {
         auto b = built(24).Bytes;
         b.push_back(0);
         return b;
       },
       5},
      {"type 26 blocked, one byte over 2 MB", 26,
       [&] {
         auto b = built(26, 0x30000).Bytes;
         // 0x200000 is 2 MB, so this length is over it by a single byte.
         b.resize(0x200001, 0xEE);
         return b;
       },
       5},
      {"type 16 without boot", 16, [&] { return withoutBoot(built(16)); }, 220},
      {"type 16 with boot only below 1 MB, NqNq before 1 MB", 16,
       [&] {
         SonyImage img = built(16);
         std::vector<uint8_t> b = withoutBoot(img);
         // Length 5 copies the closing zero too, so this is a complete name and is passed over
         // because of where it lies. The marker below fills 0xFFFFC to 0xFFFFF, ending right at
         // the 1 MB line.
         std::memcpy(&b[0x80000], "boot", 5);
         std::memcpy(&b[0x100000 - 4], "NqNq", 4);
         return b;
       },
       220},
      {"type 24 without boot", 24, [&] { return withoutBoot(built(24)); }, 220},
      {"type 25 without its address table", 25,
       [&] {
         SonyImage img = built(25);
         // Flipping one bit changes the byte whatever its value was. The name "boot" is still in
         // place, so this row shows that for type 25 the name alone is not enough.
         img.Bytes[img.AddrTable] ^= 0x40;
         return img.Bytes;
       },
       220},
      {"type 29 with boot before its search start", 29,
       [&] {
         SonyImage img = built(29);
         std::vector<uint8_t> b = withoutBoot(img);
         std::memcpy(&b[0x190000], "boot", 5);
         return b;
       },
       220},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Type, row.Bytes());
    EXPECT_FALSE(fw->Loaded);
    EXPECT_TRUE(s.RefusedWith(row.Message));
  }
}

TEST(SonyOpen, ImageWithoutFilesOpens) {
  // A root table that counts no directory: the other families refuse such an image.
  for (int type : {16, 26, 29}) {
    SCOPED_TRACE(type);
    SonyImage img = fixtures::BuildSonyImage(Options(type));
    // Clears the four bytes of the count and leaves the records behind it, so the result shows
    // that the count decides and leftover records are not read as directories.
    std::fill(img.Bytes.begin() + img.RootTable, img.Bytes.begin() + img.RootTable + 4, 0);
    fixtures::LoadSession s;
    const auto fw = s.Open(type, img.Bytes);
    EXPECT_TRUE(fw->Loaded) << (s.prompt.Messages.empty() ? "" : s.prompt.Messages[0].Text);
    EXPECT_EQ(fw->DirCount, 0u);
    EXPECT_EQ(s.tree.GetFirstNode()->Count(), 0);
  }
}

// --- Block headers -----------------------------------------------------------------------------

// Places the word at each offset of a file of `size` bytes of `fill`.
std::vector<uint8_t> WithWords(size_t size, const std::vector<size_t>& at, uint8_t fill = 0x55) {
  std::vector<uint8_t> f(size, fill);
  for (size_t a : at) std::memcpy(&f[a], kBlockWord, kBlockWordLength);
  return f;
}

TEST(BlockHeaders, RunsAndChunks) {
  // A run of two words 40 bytes apart: the payload from 24 bytes after the second word.
  std::vector<uint8_t> f = WithWords(400, {4, 44, 304});
  // The 232 bytes from 68 to 299 all get different values, so an image copied from a shifted
  // offset cannot compare equal.
  for (size_t i = 68; i < 300; ++i) f[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(FindBlockPayload(f, 0), 68u);
  uint32_t payload = 0;
  // The payload starts at 44 + 24 = 68. The next word is at 304 and its header begins 4 bytes
  // earlier, so the last payload byte is at 299 and 300 - 68 = 232 bytes remain.
  const std::vector<uint8_t> image = UnblockedImage(f, &payload);
  // The chunk ends 5 bytes before the next run's first word; the bytes after the last run are
  // not the image's, and the rest of the buffer is zero.
  ASSERT_EQ(payload, 300u - 68u);
  ASSERT_EQ(image.size(), f.size());
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + payload, f.begin() + 68));
  EXPECT_TRUE(std::all_of(image.begin() + payload, image.end(), [](uint8_t b) { return b == 0; }));

  // Words 24 or 60 bytes apart are two runs, not one.
  EXPECT_EQ(FindBlockPayload(WithWords(400, {4, 28}), 0), 28u);
  EXPECT_EQ(FindBlockPayload(WithWords(400, {4, 64}), 0), 28u);
  // The outermost distances that still join words into one run: 29 - 4 = 25 and 88 - 29 = 59. The
  // payload then follows the last of the three, at 88 + 24 = 112.
  EXPECT_EQ(FindBlockPayload(WithWords(400, {4, 29, 88}), 0), 112u);
  // A run whose last word begins less than 60 bytes before the end ends the payload.
  EXPECT_EQ(FindBlockPayload(WithWords(100, {4, 44}), 0), 100u);
  // A word from byte 15 on does not make the file blocked.
  EXPECT_FALSE(IsBlockedFile(WithWords(400, {15})));
  EXPECT_TRUE(IsBlockedFile(WithWords(400, {14})));
  const std::vector<uint8_t> plain = WithWords(400, {15});
  // A file that is not blocked comes back whole, with no zeroed tail, and the payload pointer may
  // be left out.
  EXPECT_EQ(UnblockedImage(plain), plain);
  EXPECT_EQ(FindBlockPayload(plain, 0), 400u);
}

TEST(BlockHeaders, ReblockPutsTheImageBetweenTheHeaders) {
  std::vector<uint8_t> image(3000);
  // Chunks of 700 bytes start at different points of this pattern: byte 0 is 1 and byte 700 is 37.
  // Chunks put back in the wrong order would show.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::vector<uint8_t> file = fixtures::BlockedFile(image, 700);
  uint32_t payload = 0;
  std::vector<uint8_t> read = UnblockedImage(file, &payload);
  ASSERT_EQ(payload, image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), read.begin()));

  std::vector<uint8_t> edited = read;
  // Inverting changes each payload byte, so one that ReblockImage failed to write would be seen.
  // The zeros after the payload stay as they are, because the comparison below covers the whole
  // buffer.
  for (size_t i = 0; i < payload; ++i) edited[i] = static_cast<uint8_t>(~edited[i]);
  std::vector<uint8_t> again = file;
  // Works in place: the headers come from the copy of the file, the bytes between them from the
  // edited image.
  ReblockImage(again, edited);
  ASSERT_EQ(again.size(), file.size());
  EXPECT_EQ(UnblockedImage(again), edited);
  // Every header word and the bytes after the last run stay where they were.
  for (size_t at = 0; at + kBlockWordLength <= file.size(); ++at) {
    if (std::memcmp(&file[at], kBlockWord, kBlockWordLength) == 0) {
      EXPECT_EQ(std::memcmp(&again[at], kBlockWord, kBlockWordLength), 0) << at;
    }
  }
  EXPECT_TRUE(std::equal(file.end() - 30, file.end(), again.end() - 30));
}

TEST(BlockHeaders, AFileOfWordsEndsItsWalk) {
  // Words every 20 bytes for 2 MB: every run stops at once and every chunk is empty.
  std::vector<uint8_t> f(0x200000, 0x41);
  // The first word at byte 4 makes the file count as blocked, and a distance of 20 is below the 25
  // that joins words, so the walk meets over 100,000 separate runs.
  for (size_t at = 4; at + kBlockWordLength <= f.size(); at += 20) {
    std::memcpy(&f[at], kBlockWord, kBlockWordLength);
  }
  uint32_t payload = 1;
  const std::vector<uint8_t> image = UnblockedImage(f, &payload);
  EXPECT_EQ(image.size(), f.size());
  EXPECT_LT(payload, f.size());
}

// --- Saving ------------------------------------------------------------------------------------

TEST_F(SonySave, Type24CutsLongNamesAndAlignsDataToTwoBytes) {
  SonyImageOptions o = Options(24);
  // An odd length of 5, so that the rounding of the directory's data shows in the next directory's
  // address.
  o.Directories[1].Files = {{"FIVE.bin", {1, 2, 3, 4, 5}}};
  fixtures::LoadSession s;
  const auto fw = s.Open(24, fixtures::BuildSonyImage(o).Bytes);
  ASSERT_TRUE(fw->Loaded);
  s.tree.SetText(s.tree.GetFirstNode()->Child(2), "ABCDEFGHIJKL");
  ASSERT_TRUE(SaveAs(s, *fw, Target())) << s.prompt.Messages.at(0).Text;

  const std::vector<uint8_t> saved = testing::ReadWholeFile(Target());
  // Skips the 4 bytes of the count and the 30-byte record of directory 0.
  const size_t record1 = fw->RootTable + 4 + 30;
  const size_t record2 = record1 + 30;
  // The address follows the 10 bytes of the name. Five bytes of data take 6 when rounded to two;
  // the four-byte rounding of other types would give 8.
  EXPECT_EQ(Be(saved, record2 + 10) - Be(saved, record1 + 10), 6u);
  // The name fills its field to the last byte, with no room for a closing zero, so it is compared
  // by length.
  EXPECT_EQ(std::string(saved.begin() + record2, saved.begin() + record2 + 10), "ABCDEFGHIJ");
  fixtures::LoadSession again;
  const auto reread = again.Open(24, saved);
  ASSERT_TRUE(reread->Loaded);
  EXPECT_EQ(again.tree.GetFirstNode()->Child(2)->Text(), "ABCDEFGHIJ");
  EXPECT_EQ(again.tree.GetFirstNode()->Child(1)->Child(0)->Data().Data,
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(SonySave, Type16KeepsTheMarkerBeforeItsRecords) {
  SonyImageOptions o = Options(16);
  o.MarkerBeforeRecords = true;
  fixtures::LoadSession s;
  const auto fw = s.Open(16, fixtures::BuildSonyImage(o).Bytes);
  ASSERT_TRUE(fw->Loaded);
  DeleteNode(s.tree.GetFirstNode()->Child(2)->GetFirstChild());
  ASSERT_TRUE(SaveAs(s, *fw, Target()));
  const std::vector<uint8_t> saved = testing::ReadWholeFile(Target());
  EXPECT_EQ(std::string(saved.begin() + fw->RootTable + 4, saved.begin() + fw->RootTable + 8),
            "NqNq");
  EXPECT_EQ(std::string(saved.begin() + fw->RootTable + 8, saved.begin() + fw->RootTable + 12),
            "boot");
  // Steps over all record slots of 32 bytes, used or not, and reads the third word after them.
  // Deleting one file took directory 2 from 4 files to 3.
  EXPECT_EQ(Be(saved, fw->RootTable + 8 + 32 * fw->DirSlots + 8), 3u);
}

TEST_F(SonySave, EditedTs3FileKeepsItsHeaders) {
  for (int type : {26, 29}) {
    SCOPED_TRACE(type);
    const SonyImage img = fixtures::BuildSonyImage(Options(type, 0x30000));
    fixtures::LoadSession s;
    const auto fw = s.Open(type, img.Bytes);
    ASSERT_TRUE(fw->Loaded);
    const std::vector<uint8_t> data(900, 0x77);
    AddNode(data.data(), 900, "ADDED.bin", s.tree.GetFirstNode()->Child(0), s.tree, NodeKind::File);
    ASSERT_TRUE(SaveAs(s, *fw, Target()));
    const std::vector<uint8_t> saved = testing::ReadWholeFile(Target());
    ASSERT_EQ(saved.size(), img.Bytes.size());
    // The headers and the bytes after the last one are those of the file opened; the image
    // between them is the edited one, and the kept file holds what was written.
    size_t words = 0;
    for (size_t at = 0; at + kBlockWordLength <= img.Bytes.size(); ++at) {
      if (std::memcmp(&img.Bytes[at], kBlockWord, kBlockWordLength) == 0) {
        ++words;
        // Compares 28 bytes for each word, from 4 before it to 24 after it, which is where the
        // payload may begin.
        EXPECT_TRUE(std::equal(img.Bytes.begin() + at - 4, img.Bytes.begin() + at + 24,
                               saved.begin() + at - 4))
            << at;
      }
    }
    // Guards against a check that passes because the loop found no headers.
    EXPECT_GT(words, 2u);
    EXPECT_TRUE(std::equal(img.Bytes.end() - 30, img.Bytes.end(), saved.end() - 30));
    EXPECT_EQ(fw->RawFile, saved);
    fixtures::LoadSession again;
    const auto reread = again.Open(type, saved);
    ASSERT_TRUE(reread->Loaded);
    EXPECT_EQ(again.tree.GetFirstNode()->Child(0)->Count(), 4);
  }
}

// --- Fonts -------------------------------------------------------------------------------------

// Two big-endian fonts laid into the code after the address table: "fudemi", laid anew on every
// save, and one written where it was read.
std::vector<uint8_t> WithFonts(const SonyImage& img) {
  testing::FontImageSpec spec;
  spec.BigEndian = true;
  spec.BaseAddress = img.BaseAddress;
  spec.FileSize = static_cast<uint32_t>(img.Image.size());
  // Starts 1 KB past the address table, rounded down to a multiple of four: a sum of 0x12746 would
  // become 0x12744.
  spec.Start = (img.AddrTable + 0x400) & ~3u;
  spec.Fonts = {testing::MakeFont("fudemi", 26, 0, 7, 12, true),
                testing::MakeFont("other", 14, 10, 8)};
  std::vector<uint8_t> image = testing::LayFontsInto(img.Image, spec).Bytes;
  // Restores the length of the image, since a file of the wrong size would be refused on opening.
  image.resize(img.Image.size());
  return image;
}

TEST_F(SonySave, BigEndianFontsGoBackIntoTheImage) {
  struct Row {
    int Type;
    uint32_t Chunk;
  };
  for (const Row row : {Row{16, 0}, Row{26, 0x30000}, Row{29, 0}}) {
    SCOPED_TRACE(row.Type);
    // Built without a chunk even for the blocked row. The fonts are laid by offsets in the plain
    // image, and the headers are put in afterwards.
    const SonyImage img = fixtures::BuildSonyImage(Options(row.Type));
    const std::vector<uint8_t> image = WithFonts(img);
    const std::vector<uint8_t> file =
        row.Chunk != 0 ? fixtures::BlockedFile(image, row.Chunk) : image;
    fixtures::LoadSession s;
    const auto fw = s.Open(row.Type, file);
    ASSERT_TRUE(fw->Loaded);
    s.app.CurrentFonts = std::make_unique<TMHWFont>();
    ASSERT_TRUE(s.app.CurrentFonts->LoadForFirmware(*fw));
    ASSERT_EQ(s.app.CurrentFonts->Count, 2);
    // These references point into CurrentFonts and are read again after the save, so the session
    // and its fonts must stay alive until then.
    TGlyph& inPlace = s.app.CurrentFonts->Fonts[1].Glyphs['A'];
    // Turns the pixel to the other value, so the glyph changes whichever it held.
    inPlace.Pixels[0] = inPlace.Pixels[0] == kInk ? kBackground : kInk;
    TGlyph& relaid = s.app.CurrentFonts->Fonts[0].Glyphs['B'];
    relaid.Pixels.back() = relaid.Pixels.back() == kInk ? kBackground : kInk;
    ASSERT_TRUE(SaveAs(s, *fw, Target())) << s.prompt.Messages.at(0).Text;

    fixtures::LoadSession again;
    const auto reread = again.Open(row.Type, testing::ReadWholeFile(Target()));
    ASSERT_TRUE(reread->Loaded);
    TMHWFont fonts;
    ASSERT_TRUE(fonts.LoadForFirmware(*reread));
    EXPECT_EQ(fonts.Fonts[1].Glyphs['A'].Pixels, inPlace.Pixels);
    EXPECT_EQ(fonts.Fonts[0].Glyphs['B'].Pixels, relaid.Pixels);
  }
}

TEST_F(SonySave, GrownFontIsRefused) {
  for (int type : {16, 26}) {
    SCOPED_TRACE(type);
    const SonyImage img = fixtures::BuildSonyImage(Options(type));
    fixtures::LoadSession s;
    const auto fw = s.Open(type, WithFonts(img));
    ASSERT_TRUE(fw->Loaded);
    s.app.CurrentFonts = std::make_unique<TMHWFont>();
    ASSERT_TRUE(s.app.CurrentFonts->LoadForFirmware(*fw));
    TMHWFont& fonts = *s.app.CurrentFonts;
    // Font 0 is the one enlarged for both types; this index picks the font that the message is
    // expected to name.
    const int grown = type == 16 ? 0 : 1;  // type 16 names the font, 26 the last one
    for (int c = 32; c < 256; ++c) {
      TGlyph& g = fonts.Fonts[0].Glyphs[static_cast<size_t>(c)];
      g.Width = 40;
      // Pixels holds one entry for each pixel, so it must be resized along with Width.
      g.Pixels.assign(size_t{40} * fonts.Fonts[0].Height, kInk);
    }
    EXPECT_FALSE(SaveAs(s, *fw, Target()));
    ASSERT_EQ(s.prompt.Messages.size(), 1u);
    const std::string name = grown == 0 ? " fudemi-26 " : " other-14 ";
    EXPECT_EQ(s.prompt.Messages[0].Text, s.app.Messages[330] + name + s.app.Messages[331]);
    // The refusal comes before anything is written. Both types share this path, so a file left by
    // the first would also fail the second.
    EXPECT_FALSE(fs::exists(Target()));
  }
}

}  // namespace
}  // namespace tessera
