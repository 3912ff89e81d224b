// Malformed Pioneer images: cut, with counts and addresses that point outside the image, with
// overlapping tables and with root tables at the very edges. Each must load or be refused with
// one message, without a sanitizer report, within a time bound and with a bounded tree.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/loadsession.h"
#include "fixtures/pioneerimage.h"
#include "platform/bytes.h"

namespace tessera {
namespace {

using fixtures::AboveRoot;
using fixtures::BuildPioneerImage;
using fixtures::PioneerImage;
using fixtures::PioneerImageOptions;
using fixtures::SampleDirectories;

constexpr auto kTimeBound = std::chrono::seconds(10);

// Opens the bytes and checks what must hold for any input.
void OpenAndCheck(int type, std::vector<uint8_t> bytes, const std::string& what) {
  SCOPED_TRACE(what);
  fixtures::LoadSession s;
  const TNodeTree& tree = s.tree;
  const size_t size = bytes.size();
  const auto start = std::chrono::steady_clock::now();
  auto loaded = s.Open(type, std::move(bytes));
  const TFirmware& fw = *loaded;
  EXPECT_LT(std::chrono::steady_clock::now() - start, kTimeBound);
  if (fw.Loaded) {
    EXPECT_TRUE(s.prompt.Messages.empty());
  } else {
    EXPECT_TRUE(s.RefusedWith(4) || s.RefusedWith(5) || s.RefusedWith(220));
  }
  if (fw.Image.empty()) return;
  EXPECT_EQ(fw.Image.size(), size + 1);
  EXPECT_LE(fw.Section2End, fw.FileSize);
  if (fw.Loaded) {
    EXPECT_LE(fw.Section2Start, fw.Section2End);
  }
  EXPECT_LE(fw.DirCount, fw.DirSlots);
  // The tree holds at most a directory per slot and an entry per 20 bytes, and no more stored
  // bytes than the image.
  EXPECT_LE(tree.NodeCount(), 1 + size_t{fw.DirSlots} + size / 20);
  uint64_t stored = 0;
  if (const TTreeNode* root = tree.GetFirstNode()) {
    for (int i = 0; i < root->Count(); ++i) {
      for (int k = 0; k < root->Child(i)->Count(); ++k) {
        const TNodeData& d = root->Child(i)->Child(k)->Data();
        EXPECT_EQ(d.Data.size(), static_cast<size_t>(d.Size));
        stored += d.Data.size();
      }
    }
  }
  EXPECT_LE(stored, size);
}

PioneerImage Build(int type, AboveRoot second, uint32_t size = 0, uint32_t root = 0) {
  PioneerImageOptions o;
  o.Type = type;
  o.FileSize = size;
  o.RootTable = root;
  o.Directories = SampleDirectories(type, {4, 3, 2, 5});
  o.SpareSlots = 2;
  o.Second = second;
  o.FirstSection2Directory = 2;
  return BuildPioneerImage(o);
}

TEST(PioneerMalformed, CutAtManyPoints) {
  // Types whose size rule allows a range: a full-size image cut anywhere above the smallest size,
  // through section 2, the tables and the root table.
  struct Row {
    int Type;
    uint32_t Smallest;
  };
  for (const Row& row : {Row{22, 0x130000}, Row{2, 0x140002}}) {
    const PioneerImage img = Build(row.Type, AboveRoot::Directories, 0x180000, 0x160000);
    std::vector<uint32_t> cuts;
    for (uint32_t c = row.Smallest; c < img.FileSize; c += 0x2003) cuts.push_back(c);
    for (uint32_t c = img.RootTable - 8; c < img.AddrTable + 64; c += 5) cuts.push_back(c);
    for (uint32_t c = img.Section2Start; c < img.Section2Start + 0x600; c += 31) cuts.push_back(c);
    for (uint32_t c : cuts) {
      if (c < row.Smallest) continue;
      OpenAndCheck(row.Type, std::vector<uint8_t>(img.Bytes.begin(), img.Bytes.begin() + c),
                   "type " + std::to_string(row.Type) + " cut at " + std::to_string(c));
    }
  }
}

TEST(PioneerMalformed, CountsAndAddressesOutsideTheImage) {
  struct Patch {
    const char* Name;
    // Changes the image; gets the bytes and the layout as built.
    std::function<void(std::vector<uint8_t>&, const PioneerImage&)> Apply;
  };
  auto word = [](std::vector<uint8_t>& b, uint64_t at, uint32_t v) {
    WriteLE(b.data() + at, v, 4);
  };
  auto countAt = [](const PioneerImage& m, uint32_t i) {
    return m.RootTable + 4 + 32 * m.DirSlots + 4 * i;
  };
  auto recordAt = [](const PioneerImage& m, uint32_t i) { return m.RootTable + 4 + 32 * i; };
  auto tableOf = [](const std::vector<uint8_t>& b, const PioneerImage& m, uint32_t i) {
    return ReadLE(b.data() + m.AddrTable + 4 * i, 4) - m.BaseAddress;
  };
  const std::vector<Patch> patches = {
      {"directory count huge", [&](auto& b, auto& m) { word(b, m.RootTable, 0xFFFFFFFF); }},
      {"directory count one above the slots",
       [&](auto& b, auto& m) { word(b, m.RootTable, m.DirSlots + 1); }},
      {"directory count takes the spare slots",
       [&](auto& b, auto& m) { word(b, m.RootTable, m.DirSlots); }},
      {"file count huge", [&](auto& b, auto& m) { word(b, countAt(m, 1), 0xFFFFFFFF); }},
      {"file count of directory 0 huge",
       [&](auto& b, auto& m) { word(b, countAt(m, 0), 0x7FFFFFFF); }},
      {"table address below the base", [&](auto& b, auto& m) { word(b, m.AddrTable + 4, 0); }},
      {"table address at the last word",
       [&](auto& b, auto& m) { word(b, m.AddrTable + 4, m.BaseAddress + m.FileSize - 4); }},
      {"table address at the last entry",
       [&](auto& b, auto& m) { word(b, m.AddrTable + 4, m.BaseAddress + m.FileSize - 20); }},
      {"first table address wraps",
       [&](auto& b, auto& m) { word(b, m.AddrTable, m.BaseAddress - 20); }},
      {"data address wraps",
       [&](auto& b, auto& m) { word(b, recordAt(m, 1) + 12, m.BaseAddress - 1); }},
      {"data address beyond the image",
       [&](auto& b, auto& m) { word(b, recordAt(m, 1) + 12, m.BaseAddress + m.FileSize); }},
      {"section 1 starts beyond the image",
       [&](auto& b, auto& m) { word(b, recordAt(m, 0) + 12, 0xFFFFFFFF); }},
      {"data just above the root table",
       [&](auto& b, auto& m) { word(b, recordAt(m, 0) + 12, m.BaseAddress + m.RootTable + 1); }},
      {"section 2 opened near the end",
       [&](auto& b, auto& m) {
         word(b, recordAt(m, 3) + 12, m.BaseAddress + m.FileSize - 8);
         word(b, m.AddrTable + 12, m.BaseAddress + m.FileSize - 4);
       }},
      {"entry offset and size huge",
       [&](auto& b, auto& m) {
         const uint32_t t = tableOf(b, m, 0);
         word(b, t + 12, 0xFFFFFFF0);
         word(b, t + 16, 0x20);
         word(b, t + 20 + 16, 0xFFFFFFFF);
       }},
      {"entry size the whole image",
       [&](auto& b, auto& m) { word(b, tableOf(b, m, 1) + 16, m.FileSize); }},
      {"every directory on one table with huge counts",
       [&](auto& b, auto& m) {
         for (uint32_t i = 0; i < m.DirCount; ++i) {
           word(b, m.AddrTable + 4 * i, ReadLE(b.data() + m.AddrTable, 4));
           if (i > 0) word(b, countAt(m, i), 0x00FFFFFF);
         }
       }},
      {"overlapping tables",
       [&](auto& b, auto& m) { word(b, m.AddrTable + 4, ReadLE(b.data() + m.AddrTable, 4) + 20); }},
      {"tables over the root table",
       [&](auto& b, auto& m) {
         word(b, m.AddrTable + 4, m.BaseAddress + m.RootTable);
         word(b, countAt(m, 1), 40);
       }},
  };
  for (int type : {1, 12, 20, 30}) {
    for (AboveRoot second : {AboveRoot::Nothing, AboveRoot::Directories, AboveRoot::FreeRun}) {
      if (fixtures::IsFixedPioneerType(type) && second == AboveRoot::FreeRun) continue;
      const PioneerImage img = Build(type, second);
      for (const Patch& p : patches) {
        std::vector<uint8_t> bytes = img.Bytes;
        p.Apply(bytes, img);
        OpenAndCheck(type, std::move(bytes),
                     std::string(p.Name) + ", type " + std::to_string(type) + ", layout " +
                         std::to_string(static_cast<int>(second)));
      }
    }
  }
}

TEST(PioneerMalformed, SharedTablesAreBounded) {
  // Every directory on one table with a count that reaches the image's end: more entries than
  // the image can hold tables for.
  const PioneerImage img = Build(1, AboveRoot::Nothing);
  std::vector<uint8_t> bytes = img.Bytes;
  for (uint32_t i = 0; i < img.DirCount; ++i) {
    WriteLE(bytes.data() + img.AddrTable + 4 * i, ReadLE(bytes.data() + img.AddrTable, 4), 4);
    if (i > 0) WriteLE(bytes.data() + img.RootTable + 4 + 32 * img.DirSlots + 4 * i, 0xFFFFFF, 4);
  }
  fixtures::LoadSession shared;
  EXPECT_FALSE(shared.Open(1, bytes)->Loaded);
  EXPECT_TRUE(shared.RefusedWith(4));
  EXPECT_LE(shared.tree.NodeCount(), 1 + img.DirCount + img.FileSize / 20);

  // One file listed again and again: more stored bytes than the image holds.
  bytes = img.Bytes;
  const uint32_t table = ReadLE(bytes.data() + img.AddrTable, 4) - img.BaseAddress;
  for (uint32_t k = 0; k < 4; ++k) {
    WriteLE(bytes.data() + table + 20 * k + 12, 0, 4);
    WriteLE(bytes.data() + table + 20 * k + 16, img.FileSize / 3, 4);
  }
  fixtures::LoadSession repeated;
  EXPECT_FALSE(repeated.Open(1, bytes)->Loaded);
  EXPECT_TRUE(repeated.RefusedWith(4));
}

TEST(PioneerMalformed, RootTablesAtTheEdges) {
  const uint32_t size = 0x180000;
  auto image = [&](uint8_t fill) { return std::vector<uint8_t>(size, fill); };
  auto put = [](std::vector<uint8_t>& b, uint64_t at, const std::string& s) {
    std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // The first name found again one byte on: the root table would begin before the image.
  cases.push_back({"a a at the start", image(0x12)});
  put(cases.back().second, 0, std::string("a\0a\0", 4));
  // The first name found again in the last bytes: the root table would end after the image.
  cases.push_back({"name in the last bytes", image(0x12)});
  put(cases.back().second, 0, std::string("DIR0\0", 5));
  put(cases.back().second, size - 9, std::string("DIR0\0", 5));
  cases.push_back({"name ended by the zero after the file", image(0x12)});
  put(cases.back().second, 0, std::string("DIR0\0", 5));
  put(cases.back().second, size - 4, "DIR0");
  cases.push_back({"all 0xFF", image(0xFF)});
  cases.push_back({"all zero", image(0x00)});
  for (auto& [name, bytes] : cases) {
    fixtures::LoadSession s;
    EXPECT_FALSE(s.Open(1, bytes)->Loaded) << name;
    EXPECT_TRUE(s.RefusedWith(220)) << name;
    EXPECT_TRUE(s.tree.Empty()) << name;
  }
  // The root table right at the search start, and a "boot" directory record ending exactly at the
  // end of the image.
  const PioneerImage atStart = Build(20, AboveRoot::Nothing, 0, 0x10000 - 4);
  {
    fixtures::LoadSession s;
    auto fw = s.Open(20, atStart.Bytes);
    EXPECT_TRUE(fw->Loaded);
    EXPECT_EQ(fw->RootTable, 0x10000u - 4);
  }
  std::vector<uint8_t> last(0x100000, 0x12);
  put(last, 0x100000 - 32, std::string("boot\0", 5));
  OpenAndCheck(20, last, "boot record at the end");
}

TEST(PioneerMalformed, FreeRunsBrokenJustShortOfTheirLength) {
  // Above the address table: runs of 0xFF each broken one word before 64 KB.
  PioneerImageOptions o;
  o.Type = 1;
  o.Directories = SampleDirectories(1, {3});
  PioneerImage img = BuildPioneerImage(o);
  const uint32_t from = img.AddrTable + 4 * img.DirCount;
  std::fill(img.Bytes.begin() + from, img.Bytes.end(), 0xFF);
  for (size_t i = from + 0xFFF0; i < img.Bytes.size(); i += 0xFFF0) img.Bytes[i] = 0x12;
  img.Bytes.back() = 0x12;
  OpenAndCheck(1, img.Bytes, "broken runs");
}

TEST(PioneerMalformed, RandomDamageToTheTables) {
  std::mt19937 rng(20240611);
  for (int type : {1, 3, 12, 20, 27}) {
    for (AboveRoot second : {AboveRoot::Nothing, AboveRoot::Directories}) {
      const PioneerImage img = Build(type, second);
      const uint32_t tablesEnd = fixtures::IsFixedPioneerType(type) && second == AboveRoot::Nothing
                                     ? img.Section2End
                                     : img.AddrTable + 4 * img.DirCount + 64;
      for (int round = 0; round < 25; ++round) {
        std::vector<uint8_t> bytes = img.Bytes;
        const int hits = 1 + static_cast<int>(rng() % 8);
        for (int h = 0; h < hits; ++h) {
          // Most damage goes to the root table and the address table, some to the file tables.
          const bool inRoot = rng() % 3 != 0;
          const uint32_t lo = inRoot ? img.RootTable : std::min(img.FirstFileTable, img.RootTable);
          const uint32_t hi = inRoot ? img.AddrTable + 4 * img.DirCount : tablesEnd;
          const uint32_t at = lo + rng() % std::max<uint32_t>(hi - lo, 1);
          bytes[at] = static_cast<uint8_t>(rng());
        }
        OpenAndCheck(type, std::move(bytes),
                     "type " + std::to_string(type) + " round " + std::to_string(round));
      }
    }
  }
}

}  // namespace
}  // namespace tessera
