// Any bytes as a panel file beside an icon collection and images, drawn: every widget, in
// absolute and relative positions, into a raster smaller than the screen and into a tiny bitmap,
// with the selection frame around each. Nothing may be drawn outside a bitmap.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fixtures/panelfixture.h"
#include "resources/panel.h"
#include "resources/selectionframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessera;
  static testing::PanelScene* scene = [] {
    auto* s = new testing::PanelScene;
    testing::BuildRichScene(*s);
    return s;
  }();
  TTreeNode* node = testing::AddPackedFile(scene->Tree, scene->Panel->Parent(), "FUZZ.pan",
                                           std::vector<uint8_t>(data, data + size));
  auto panel = TMHWPanel::Create(node);
  if (!panel) std::abort();
  // The drawing of a widget costs its area: a few dozen of them tell as much as thousands.
  std::vector<int> list = {-1, 70000};
  for (int i = 0; i < std::min<int>(48, static_cast<int>(panel->Widgets.size())); ++i) {
    list.push_back(i);
  }
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  const int language = choice % 6;
  const uint8_t style = (choice >> 3) % 3;
  for (bool relative : {false, true}) {
    panel->RelativeCoords = relative;
    panel->Redraw(list, style, scene->Palette, language, true, &scene->Fonts, 160, 120);
    Bitmap tiny(7, 5, 24);
    for (int i : list) {
      panel->DrawWidget(tiny, i, style, scene->Palette, language, choice & 1, &scene->Fonts);
      if (i < 0 || static_cast<size_t>(i) >= panel->Widgets.size()) continue;
      TBordeAnimado frame(panel->DrawingRect(i), 3);
      frame.Draw(true, panel->Bitmap);
      frame.Draw(false, tiny);
    }
  }
  Bitmap copy(160, 120, 24);
  if (!panel->CopyBitmapTo(copy)) std::abort();
  panel.reset();
  DeleteNode(node);
  return 0;
}
