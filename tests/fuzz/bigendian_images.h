#pragma once

// The fixed images of the big-endian loader fuzz target, shared with its seed program: one
// fixture image of each Strong, Nokia and Asscom layout, with windows over where its loader reads
// the file system: the root table with the tables after it, the first section's data and tables,
// the second section where there is one, and in the Strong record files the first 8 bytes of
// every record (their block addresses).

#include <cstdint>
#include <vector>

#include "fixtures/bigendianimage.h"
#include "fuzz/fixed_image.h"

namespace tessera::fuzzing {

inline constexpr uint32_t kBigEndianWindow = 0x1000;

struct BigEndianFixedImage {
  int Type;
  fixtures::AboveRoot Second;
};

inline std::vector<BigEndianFixedImage> BigEndianFixedImageKinds() {
  using fixtures::AboveRoot;
  return {{13, AboveRoot::Nothing}, {23, AboveRoot::Directories}, {23, AboveRoot::FreeRun},
          {9, AboveRoot::Nothing},  {5, AboveRoot::Nothing},      {21, AboveRoot::Nothing},
          {6, AboveRoot::FreeRun},  {6, AboveRoot::Directories}};
}

// The fixture of a kind: small sections, so that the windows hold them. `counts` gives the files
// of each directory.
inline fixtures::BigEndianImageOptions BigEndianFuzzOptions(const BigEndianFixedImage& kind,
                                                            const std::vector<int>& counts,
                                                            uint32_t seed) {
  fixtures::BigEndianImageOptions o;
  o.Type = kind.Type;
  o.Directories = fixtures::BootDirectories(counts, seed);
  for (auto& d : o.Directories) {
    for (auto& f : d.Files) f.Data.resize(f.Data.size() % 48 + 1);
  }
  o.Second = kind.Second;
  o.SpareSlots = 1;
  o.SpareEntries = kind.Second == fixtures::AboveRoot::Directories ? 0 : 2;
  o.Section1Fill = 0x40;
  o.Section2Fill = 0x40;
  o.FreeRunLength = kind.Type == 6 ? 0x10000 : 0xA000;
  if (kind.Type == 13 || kind.Type == 23) o.Section1Start = 0xCF000;
  return o;
}

inline bool IsRecordType(int type) { return type == 5 || type == 6 || type == 21; }

// File offset of an image offset in a record file whose blocks come in order.
inline uint32_t RecordFileOffset(uint32_t imageOffset) {
  return imageOffset / 0x10000 * 0x10008 + 8 + imageOffset % 0x10000;
}

inline const FixedImageInputs& BigEndianImages() {
  static const FixedImageInputs inputs = [] {
    std::vector<FixedImage> images;
    for (const BigEndianFixedImage& kind : BigEndianFixedImageKinds()) {
      const fixtures::BigEndianImage img =
          fixtures::BuildBigEndianImage(BigEndianFuzzOptions(kind, {3, 2, 2}, 1));
      FixedImage image;
      image.Type = kind.Type;
      const bool records = IsRecordType(kind.Type);
      image.Bytes = records ? fixtures::BuildStrongRecordFile(kind.Type, img.Bytes) : img.Bytes;
      const auto at = [records](uint32_t offset) {
        return records ? RecordFileOffset(offset) : offset;
      };
      if (records) {
        for (uint32_t u = 0; u < image.Bytes.size() / 0x10008; ++u) {
          image.Windows.push_back({u * 0x10008, 8});
        }
      }
      image.Windows.push_back({at(img.RootTable), 0x400});
      if (img.Section1Start > img.RootTable + 0x400 || img.Section1Start + 0x400 < img.RootTable) {
        image.Windows.push_back({at(img.Section1Start), kBigEndianWindow});
      }
      if (img.Section2Start != 0) image.Windows.push_back({at(img.Section2Start), 0x400});
      std::sort(image.Windows.begin(), image.Windows.end(),
                [](const Window& a, const Window& b) { return a.Offset < b.Offset; });
      images.push_back(std::move(image));
    }
    return FixedImageInputs(std::move(images));
  }();
  return inputs;
}

}  // namespace tessera::fuzzing
