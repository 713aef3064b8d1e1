// Speed of the place commands on the bundled "C1.MDB" (skipped when it has not been
// built): showPlace for a code and for a name (display and key wait included), filling
// the chooser's list for the letter with the most places, the group statistics of the
// empty group (every row summed), and one editor session that saves a place.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tablestore.h"
#include "places/chooser.h"
#include "places/editor.h"
#include "places/numbertext.h"
#include "places/placesearch.h"
#include "places/statistics.h"
#include "platform/display.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

// A display whose keyboard types the same keys over and over: every wait finds its key.
class RepeatingKeys : public Display {
 public:
  explicit RepeatingKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
  void present(const Screen&, const TextScreen&) override {}
  void poll(InputState& input, bool) override {
    if (input.keys.empty()) {
      input.keys.push_back(keys_[next_]);
      next_ = (next_ + 1) % keys_.size();
    }
  }
  bool mouseDriverPresent() const override { return false; }
  void showPointer(bool) override {}
  VideoAdapter videoAdapter() const override { return VideoAdapter::VgaColour; }

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

// A program state on a copy of the bundled place table, with the place panel open.
struct PlacesBenchRig {
  Platform platform;
  RepeatingKeys display;
  std::unique_ptr<ProgramState> st;
  fs::path dir;

  explicit PlacesBenchRig(std::vector<int> keys) : display(std::move(keys)) {
    dir = fs::temp_directory_path() / ("vemo_places_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(VEMO_RUN_DIR "/C1.MDB", dir / "C1.MDB", fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    platform.display = &display;
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = defaultSettings();
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
    retrieve(st->tables, kPlaceTable, st->placeRecord);
    int h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    applyMapView(platform.screen, st->view, st->settings.colourLand);
  }
  ~PlacesBenchRig() {
    st.reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
  }
};

bool dataPresent(benchmark::State& state) {
  if (fs::exists(VEMO_RUN_DIR "/C1.MDB")) return true;
  state.SkipWithError("C1.MDB not built in the run directory");
  return false;
}

void showPlaceBench(benchmark::State& state, const std::string& key) {
  if (!dataPresent(state)) return;
  PlacesBenchRig rig({'a'});
  for (auto _ : state) {
    showPlace(*rig.st, key);
    benchmark::DoNotOptimize(rig.st->placeRecord.F1.data());
  }
}

void BM_ShowPlaceByCode(benchmark::State& state) {
  showPlaceBench(state, "01067");
}
void BM_ShowPlaceByName(benchmark::State& state) {
  showPlaceBench(state, preparedSearchText("m\x81nchen"));
}

void BM_FillChooserListLetterB(benchmark::State& state) {
  if (!dataPresent(state)) return;
  PlacesBenchRig rig({'a'});
  setIndex(rig.st->tables, kPlaceTable, "ORT");
  int names = 0;
  for (auto _ : state) names = fillNameList(*rig.st, 'B');
  state.counters["names"] = names;
}

void BM_StatisticsEmptyGroup(benchmark::State& state) {
  if (!dataPresent(state)) return;
  PlacesBenchRig rig({'a'});
  for (auto _ : state) {
    sumGroupCounters(*rig.st, "");
    benchmark::DoNotOptimize(rig.st->textLines[20].data());
  }
}

// One session of the editor: the lookup of 01067, " bearbeiten ", " speichern " with the
// fields untouched, "   abbruch  " (with its checkpoint).
void BM_EditorSavePlace(benchmark::State& state) {
  if (!dataPresent(state)) return;
  std::vector<int> keys;
  for (char c : std::string("01067")) keys.push_back(c);
  keys.push_back(key::Tab);
  keys.push_back(key::Enter);
  for (int i = 0; i < 7; ++i) keys.push_back(key::Tab);
  keys.push_back(key::Enter);
  for (int i = 0; i < 3; ++i) keys.push_back(key::Tab);
  keys.push_back(key::Enter);
  PlacesBenchRig rig(keys);
  for (auto _ : state) editPlaces(*rig.st);
}

BENCHMARK(BM_ShowPlaceByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowPlaceByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillChooserListLetterB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsEmptyGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSavePlace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
