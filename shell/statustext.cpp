#include "shell/statustext.h"

#include "firmware/nodes.h"
#include "shell/maincommands.h"
#include "shell/sectionrules.h"

namespace tessera {

namespace {

constexpr int kNodeSize = 30;
constexpr int kSectionFree = 31;
constexpr int kDirectChildren = 272;

// A code section holds its code file alone, from its first byte: neither the 32 bytes of a
// section header nor the 20-byte file entry that the section size counts.
constexpr int64_t kCodeSectionOverhead = 52;
// A section holds 64 KB; the free space is counted up to its last byte but one.
constexpr int64_t kSectionRoom = 65535;

}  // namespace

std::string NodeSizeText(const MessageTable& messages, const TTreeNode* node) {
  if (node == nullptr) return {};
  if (node->IsFile()) {
    const int64_t size = (static_cast<int64_t>(node->Data().Size) + 3) & ~int64_t{3};
    return messages[kNodeSize] + " " + std::to_string(size);
  }
  int64_t size = 0;
  if (node->Kind() == NodeKind::Root) {
    for (int i = 0; i < node->Count(); ++i) size += SumSizesAligned(node->Child(i), 3);
  } else {
    size = SumSizesAligned(node, 3);
  }
  return messages[kNodeSize] + " " + std::to_string(size) + " -- " + messages[kDirectChildren] +
         " " + std::to_string(node->Count());
}

std::string SectionSpaceText(const MessageTable& messages, const TTreeNode* node) {
  if (node == nullptr || node->Kind() == NodeKind::Root) return {};
  int64_t deduction = 0;
  int64_t shown = 0;
  const int64_t section = static_cast<int64_t>(SectionSize(node));
  if (node->Kind() == NodeKind::Section) {
    if (IsCodeSection(*node)) deduction = kCodeSectionOverhead;
    shown = section - deduction;
  } else if (node->IsFile()) {
    shown = node->Data().Size;
    if (IsCodeFileName(node->Text())) deduction = kCodeSectionOverhead;
  } else {
    shown = static_cast<int64_t>(DirSize(node));
  }
  const int64_t free = kSectionRoom - (section - deduction);
  return messages[kNodeSize] + " " + std::to_string(shown) + messages[kSectionFree] + " " +
         std::to_string(free);
}

}  // namespace tessera
