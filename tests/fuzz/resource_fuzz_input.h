#pragma once

// The fuzz targets of the resource decoders take their input as an unpacked resource file; it
// reaches the decoder as the node of a small tree, stored as a Pack stream of literals.

#include <cstdint>
#include <span>

#include "firmware/nodes.h"
#include "fixtures/resourcefixture.h"

namespace tessera::testing {

inline TTreeNode* FuzzResourceNode(TNodeTree& tree, const char* name, const uint8_t* data,
                                   size_t size) {
  return AddResourceNode(tree, name, std::span<const uint8_t>(data, size));
}

}  // namespace tessera::testing
