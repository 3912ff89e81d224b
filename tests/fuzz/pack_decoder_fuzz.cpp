// Any bytes as a Pack stream: the decoder must stay inside its input and its capacity, stop at a
// capacity with the bytes up to it and say so, and produce what the plain bit-by-bit model does.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "firmware/pack.h"
#include "fixtures/pack_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  // An exact-sized heap copy, so that a read past the last byte is caught.
  const std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const std::span<const uint8_t> stream(copy.get(), size);

  const UnpackResult full = UnpackData(stream);
  if (full.Cut || full.Data.size() > UnpackBound(size)) std::abort();

  // A capacity somewhere up to just past the full output.
  const size_t capacity = size == 0 ? 0 : (size_t{data[0]} * 257 + size) % (full.Data.size() + 2);
  const UnpackResult part = UnpackData(stream, capacity);
  const bool longer = full.Data.size() > capacity;
  if (part.Cut != longer) std::abort();
  if (part.Data.size() != (longer ? capacity : full.Data.size())) std::abort();
  if (!std::equal(part.Data.begin(), part.Data.end(), full.Data.begin())) std::abort();

  const testing::ReferenceUnpackResult plain = testing::ReferenceUnpackData(stream, capacity);
  if (plain.Data != part.Data || plain.Cut != part.Cut) std::abort();
  return 0;
}
