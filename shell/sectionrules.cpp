/*
 * Matches the code file's name in any ASCII letter case and finds sections by climbing parents.
 */
#include "shell/sectionrules.h"

#include "firmware/nodes.h"
#include "platform/bytes.h"

namespace tessera {

bool IsCodeFileName(std::string_view name) { return AsciiUpper(name) == kCodeFileName; }

const TTreeNode* SectionOf(const TTreeNode* node) {
  for (const TTreeNode* n = node; n != nullptr; n = n->Parent()) {
    if (n->Kind() == NodeKind::Section) return n;
  }
  return nullptr;
}

bool FitsSection(uint64_t sectionSize, uint64_t added) {
  // Strict: a sum of exactly kSectionBytes is already refused.
  return sectionSize + added < kSectionBytes;
}

}  // namespace tessera
