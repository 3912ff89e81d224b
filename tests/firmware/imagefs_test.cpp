#include "firmware/imagefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace tessera {
namespace {

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void Append(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
  b.insert(b.end(), more.begin(), more.end());
}

// A 20-byte file entry whose name begins with the given text.
std::vector<uint8_t> Entry(const std::string& name) {
  std::vector<uint8_t> e(20, 0);
  std::memcpy(e.data(), name.data(), std::min<size_t>(name.size(), 12));
  e[19] = 7;  // a size whose high byte, in either byte order, is 0
  return e;
}

ByteView View(const std::vector<uint8_t>& b) { return ByteView(b.data(), b.size()); }

TEST(ScanRoutines, SkipFileEntriesStepsOverEntriesAndMarkers) {
  std::vector<uint8_t> b;
  Append(b, Entry("LOGO.im0"));
  Append(b, Text("NqNq"));
  Append(b, Entry("MENU.pa0"));
  Append(b, Entry("\xFF\xFF\xFF\xFF"));  // an erased entry still counts
  Append(b, {0x10, 0x00, 0xE0, 0x7F});   // an address ends the tables
  Append(b, std::vector<uint8_t>(40, 0x12));
  EXPECT_EQ(SkipFileEntries(View(b), 0, b.size()), 64u);
  // Starting inside the window at an offset.
  EXPECT_EQ(SkipFileEntries(View(b), 24, b.size() - 24), 40u);
  // A walk that reaches the window's end gives 0.
  EXPECT_EQ(SkipFileEntries(View(b), 0, 44), 0u);
  // Short names stop the walk: "a.b" has a zero among its first four bytes.
  EXPECT_EQ(SkipFileEntries(View(Entry("a.b")), 0, 20), 0u);
  std::vector<uint8_t> shortName = Entry("a.b");
  Append(shortName, std::vector<uint8_t>(20, 0x12));
  EXPECT_EQ(SkipFileEntries(View(shortName), 0, shortName.size()), 0u);
  // Entries up to the image's end, with len beyond it: the end stops the walk like the window's.
  std::vector<uint8_t> tail = Entry("LAST.da0");
  EXPECT_EQ(SkipFileEntries(View(tail), 0, 1000), 0u);
  tail.resize(22);
  tail[20] = 'A';
  tail[21] = 'B';  // two name bytes at the very end: the four cannot be read
  EXPECT_EQ(SkipFileEntries(View(tail), 0, 1000), 20u);
}

TEST(ScanRoutines, SkipFileEntriesFFAndSkipEntries) {
  std::vector<uint8_t> b = Text("NqNq");
  b.push_back(0xFF);
  b.push_back(0xFF);
  Append(b, Entry("SCRN.pa0"));
  Append(b, {'-', '-', '-', '-'});
  b.resize(b.size() + 20, 0x12);
  EXPECT_EQ(SkipFileEntriesFF(View(b), 0, b.size()), 26u);
  EXPECT_EQ(SkipFileEntriesFF(View(b), 0, 26), 0u);

  // Big-endian entries: the high bytes of the offset (+12) and the size (+16) are 0x00 or 0xFF.
  std::vector<uint8_t> e;
  Append(e, Entry("PANEL   .pa0"));  // blanks pad a name
  Append(e, Entry("IMAGE.im0"));
  std::vector<uint8_t> big = Entry("LARGE.im0");
  big[16] = 0x01;
  Append(e, big);
  EXPECT_TRUE(IsValidName(View(e), 0));
  EXPECT_FALSE(IsValidName(View(e), 20));  // "IMAGE.im0" is padded with zeros
  std::vector<uint8_t> valid;
  Append(valid, Entry("PANEL   .pa0"));
  Append(valid, Entry("IMAGE0123.im"));
  Append(valid, big);
  EXPECT_EQ(SkipEntries(View(valid), 0, valid.size()), 40u);
  EXPECT_EQ(SkipEntries(View(valid), 0, 40), 0u);
  EXPECT_FALSE(IsValidName(View(valid), valid.size() - 4));  // reaches past the end
}

TEST(ScanRoutines, SkipFillerStopsAtTheFirstOtherWord) {
  std::vector<uint8_t> b = {0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12, 0x00, 0x00};
  EXPECT_EQ(SkipFiller(View(b), 0, b.size()), 8u);
  EXPECT_EQ(SkipFiller(View(b), 8, b.size()), 8u);  // first byte 0x12... at offset 9
  EXPECT_EQ(SkipFiller(View(b), 9, b.size()), 9u);  // 0x12 first: unchanged
  EXPECT_EQ(SkipFiller(View(b), 0, 6), 4u);         // a word that would pass the limit
  EXPECT_EQ(SkipFiller(View(b), 0, 1000), 8u);      // the limit is cut at the image's end
  std::vector<uint8_t> fill(10, 0xFF);
  EXPECT_EQ(SkipFiller(View(fill), 0, 10), 8u);
  EXPECT_EQ(SkipFiller(View(fill), 50, 10), 50u);  // a start beyond the limit comes back
}

TEST(ScanRoutines, FindFreeRun) {
  std::vector<uint8_t> b(0x30000, 0x12);
  std::fill(b.begin() + 2, b.begin() + 2 + 0x20000, 0xFF);
  // The first multiple of 4 from which 64 KB of 0xFF follow.
  EXPECT_EQ(FindFreeRun(View(b), 0, b.size(), 0x10000), 4u);
  // A run shorter than asked is not taken; one that reaches the window's end is.
  EXPECT_EQ(FindFreeRun(View(b), 0, b.size(), 0x30000), 0u);
  EXPECT_EQ(FirstFreeRun(View(b), 0, 0x100, 0x10000), std::optional<uint32_t>(4));
  // A run at offset 0 also gives 0; FirstFreeRun tells it apart.
  EXPECT_EQ(FindFreeRun(View(b), 4, b.size() - 4, 0x10000), 0u);
  EXPECT_EQ(FirstFreeRun(View(b), 4, b.size() - 4, 0x10000), std::optional<uint32_t>(0));
  EXPECT_EQ(FirstFreeRun(View(b), 0x20010, 0x100, 0x10000), std::nullopt);
  // A stretch of 0xFF that holds no aligned start of a long enough run.
  std::vector<uint8_t> c(64, 0x12);
  std::fill(c.begin() + 5, c.begin() + 8, 0xFF);
  std::fill(c.begin() + 20, c.end(), 0xFF);
  EXPECT_EQ(FindFreeRun(View(c), 0, c.size(), 16), 20u);
  EXPECT_EQ(FindFreeRun(View(c), 0, 7, 16), 0u);  // 5..6 reaches the end, but no start at 4 or 8
}

TEST(ScanRoutines, FindFreeRunIsOnePass) {
  // Runs of 0xFF each broken one word before 64 KB: a scan that compares 64 KB at every step
  // would take minutes here.
  std::vector<uint8_t> b(0x800000, 0xFF);
  for (size_t i = 0x10000 - 4; i < b.size(); i += 0x10000 - 4) b[i] = 0x00;
  b.back() = 0x00;  // the last stretch must not reach the end either
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FirstFreeRun(View(b), 0, b.size(), 0x10000), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(ScanRoutines, CountDirSlots) {
  std::vector<uint8_t> b;
  std::vector<uint8_t> named(32, 0);
  named[0] = 'D';
  named[1] = 'A';  // two name characters followed by zero bytes
  Append(b, named);
  Append(b, std::vector<uint8_t>(32, 0xFF));
  Append(b, std::vector<uint8_t>(32, 0x00));
  std::vector<uint8_t> odd(32, 0);
  odd[0] = 0x01;
  odd[3] = '_';  // one name character among the first four is enough
  Append(b, odd);
  std::vector<uint8_t> count(32, 0);
  count[0] = 5;  // 05 00 00 00: a file count
  Append(b, count);
  Append(b, named);
  EXPECT_EQ(CountDirSlots(View(b), 0, b.size(), 32), 4u);
  EXPECT_EQ(CountDirSlots(View(b), 0, 64, 32), 2u);
  // A record that would pass the image's end ends the walk.
  std::vector<uint8_t> cut(b.begin(), b.begin() + 40);
  EXPECT_EQ(CountDirSlots(View(cut), 0, 1000, 32), 1u);
  // A leading zero byte with name characters after it does not count.
  std::vector<uint8_t> lead = {0x00, 'A', 'B', 'C'};
  lead.resize(16, 0);
  EXPECT_EQ(CountDirSlots(View(lead), 0, lead.size(), 16), 0u);
}

TEST(ScanRoutines, CountWhile) {
  std::vector<uint8_t> b(16, 0);
  WriteLE(b.data(), 0x8000, 4);
  WriteLE(b.data() + 4, 0x10000, 4);
  WriteLE(b.data() + 8, 0x10001, 4);
  WriteLE(b.data() + 12, 3, 4);
  EXPECT_EQ(CountWhile(View(b), 0, b.size(), 0x10000, 4, true), 2u);
  EXPECT_EQ(CountWhile(View(b), 0, b.size(), 0x8000, 4, false), 3u);
  EXPECT_EQ(CountWhile(View(b), 0, b.size(), 0, 4, false), 4u);
  EXPECT_EQ(CountWhile(View(b), 0, 1000, 0, 8, false), 2u);
}

TEST(ScanRoutines, WindowsOutsideTheImage) {
  std::vector<uint8_t> b(8, 0xFF);
  EXPECT_EQ(SkipFileEntries(View(b), 100, 50), 0u);
  EXPECT_EQ(SkipFileEntriesFF(View(b), 100, 50), 0u);
  EXPECT_EQ(SkipEntries(View(b), 100, 50), 0u);
  EXPECT_EQ(FirstFreeRun(View(b), 100, 50, 4), std::nullopt);
  EXPECT_EQ(CountDirSlots(View(b), 100, 50, 32), 0u);
  EXPECT_EQ(CountWhile(View(b), 100, 50, 0, 4, false), 0u);
  EXPECT_EQ(CountDirSlots(View(b), 0, 8, 0), 0u);
}

}  // namespace
}  // namespace tessera
