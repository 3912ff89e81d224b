// The first byte is the flags, the rest the input: packing and unpacking give the input back, the
// stream stays within its bound, and it is the stream of the plain scan byte for byte.

#include <cstdlib>
#include <memory>
#include <vector>

#include "firmware/pack.h"
#include "fixtures/pack_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::vector<uint8_t> input(data + 1, data + size);

  const std::vector<uint8_t> packed = PackData(input, flags);
  if (packed.size() > PackBound(input.size())) std::abort();
  const UnpackResult back = UnpackData(packed);
  if (back.Cut || back.Data != input) std::abort();
  if (packed != testing::ReferencePackData(input, flags)) std::abort();
  return 0;
}
