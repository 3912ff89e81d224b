#pragma once

// The fixed images of the patch loader fuzz target, shared with its seed program: a file of each
// patch type with windows over the first bytes of its sections (and, in the record files, over
// the records' headers with their block addresses), where the offset lists, the records and the
// code files lie. Outside the windows the files hold bytes from 0x80 to 0xFE in no order. The
// Philips patch (type 14) is read by the very loader of type 4, its sections only numbered from 1
// in a file of 2 MB; that file would multiply the cost of every run and reach nothing else.

#include <cstdint>
#include <vector>

#include "fixtures/patchfile.h"
#include "fuzz/fixed_image.h"

namespace tessera::fuzzing {

inline constexpr int kPatchFuzzTypes[] = {4, 15, 17, 18};
// Bytes of each window: the offset list, a few records and their files.
inline constexpr uint32_t kPatchWindow = 0x800;
// Plain files of three sections; record files of four records: one of another block, then the
// blocks of sections 0 to 2.
inline constexpr uint32_t kPatchSections = 3;
inline constexpr uint32_t kPatchRecord = 0x10008;
// The address of the first record, of no section's block.
inline constexpr uint32_t kOtherBlock = 0x01230000;

inline uint32_t PatchFuzzFileSize(int type) {
  if (type == 17 || type == 18) return (kPatchSections + 1) * kPatchRecord;
  return kPatchSections * 0x10000;
}

inline const FixedImageInputs& PatchImages() {
  static const FixedImageInputs inputs = [] {
    std::vector<FixedImage> images;
    for (int type : kPatchFuzzTypes) {
      FixedImage image;
      image.Type = type;
      image.Bytes.resize(PatchFuzzFileSize(type));
      uint32_t state = 777;
      for (uint8_t& b : image.Bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(0x80 + (state >> 24) % 0x7F);
      }
      if (type == 17 || type == 18) {
        for (uint32_t r = 0; r <= kPatchSections; ++r) {
          const uint32_t address =
              r == 0 ? kOtherBlock
                     : fixtures::PatchBlockBase(type) + 0x20000000u + (r - 1) * 0x10000u;
          for (int i = 0; i < 4; ++i) {
            image.Bytes[r * kPatchRecord + 4 + i] = static_cast<uint8_t>(address >> (24 - 8 * i));
          }
          image.Windows.push_back({r * kPatchRecord, kPatchWindow});
        }
      } else {
        for (uint32_t s = 0; s < kPatchSections; ++s) {
          image.Windows.push_back({s * 0x10000, kPatchWindow});
        }
      }
      images.push_back(std::move(image));
    }
    return FixedImageInputs(std::move(images));
  }();
  return inputs;
}

}  // namespace tessera::fuzzing
