/*
 * Moves resource bytes between tree nodes, memory and files, reporting each outcome as a
 * ResourceStatus. Unpacking and packing go through local buffers first, so the caller's vector or
 * the node is changed only once the result has been accepted. The status turns into text late,
 * when a message table is at hand.
 */
#include "resources/resource.h"

#include <algorithm>
#include <stdexcept>

#include "firmware/pack.h"
#include "platform/files.h"

namespace tessera {

ResourceStatus ResourceStatus::FieldTooLarge(std::string_view field) {
  return Refused("\xA1 No se puede guardar el recurso: " + std::string(field) +
                 " es demasiado grande !");
}

std::string ResourceStatus::Text(const MessageTable& messages) const {
  if (!refused_) return {};
  // A refusal without positions carries its own text, so the table is not consulted.
  if (positions_.empty()) return ownText_;
  std::string text;
  for (int position : positions_) {
    if (!text.empty()) text += "\r\n";
    text += messages[position];
  }
  return text;
}

ResourceStatus UnpackNode(const TTreeNode* node, std::vector<uint8_t>& raw, size_t capacity) {
  if (node == nullptr || !node->IsFile()) return ResourceStatus::Refused(kMalformedResourceMessage);
  const TNodeData& record = node->Data();
  // The size field and the buffer may disagree, so the smaller one counts, and a negative Size
  // counts as 0. Size 10 with 8 bytes of Data gives 8.
  const size_t stored =
      std::min(record.Data.size(), static_cast<size_t>(std::max<int32_t>(record.Size, 0)));
  const std::span<const uint8_t> src(record.Data.data(), stored);
  UnpackResult unpacked = UnpackData(src, std::min(capacity, UnpackBound(stored)));
  // This test must come before the move below, or a shortened result would replace the contents of
  // raw.
  if (unpacked.Cut) return ResourceStatus::Refused(kMalformedResourceMessage);
  raw = std::move(unpacked.Data);
  return ResourceStatus::Ok();
}

ResourceStatus StoreInNode(TTreeNode* node, std::span<const uint8_t> raw) {
  if (node == nullptr || !node->IsFile()) return ResourceStatus::Refused(kMalformedResourceMessage);
  const std::vector<uint8_t> packed = PackData(raw, kPackAll);
  // The limit applies to the packed length, not to raw, so it can be checked only after packing,
  // and must be checked before the node is touched.
  if (packed.size() > static_cast<size_t>(kMaxNodeSize)) {
    return ResourceStatus::FieldTooLarge("el archivo");
  }
  SetNodeBytes(node, packed.data(), static_cast<int32_t>(packed.size()));
  return ResourceStatus::Ok();
}

ResourceStatus ReadImportFile(const std::string& fileName, uint64_t maxSize,
                              const ResourceStatus& tooLarge, std::vector<uint8_t>& bytes) {
  switch (ReadFileLimited(fileName, maxSize, bytes)) {
    case ReadStatus::Ok:
      return ResourceStatus::Ok();
    case ReadStatus::CannotOpen:
      return ResourceStatus::Refused(kMsgResourceCannotOpen);
    case ReadStatus::TooLarge:
      return tooLarge;
  }
  // Reached if the status matches none of the cases; it is treated as a file that cannot be
  // opened.
  return ResourceStatus::Refused(kMsgResourceCannotOpen);
}

ResourceStatus WriteExportFile(const std::string& fileName, std::span<const uint8_t> bytes) {
  // The read-only test comes first and short-circuits, so no write is attempted on such a target.
  if (IsReadOnlyTarget(fileName) || !WriteFileReplacing(fileName, bytes.data(), bytes.size())) {
    return ResourceStatus::Refused(kCannotWriteFileMessage);
  }
  return ResourceStatus::Ok();
}

}  // namespace tessera
