#pragma once

// The fixed images of the compact and module-flash loader fuzz target, shared with its seed
// program: for each of the types 7, 8, 11, 28 and 19 an image of its size with one window from
// its search start on, where the seeds put the root table, the tables and the data. Outside the
// window the images hold bytes from 0x80 to 0xFE in no order: none ends a name or counts as
// fill, and neither "boot" nor the marker stands there.

#include <cstdint>
#include <vector>

#include "fixtures/compactimage.h"
#include "fuzz/fixed_image.h"

namespace tessera::fuzzing {

inline constexpr int kCompactFuzzTypes[] = {7, 8, 11, 28, 19};
inline constexpr uint32_t kCompactWindow = 0x4000;

inline const FixedImageInputs& CompactImages() {
  static const FixedImageInputs inputs = [] {
    std::vector<FixedImage> images;
    for (int type : kCompactFuzzTypes) {
      FixedImage image;
      image.Type = type;
      image.Bytes.resize(fixtures::CompactFileSize(type));
      uint32_t state = 54321;
      for (uint8_t& b : image.Bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(0x80 + (state >> 24) % 0x7F);
      }
      image.Windows.push_back({fixtures::CompactSearchStart(type), kCompactWindow});
      images.push_back(std::move(image));
    }
    return FixedImageInputs(std::move(images));
  }();
  return inputs;
}

}  // namespace tessera::fuzzing
