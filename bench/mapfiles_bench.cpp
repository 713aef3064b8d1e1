// "Karte speichern" and "Karte laden" of a full screen: the picture and the record
// written under temporary names and renamed into place, and read back with the checks
// that come before the picture reaches the screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "mapfiles/mapload.h"
#include "mapfiles/mapsave.h"
#include "platform/draw.h"
#include "platform/headless_display.h"
#include "state/settings.h"
#include "state/state.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo;

// A program state over a busy screen in a scratch directory of its own.
struct MapFilesRig {
  fs::path dir, previous = fs::current_path();
  Platform platform;
  HeadlessDisplay display{std::string_view{}};
  ProgramState st{platform};
  MapFilesRig() {
    dir = fs::temp_directory_path() / ("vemo-mapfiles-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    setupWindowKit(st.kit, platform);
    st.settings = defaultSettings();
    int h = kNearbyWindow;
    openWindow(st.kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st.kit, 46, 2, 80, 6, 2, 0x73, "", h);
    std::mt19937 rng(5);
    for (int i = 0; i < 40; ++i)
      fillBox(platform.screen,
              {int(rng() % 640), int(rng() % 480), int(rng() % 640), int(rng() % 480)},
              uint8_t(rng() % 16));
    for (int i = 0; i < 20000; ++i) {
      int x = int(rng() % 640), y = int(rng() % 480);
      drawLine(platform.screen, x, y, std::min(639, x + int(rng() % 30)),
               std::min(479, y + int(rng() % 30)), uint8_t(rng() % 16));
    }
  }
  ~MapFilesRig() {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
};

void BM_SaveMap(benchmark::State& state) {
  MapFilesRig rig;
  for (auto _ : state) benchmark::DoNotOptimize(saveMapFiles(rig.st, "BAYERN.KTE", false));
  state.counters["picture bytes"] = double(fs::file_size(rig.dir / "BAYERN.PCX"));
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State& state) {
  MapFilesRig rig;
  saveMapFiles(rig.st, "BAYERN.KTE", false);
  for (auto _ : state) {
    if (!loadMapFile(rig.st, "BAYERN.KTE")) state.SkipWithError("the map did not load");
    benchmark::DoNotOptimize(rig.platform.screen.pixels.data());
  }
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

}  // namespace
