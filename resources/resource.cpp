#include "resources/resource.h"

#include <algorithm>
#include <stdexcept>

#include "firmware/pack.h"

namespace tessera {

ResourceStatus ResourceStatus::FieldTooLarge(std::string_view field) {
  return Refused("\xA1 No se puede guardar el recurso: " + std::string(field) +
                 " es demasiado grande !");
}

ResourceStatus UnpackNode(const TTreeNode* node, std::vector<uint8_t>& raw, size_t capacity) {
  if (node == nullptr || !node->IsFile()) return ResourceStatus::Refused(kMalformedResourceMessage);
  const TNodeData& record = node->Data();
  const size_t stored =
      std::min(record.Data.size(), static_cast<size_t>(std::max<int32_t>(record.Size, 0)));
  const std::span<const uint8_t> src(record.Data.data(), stored);
  UnpackResult unpacked = UnpackData(src, std::min(capacity, UnpackBound(stored)));
  if (unpacked.Cut) return ResourceStatus::Refused(kMalformedResourceMessage);
  raw = std::move(unpacked.Data);
  return ResourceStatus::Ok();
}

ResourceStatus StoreInNode(TTreeNode* node, std::span<const uint8_t> raw) {
  if (node == nullptr || !node->IsFile()) return ResourceStatus::Refused(kMalformedResourceMessage);
  const std::vector<uint8_t> packed = PackData(raw, kPackAll);
  if (packed.size() > static_cast<size_t>(kMaxNodeSize)) {
    return ResourceStatus::FieldTooLarge("el archivo");
  }
  SetNodeBytes(node, packed.data(), static_cast<int32_t>(packed.size()));
  return ResourceStatus::Ok();
}

}  // namespace tessera
