// Speed of the map drawing on the bundled "C1.MDB" of the run directory (skipped when it
// has not been built): "Karte neu zeichnen" (the land layer with its sea fills) against
// the same polylines drawn from an in-memory array with the same line routine, rivers,
// roads, and "Orte einzeichnen" for all places.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "data/tablestore.h"
#include "map/layers.h"
#include "map/places_draw.h"
#include "platform/headless_display.h"
#include "platform/viewport.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

// A program state working in the run directory, on the home window, with the place
// table open and the place panel on the screen. Null when the data is missing.
struct BenchRig {
  Platform platform;
  HeadlessDisplay display{""};
  std::unique_ptr<ProgramState> st;

  BenchRig() {
    fs::current_path(VEMO_RUN_DIR);
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = defaultSettings();
    MapView& v = st->view;
    v.west = 5.7f;
    v.north = 55.3f;
    v.east = 15.5f;
    v.south = 47.0f;
    recentre(v);
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
    int h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    applyMapView(platform.screen, v, st->settings.colourLand);
  }
};

bool dataPresent(benchmark::State& state) {
  if (fs::exists(VEMO_RUN_DIR "/C1.MDB")) return true;
  state.SkipWithError("C1.MDB not built in the run directory");
  return false;
}

int rowCount(ProgramState& st, const char* table) {
  const int h = nextFreeHandle(st.tables);
  open(st.tables, "C1.MDB", table, Layout::MapPoint, h);
  int n = 0;
  for (moveFirst(st.tables, h); !eof(st.tables, h); moveNext(st.tables, h)) ++n;
  close(st.tables, h);
  return n;
}

void drawLayerBench(benchmark::State& state, const char* table, bool land) {
  if (!dataPresent(state)) return;
  BenchRig rig;
  ProgramState& st = *rig.st;
  const int colour = land ? st.settings.colourBorders : st.settings.colourRivers;
  for (auto _ : state) {
    drawLayer(st, table, colour);
    benchmark::DoNotOptimize(rig.platform.screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * rowCount(st, table));
}

void BM_RedrawLand(benchmark::State& state) {
  drawLayerBench(state, "DLand", true);
}
void BM_Rivers(benchmark::State& state) {
  drawLayerBench(state, "DRiver", false);
}
void BM_Roads(benchmark::State& state) {
  drawLayerBench(state, "DRoad", false);
}

// The land layer's polylines from memory: the same clear and the same world line
// routine, no table and no sea fills.
void BM_LandPolylinesFromMemory(benchmark::State& state) {
  if (!dataPresent(state)) return;
  BenchRig rig;
  ProgramState& st = *rig.st;
  std::vector<MapPoint> rows;
  const int h = nextFreeHandle(st.tables);
  open(st.tables, "C1.MDB", "DLand", Layout::MapPoint, h);
  for (moveFirst(st.tables, h); !eof(st.tables, h); moveNext(st.tables, h)) {
    retrieve(st.tables, h, rows.emplace_back());
  }
  close(st.tables, h);
  Screen& screen = rig.platform.screen;
  const auto colour = static_cast<uint8_t>(st.settings.colourBorders);
  for (auto _ : state) {
    applyMapView(screen, st.view, st.settings.colourLand);
    float penX = 0, penY = 0;
    for (const MapPoint& p : rows) {
      const float lon = fixedToSingle(p.LAENGE), lat = fixedToSingle(p.BREITE);
      if (p.TYP[0] == '2') continue;
      if (p.TYP[0] != '1') worldLine(screen, penX, penY, lon, lat, colour);
      penX = lon;
      penY = lat;
    }
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// "Orte einzeichnen" with discs and names for every place, the dialog bypassed.
void BM_DrawAllPlaces(benchmark::State& state) {
  if (!dataPresent(state)) return;
  BenchRig rig;
  ProgramState& st = *rig.st;
  loadFont(st.font, "VEMO3.FNT");
  for (auto _ : state) {
    drawPlacesWith(st, {true, 1, true, 1});
    benchmark::DoNotOptimize(rig.platform.screen.pixels.data());
  }
}

BENCHMARK(BM_RedrawLand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandPolylinesFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Roads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllPlaces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
