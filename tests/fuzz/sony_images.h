#pragma once

// The fixed images of the Sony loader fuzz target, shared with its seed program: a fixture image
// of each Sony type and layout (type 16 with and without the marker before its records, 24, 25,
// 26 and 29 plain, 26 and 29 cut into blocks), with a window around the root table and its tables
// and, for the blocked files, windows over the first header run, a run in the middle and the
// closing run, so that mutations reach the header walk as well as the file system.

#include <cstdint>
#include <vector>

#include "fixtures/sonyimage.h"
#include "fuzz/fixed_image.h"

namespace tessera::fuzzing {

inline constexpr uint32_t kSonyWindowLead = 0x100;
inline constexpr uint32_t kSonyWindow = 0x800;
inline constexpr uint32_t kSonyHeaderWindow = 0x100;
inline constexpr uint32_t kSonyChunk = 0x40000;

struct SonyFixedImage {
  int Type;
  bool Marker;
  bool Blocked;
};

inline std::vector<SonyFixedImage> SonyFixedImageKinds() {
  return {{16, false, false}, {16, true, false}, {24, false, false}, {25, false, false},
          {26, false, false}, {26, false, true}, {29, false, false}, {29, false, true}};
}

inline fixtures::SonyImageOptions SonyFuzzOptions(const SonyFixedImage& kind,
                                                  const std::vector<int>& counts) {
  fixtures::SonyImageOptions o;
  o.Type = kind.Type;
  o.Directories = fixtures::SonyDirectories(counts, static_cast<uint32_t>(kind.Type));
  o.MarkerBeforeRecords = kind.Marker;
  o.Chunk = kind.Blocked ? kSonyChunk : 0;
  // The second image of every type has room for a few more directories and entries.
  o.SpareSlots = 2;
  o.SpareEntries = 4;
  return o;
}

inline const FixedImageInputs& SonyImages() {
  static const FixedImageInputs inputs = [] {
    std::vector<FixedImage> images;
    for (const SonyFixedImage& kind : SonyFixedImageKinds()) {
      const fixtures::SonyImage img = fixtures::BuildSonyImage(SonyFuzzOptions(kind, {2, 3}));
      FixedImage image;
      image.Type = kind.Type;
      image.Bytes = img.Bytes;
      // Where the root table lies in the file: behind the first header run and the runs before
      // it in a blocked file.
      uint32_t root = img.RootTable;
      if (kind.Blocked) {
        const uint32_t runs = 4 + 40 + 24 + (root / kSonyChunk) * 28;
        root += runs;
        image.Windows.push_back({0, kSonyHeaderWindow});
        const uint32_t middle = 68 + kSonyChunk - 0x40;
        image.Windows.push_back({middle, kSonyHeaderWindow});
        image.Windows.push_back(
            {static_cast<uint32_t>(img.Bytes.size()) - kSonyHeaderWindow, kSonyHeaderWindow});
      }
      image.Windows.push_back({root - kSonyWindowLead, kSonyWindow});
      images.push_back(std::move(image));
    }
    return FixedImageInputs(std::move(images));
  }();
  return inputs;
}

}  // namespace tessera::fuzzing
