// Any bytes as a panel file: the reader takes them whole, within the ranges of the model; a
// panel that encodes reads back to the same model and encodes to the same bytes again.
#include <cstdlib>
#include <vector>

#include "fuzz/resource_fuzz_input.h"
#include "resources/panel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  TNodeTree tree;
  TTreeNode* node = testing::FuzzResourceNode(tree, "F.pan", data, size);
  auto panel = TMHWPanel::Create(node);
  if (!panel) std::abort();  // a file node always makes a panel
  if (panel->Widgets.size() != static_cast<size_t>(panel->WidgetCount)) std::abort();
  if (panel->LanguageMask > 0x1F) std::abort();
  for (const TWidget& w : panel->Widgets) {
    if (w.X1 > 575 || w.X2 > 575 || w.Y1 > 485 || w.Y2 > 485) std::abort();
    if (w.Justification > 3 || w.FontSize > 63) std::abort();
  }
  // Thousands of widgets, nearly all read from zeros past the end, tell the round trip nothing
  // that a few hundred do not, and slow the search down.
  if (panel->Widgets.size() > 2000) return 0;
  std::vector<uint8_t> encoded;
  if (!panel->Encode(encoded)) return 0;  // a memory sum or a count too large for its field
  auto again = TMHWPanel::Create(node);
  if (!again) std::abort();
  again->Decode(encoded);
  if (!(again->Widgets == panel->Widgets) || again->FontNames != panel->FontNames ||
      again->PanelName != panel->PanelName || again->IconCollection != panel->IconCollection ||
      again->LanguageMask != panel->LanguageMask ||
      again->DefaultLanguage != panel->DefaultLanguage ||
      again->InitializationMethod != panel->InitializationMethod ||
      again->RefreshMethod != panel->RefreshMethod ||
      again->FinalizationMethod != panel->FinalizationMethod) {
    std::abort();
  }
  std::vector<uint8_t> twice;
  if (!again->Encode(twice) || twice != encoded) std::abort();
  return 0;
}
