// Presenting one frame in the SDL window: palette conversion, texture upload, scaling.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/sdl_display.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
  // Without a desktop the frame goes to SDL's off-screen driver.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vemo::SdlDisplay display;
  vemo::Screen screen;
  vemo::TextScreen text;
  for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = uint8_t(i * 7 % 16);
  for (auto _ : state) {
    ++screen.pixels[size_t(state.iterations()) % screen.pixels.size()];
    display.present(screen, text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
