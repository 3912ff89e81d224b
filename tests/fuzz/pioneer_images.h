#pragma once

// The fixed images of the Pioneer loader fuzz target, shared with its seed program: for every
// Pioneer type an image of its smallest size, with windows around where its root table is
// searched (and, for the types with their tables at the start, the first kilobytes); the types of
// the LoadPioneer layout have a second image with a free run of 64 KB behind the window, as a
// second section. Outside the windows the images hold bytes from 0x80 to 0xFE in no order: none
// ends a name, counts as fill or begins a free run, and a name searched over the image meets
// few false starts, so that a run costs little whatever the input.

#include <cstdint>
#include <vector>

#include "fixtures/pioneerimage.h"
#include "fuzz/fixed_image.h"

namespace tessera::fuzzing {

inline constexpr int kPioneerFuzzTypes[] = {1, 2, 3, 10, 20, 22, 30, 12, 27, 31};
// Bytes of the window around the root table, and where in it the search start lies.
inline constexpr uint32_t kPioneerWindow = 0x4000;
inline constexpr uint32_t kPioneerWindowLead = 0x1000;
inline constexpr uint32_t kPioneerFreeRun = 0x10000;
// The fixed layout's tables from offset 16.
inline constexpr uint32_t kPioneerTablesWindow = 0x1000;

// Where the window around the root table begins.
inline uint32_t PioneerWindowStart(int type) {
  const uint32_t start = fixtures::PioneerSearchStart(type);
  return start < kPioneerWindowLead ? 0 : start - kPioneerWindowLead;
}

struct PioneerFixedImage {
  int Type;
  bool FreeRun;  // 0xFF from the window's end on, for kPioneerFreeRun bytes
};

inline std::vector<PioneerFixedImage> PioneerFixedImageKinds() {
  std::vector<PioneerFixedImage> kinds;
  for (int type : kPioneerFuzzTypes) {
    kinds.push_back({type, false});
    if (!fixtures::IsFixedPioneerType(type)) kinds.push_back({type, true});
  }
  return kinds;
}

inline const FixedImageInputs& PioneerImages() {
  static const FixedImageInputs inputs = [] {
    std::vector<FixedImage> images;
    for (const PioneerFixedImage& kind : PioneerFixedImageKinds()) {
      FixedImage image;
      image.Type = kind.Type;
      image.Bytes.resize(fixtures::SmallestPioneerSize(kind.Type));
      uint32_t state = 12345;
      for (uint8_t& b : image.Bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(0x80 + (state >> 24) % 0x7F);
      }
      const uint32_t start = PioneerWindowStart(kind.Type);
      if (fixtures::IsFixedPioneerType(kind.Type)) {
        image.Windows.push_back({0, kPioneerTablesWindow});
      }
      image.Windows.push_back({start, kPioneerWindow});
      if (kind.FreeRun) {
        std::fill_n(image.Bytes.begin() + start + kPioneerWindow, kPioneerFreeRun, uint8_t{0xFF});
      }
      images.push_back(std::move(image));
    }
    return FixedImageInputs(std::move(images));
  }();
  return inputs;
}

}  // namespace tessera::fuzzing
