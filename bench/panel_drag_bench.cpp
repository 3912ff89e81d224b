// One mouse move of a drag in the panel editor on a rich panel (about 200 widgets): the gesture's
// arithmetic, the copy of the last full drawing into the canvas picture, and a new selection
// frame. The panel itself is not drawn again until the release, so a move costs far less than a
// full drawing (see panel_render_bench) and stays well inside a 60 Hz frame (16 ms).
#include <benchmark/benchmark.h>

#include "editors/panelgesture.h"
#include "fixtures/panelfixture.h"
#include "resources/panel.h"
#include "resources/selectionframe.h"

namespace {

using namespace tessera;

void BM_DragStep(benchmark::State& state) {
  testing::PanelScene scene;
  testing::BuildRichScene(scene);
  auto panel = TMHWPanel::Create(scene.Panel);
  panel->Redraw(scene.List, 0, scene.Palette, 0, true, &scene.Fonts);
  Bitmap picture(kPanelWidth, kPanelHeight, 24);
  // The last listed widget, pressed in its middle.
  const size_t last = scene.List.size() - 1;
  const int widget = scene.List[last];
  const Rect r = ScreenRect(*panel, widget);
  CanvasGesture gesture;
  const int x0 = (r.Left + r.Right) / 2;
  const int y0 = (r.Top + r.Bottom) / 2;
  gesture.Press(*panel, scene.List, x0, y0);
  int step = 0;
  for (auto _ : state) {
    const int dx = (step++ % 40) - 20;
    gesture.Move(*panel, scene.List, widget, 1, x0 + dx, y0 + dx / 2);
    panel->CopyBitmapTo(picture);
    TBordeAnimado frame(ScreenRect(*panel, widget), 3);
    frame.Draw(false, picture);
    benchmark::DoNotOptimize(picture.ScanLine(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
