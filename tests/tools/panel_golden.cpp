// Draws the rich test panel into the PNG file named by the first argument: the picture that the
// golden test compares the renderer with.
#include <cstdio>

#include "fixtures/panelfixture.h"
#include "fixtures/pngfile.h"
#include "resources/panel.h"

int main(int argc, char** argv) {
  using namespace tessera;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  testing::PanelScene scene;
  testing::BuildRichScene(scene);
  auto panel = TMHWPanel::Create(scene.Panel);
  if (!panel) return 1;
  panel->Redraw(scene.List, 0, scene.Palette, 0, true, &scene.Fonts);
  return testing::WritePng(argv[1], panel->Bitmap) ? 0 : 1;
}
