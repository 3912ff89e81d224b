#pragma once

#include <cstdint>
#include <string_view>

#include "firmware/patch.h"

namespace tessera {

class TTreeNode;

// The rules that keep a patch section within what the receiver loads: 64 KB, whose first 32
// bytes are the offsets of at most 16 directory records (firmware/patch.h lays them out), or the
// code file alone from its first byte, which may so fill all 64 KB.

// The receiver's code file, which makes the section it stands in a code section.
bool IsCodeFileName(std::string_view name);

// The section that holds node (node itself for a section); null for the root and for a node of an
// image, which has no sections.
const TTreeNode* SectionOf(const TTreeNode* node);

// Whether a section of sectionSize bytes (SectionSize, its table included) still fits in its 64 KB
// once `added` bytes more are laid into it.
bool FitsSection(uint64_t sectionSize, uint64_t added);

}  // namespace tessera
