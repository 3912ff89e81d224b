#pragma once

#include <cstdint>
#include <string_view>

namespace tessera {

class TTreeNode;

// The limits of a patch section, as the receiver loads it: 64 KB, whose first 32 bytes are the
// offsets of at most 16 directory records, each record a 16-byte head (its name in 10 bytes) and
// a 20-byte entry per file before the files' bytes. A code section holds the code file alone,
// from its first byte, and so takes a code file of up to 64 KB.
inline constexpr uint64_t kSectionBytes = 0x10000;
inline constexpr int kSectionDirectories = 16;
inline constexpr size_t kSectionDirNameLength = 10;
inline constexpr uint64_t kFileEntryBytes = 20;
inline constexpr uint64_t kDirRecordHeadBytes = 16;
inline constexpr uint64_t kLargestCodeFile = kSectionBytes;

// The receiver's code file, which makes the section it stands in a code section.
bool IsCodeFileName(std::string_view name);

// The section that holds node (node itself for a section); null for the root and for a node of an
// image, which has no sections.
const TTreeNode* SectionOf(const TTreeNode* node);

// Whether a section of sectionSize bytes (SectionSize, its table included) still fits in its 64 KB
// once `added` bytes more are laid into it.
bool FitsSection(uint64_t sectionSize, uint64_t added);

}  // namespace tessera
