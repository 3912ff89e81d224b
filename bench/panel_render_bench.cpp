// Drawing a rich panel (about 200 widgets of every type, with texts, icons and images) against
// painting the same raster with one colour: the panel editor draws the whole panel again on
// every mouse move of a drag, so the first must stay far below a 60 Hz frame (16 ms).
#include <benchmark/benchmark.h>

#include "fixtures/panelfixture.h"
#include "resources/panel.h"

namespace {

using namespace tessera;

void BM_RenderRichPanel(benchmark::State& state) {
  testing::PanelScene scene;
  testing::BuildRichScene(scene);
  auto panel = TMHWPanel::Create(scene.Panel);
  for (auto _ : state) {
    panel->Redraw(scene.List, 0, scene.Palette, 0, true, &scene.Fonts);
    benchmark::DoNotOptimize(panel->Bitmap.ScanLine(0));
    benchmark::ClobberMemory();
  }
  state.counters["widgets"] = static_cast<double>(scene.List.size());
}
BENCHMARK(BM_RenderRichPanel)->Unit(benchmark::kMillisecond);

void BM_FillRaster(benchmark::State& state) {
  Bitmap raster(kPanelWidth, kPanelHeight, 24);
  for (auto _ : state) {
    raster.Fill(kBlack);
    benchmark::DoNotOptimize(raster.ScanLine(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRaster)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
