// Speed of the window kit: scrolling the 35 x 23 nearby window by one line, alone and
// with the new line printed, as the neighbour list does for every place it adds.
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "windowkit/windowkit.h"

namespace vemo {
namespace {

struct NearbyWindow {
  Platform platform;
  WindowKit kit;
  int handle = 1;
  NearbyWindow() {
    setupWindowKit(kit, platform);
    openWindow(kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", handle);
    for (int r = 0; r < 21; ++r) printText(kit, handle, 0, r, 0x70, "2000  Hamburg            ");
  }
};

void BM_ScrollNearbyWindowOneLine(benchmark::State& state) {
  NearbyWindow w;
  for (auto _ : state) {
    scrollWindow(w.kit, w.handle, 1, 0);
    benchmark::DoNotOptimize(w.platform.screen.pixels.data());
  }
}
BENCHMARK(BM_ScrollNearbyWindowOneLine);

void BM_ScrollNearbyWindowAndPrintLine(benchmark::State& state) {
  NearbyWindow w;
  for (auto _ : state) {
    scrollWindow(w.kit, w.handle, 1, 0);
    printText(w.kit, w.handle, 0, 19, 0x70, "O-1234");
    printText(w.kit, w.handle, 6, 19, 0x70, "Berlin              ");
    benchmark::DoNotOptimize(w.platform.screen.pixels.data());
  }
}
BENCHMARK(BM_ScrollNearbyWindowAndPrintLine);

}  // namespace
}  // namespace vemo
