#include "firmware/pioneer_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "firmware/crc32.h"
#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "firmware/fslayout.h"
#include "firmware/nodes.h"
#include "firmware/pioneer.h"

namespace tessera {

namespace {

constexpr int kMsgLengthShouldBe = 357;
constexpr int kMsgCutNow = 358;
constexpr int kMsgLengthShorter = 359;

const std::string kCrLf = "\r\n";

std::string Hex6(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(v));
  return buf;
}

// The length the receiver's transfer over the parallel and serial link expects, or 0.
uint32_t TransferLength(uint8_t type) {
  switch (type) {
    case 1:
      return 0x180000;
    case 2:
      return 0x140002;
    case 3:
      return 0x120000;
    default:
      return 0;
  }
}

// Offers to cut a longer file to the transfer length, or warns about a shorter one. The cut only
// changes the geometry of this save; it stays in the firmware once the save has succeeded. A
// second section that would begin at or beyond the new end is dropped.
void OfferLength(const TFirmware& fw, LayoutGeometry& g) {
  const uint32_t expected = TransferLength(fw.FirmwareType);
  if (expected == 0) return;
  const MessageTable& msgs = fw.App().Messages;
  Prompt& prompt = *fw.App().UserPrompt;
  if (g.FileSize > expected) {
    const std::string text = msgs[kMsgLengthShouldBe] + " " + std::to_string(expected) + " (0x" +
                             Hex6(expected) + ")" + kCrLf + msgs[kMsgCutNow];
    if (prompt.Message(MsgIcon::Warning, MsgButtons::YesNo, text) != MsgResult::Yes) return;
    g.FileSize = expected;
    if (expected < g.Section2End) g.Section2End = expected;
    if (g.Section2Start >= expected) {
      g.Section2Start = 0;
      g.Section2End = 0;
    }
  } else if (g.FileSize < expected) {
    prompt.Message(MsgIcon::Warning, MsgButtons::Ok, msgs[kMsgLengthShorter]);
  }
}

// The check of the whole: the data and the entries of the files beyond the first section's
// capacity against the room of both sections.
bool SpaceSuffices(const TFirmware& fw, const LayoutGeometry& g) {
  const int64_t need =
      TotalDataSize(*fw.Tree, 3) + int64_t{kFileEntrySize} * CountFilesBeyondCapacity(fw, *fw.Tree);
  const int64_t room = std::max<int64_t>(0, int64_t{fw.RootTable} - fw.Section1Start) +
                       std::max<int64_t>(0, int64_t{g.Section2End} - g.Section2Start);
  return need <= room;
}

// The CRC-32 block table over the final bytes. The layout has kept its place inside the file.
bool StoreCrcTable(const TFirmware& fw, std::vector<uint8_t>& bytes) {
  if (fw.CrcTableOffset == 0) return true;
  const std::vector<uint8_t> table = Crc32BlockTable(bytes.data(), bytes.size(), fw.CrcBlockCount);
  if (table.empty() || uint64_t{fw.CrcTableOffset} + table.size() > bytes.size()) {
    return fw.RefuseText("\xA1 El firmware es demasiado corto para su tabla de CRC !");
  }
  std::copy(table.begin(), table.end(), bytes.begin() + fw.CrcTableOffset);
  return true;
}

bool SaveLaidOut(TFirmware& fw, const FileSystemFamily& family) {
  const bool fixed = family.Tables == TablePlacement::Together;
  LayoutGeometry g = LoadedGeometry(fw);
  if (!fixed) OfferLength(fw, g);
  if (!SpaceSuffices(fw, g)) return fw.RefuseText(SpaceRefusal(fw.App().Messages, g.Section2End));

  LaidImage laid = LayOutFileSystem(fw, family, g);
  if (!laid.Refusal.empty()) return fw.RefuseText(laid.Refusal);
  // The fonts go into the laid copy (on a copy of the fonts, whose glyph offsets follow the new
  // layout only once the file is written), and then the CRC table over the final bytes.
  std::optional<TMHWFont> relaid;
  FormatContext& app = fw.App();
  if (!fixed && fw.HasFonts && app.CurrentFonts != nullptr) {
    relaid = *app.CurrentFonts;
    if (!relaid->WriteToImage(fw, laid.Bytes)) return false;
  }
  if (!StoreCrcTable(fw, laid.Bytes)) return false;
  if (!ConfirmReadBack(fw, family, laid)) return false;

  if (!WriteImageToTarget(fw, laid.Bytes)) return false;
  if (g.FileSize != fw.FileSize) {
    fw.Image.resize(g.FileSize);
    fw.Image.push_back(0);
  }
  fw.FileSize = g.FileSize;
  fw.Section2Start = g.Section2Start;
  fw.Section2End = g.Section2End;
  if (relaid) *app.CurrentFonts = std::move(*relaid);
  return true;
}

}  // namespace

uint32_t CountFilesBeyondCapacity(const TFirmware& fw, const TNodeTree& tree) {
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return 0;
  const int64_t dataRoom = int64_t{fw.RootTable} - fw.Section1Start;
  int64_t data = 0;
  int64_t files = 0;
  for (int i = 0; i < root->Count(); ++i) {
    data += SumSizesAligned(root->Child(i), 3);
    files += root->Child(i)->Count();
    if (data <= dataRoom && int64_t{fw.FirstFileTable} + kFileEntrySize * files <= fw.AddrTable) {
      continue;
    }
    uint32_t beyond = 0;
    for (int j = i; j < root->Count(); ++j)
      beyond += static_cast<uint32_t>(root->Child(j)->Count());
    return beyond;
  }
  return 0;
}

bool SavePioneer(TFirmware& fw) { return SaveLaidOut(fw, PioneerFamily()); }

bool SavePioneerFixed(TFirmware& fw) { return SaveLaidOut(fw, PioneerFixedFamily()); }

}  // namespace tessera
