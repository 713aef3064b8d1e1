// Speed of the pixel primitives: the flood fill of the whole map viewport, which a map
// redraw repeats for every sea area, and drawing many lines.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/draw.h"

namespace {

using namespace vemo;

const Rect kMapViewport{2, 16, 358, 478};

void BM_FloodFillMapViewport(benchmark::State& state) {
  Screen s;
  uint8_t colour = 1;
  for (auto _ : state) {
    // Alternate the colour so that every pass fills the whole viewport again.
    colour = colour == 1 ? 2 : 1;
    floodFill(s, 180, 247, colour, 15, kMapViewport);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 357 * 463);
}
BENCHMARK(BM_FloodFillMapViewport)->Unit(benchmark::kMicrosecond);

// The same fill in a viewport crossed by an outline with many bends, like a coast.
void BM_FloodFillAroundCoast(benchmark::State& state) {
  Screen s;
  std::mt19937 rng(3);
  int y = 240;
  for (int x = 2; x < 358; ++x) {
    int ny = std::clamp(y + int(rng() % 21) - 10, 20, 470);
    drawLine(s, x, y, x + 1, ny, 15);
    y = ny;
  }
  uint8_t colour = 1;
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;
    floodFill(s, 180, 18, colour, 15, kMapViewport);
    floodFill(s, 180, 476, colour, 15, kMapViewport);
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(BM_FloodFillAroundCoast)->Unit(benchmark::kMicrosecond);

void BM_RandomLines100k(benchmark::State& state) {
  Screen s;
  std::mt19937 rng(11);
  std::vector<int> c(400000);
  for (size_t i = 0; i < c.size(); i += 2) c[i] = int(rng() % 640), c[i + 1] = int(rng() % 480);
  for (auto _ : state) {
    for (size_t i = 0; i < c.size(); i += 4)
      drawLine(s, c[i], c[i + 1], c[i + 2], c[i + 3], uint8_t(i & 15), RasterOp::Xor);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RandomLines100k)->Unit(benchmark::kMillisecond);

}  // namespace
