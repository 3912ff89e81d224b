#pragma once

// Inputs of a loader fuzz target as files: each input is laid over a fixed image of a receiver
// type, into the windows where that type keeps its file system, so that every mutation lands
// where the loader looks while the file keeps the size and the surroundings the type needs. A run
// then costs a copy of the image and the load, whatever the image's size, and inputs stay a few
// kilobytes long.
//
// Byte 0 of an input picks the image (modulo their number); the bytes after it are laid over the
// image's windows in order. A shorter input leaves the rest of the windows as the image has them,
// a longer one is cut. Seeds take the windows of fixture images (InputFor).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fuzz/opened_bytes.h"

namespace tessera::fuzzing {

struct Window {
  uint32_t Offset = 0;
  uint32_t Length = 0;
};

struct FixedImage {
  int Type = 0;
  std::vector<uint8_t> Bytes;
  std::vector<Window> Windows;
};

class FixedImageInputs {
 public:
  explicit FixedImageInputs(std::vector<FixedImage> images) : images_(std::move(images)) {
    for (const FixedImage& image : images_) {
      for (const Window& w : image.Windows) {
        if (w.Offset > image.Bytes.size() || w.Length > image.Bytes.size() - w.Offset) {
          throw std::invalid_argument("a window passes the end of its image");
        }
      }
    }
  }

  size_t Count() const { return images_.size(); }
  const FixedImage& Image(size_t i) const { return images_.at(i); }

  // Makes the file of an input in `file`, whose buffer is reused from run to run (it keeps room
  // for the zero byte a loader puts after the image), and returns the image it was laid over.
  const FixedImage& FileFor(const uint8_t* data, size_t size, std::vector<uint8_t>& file) const {
    const FixedImage& image = images_[size > 0 ? data[0] % images_.size() : 0];
    file.reserve(image.Bytes.size() + 1);
    file.assign(image.Bytes.begin(), image.Bytes.end());
    size_t at = 1;
    for (const Window& w : image.Windows) {
      if (at >= size) break;
      const size_t n = std::min<size_t>(w.Length, size - at);
      std::copy(data + at, data + at + n, file.begin() + w.Offset);
      at += n;
    }
    return image;
  }

  // The input that lays the windows of `bytes` (an image of the size of image i, a fixture say)
  // over image i, without the tail that equals the image.
  std::vector<uint8_t> InputFor(size_t i, const std::vector<uint8_t>& bytes) const {
    const FixedImage& image = images_.at(i);
    if (bytes.size() != image.Bytes.size()) throw std::invalid_argument("another image size");
    std::vector<uint8_t> input = {static_cast<uint8_t>(i)};
    std::vector<bool> same = {false};  // which input bytes equal the image
    for (const Window& w : image.Windows) {
      for (uint32_t k = 0; k < w.Length; ++k) {
        input.push_back(bytes[w.Offset + k]);
        same.push_back(bytes[w.Offset + k] == image.Bytes[w.Offset + k]);
      }
    }
    size_t end = input.size();
    while (end > 1 && same[end - 1]) --end;
    input.resize(end);
    return input;
  }

 private:
  std::vector<FixedImage> images_;
};

// The stored bytes of every file of a tree.
inline uint64_t StoredBytes(const TNodeTree& tree) {
  uint64_t stored = 0;
  const TTreeNode* root = tree.GetFirstNode();
  for (int i = 0; root != nullptr && i < root->Count(); ++i) {
    for (int k = 0; k < root->Child(i)->Count(); ++k) {
      stored += root->Child(i)->Child(k)->Data().Data.size();
    }
  }
  return stored;
}

// One run of a loader fuzz target: the file of the input is loaded with the loader of its fixed
// image's type. The run aborts when the loader neither loads nor refuses with one message, or
// when `sound(fw, tree, image)` finds fault with what it loaded. The file's buffer goes to the
// firmware object and comes back from it after the run, so that no run allocates an image.
template <typename Sound>
void LoadOverFixedImage(const FixedImageInputs& inputs, const uint8_t* data, size_t size,
                        Sound sound) {
  static std::vector<uint8_t> file;
  const FixedImage& image = inputs.FileFor(data, size, file);
  OpenedBytes opened(image.Type, std::move(file));
  const TFirmware& fw = *opened.fw;
  if (fw.Loaded != opened.prompt.Messages.empty()) std::abort();
  if (fw.Loaded && !sound(fw, opened.tree, image)) std::abort();
  file = std::move(opened.fw->Image);
}

// For the seed programs: whether an input loads over its fixed image.
inline bool InputLoads(const FixedImageInputs& inputs, const std::vector<uint8_t>& input) {
  std::vector<uint8_t> file;
  const FixedImage& fixed = inputs.FileFor(input.data(), input.size(), file);
  return OpenedBytes(fixed.Type, std::move(file)).fw->Loaded;
}

}  // namespace tessera::fuzzing
