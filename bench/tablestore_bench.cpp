// Speed of the table store: seekEq by postal code, a stored-order scan of the land layer
// and clearing every hit counter in one command, on the real "C1.MDB" of the run
// directory (skipped when it has not been built) and on a generated 13,000-place table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/tablestore.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

const std::string kRealDatabase = VEMO_RUN_DIR "/C1.MDB";

std::string scratchPath(const char* name) {
  return (fs::temp_directory_path() /
          (std::string("vemo_bench_") + std::to_string(::getpid()) + "_" + name))
      .string();
}

// 13,000 places over 8,200 postal codes (some codes with several places) and 12,000
// land points, built once.
const std::string& generatedDatabase() {
  static const std::string path = [] {
    std::string p = scratchPath("C1.MDB");
    createDatabase(p, {"DORTE", "DLand"});
    TableStore s;
    open(s, p, "DORTE", Layout::Place, 1);
    std::mt19937 rng(7);
    for (int i = 0; i < 13000; ++i) {
      PlaceRecord r;
      char plz[8];
      std::snprintf(plz, sizeof plz, "%05d", 1000 + static_cast<int>(rng() % 8200) * 12);
      setText(r.F1, plz);
      setText(r.F2, "Ort " + std::to_string(rng() % 100000));
      r.F3 = 60000 + static_cast<int64_t>(rng() % 90000);
      r.F4 = 472000 + static_cast<int64_t>(rng() % 80000);
      setText(r.F7, "");
      setText(r.F8, "GN");
      insert(s, 1, r);
    }
    open(s, p, "DLand", Layout::MapPoint, 2);
    for (int i = 0; i < 12000; ++i) {
      MapPoint m;
      m.LAENGE = 60000 + i;
      m.BREITE = 500000 - i;
      setText(m.TYP, i % 100 == 0 ? "1" : "0");
      insert(s, 2, m);
    }
    closeAll(s);
    std::atexit([] { fs::remove(generatedDatabase()); });
    return p;
  }();
  return path;
}

bool available(benchmark::State& state, const std::string& file) {
  if (fs::exists(file)) return true;
  state.SkipWithError(("no " + file + " (built by the data tool)").c_str());
  return false;
}

std::vector<std::string> postalCodes(TableStore& s) {
  std::vector<std::string> codes;
  PlaceRecord r;
  setIndex(s, 1, "PLZ");
  for (moveFirst(s, 1); !eof(s, 1); moveNext(s, 1)) {
    retrieve(s, 1, r);
    codes.push_back(getText(r.F1));
  }
  std::shuffle(codes.begin(), codes.end(), std::mt19937(11));
  return codes;
}

void seekEqByPostalCode(benchmark::State& state, const std::string& file) {
  if (!available(state, file)) return;
  TableStore s;
  open(s, file, "DORTE", Layout::Place, 1);
  std::vector<std::string> codes = postalCodes(s);
  if (codes.empty()) {
    state.SkipWithError("the place table is empty");
    return;
  }
  PlaceRecord r;
  size_t i = 0;
  for (auto _ : state) {
    seekEq(s, 1, codes[i++ % codes.size()]);
    retrieve(s, 1, r);
    benchmark::DoNotOptimize(r.F3);
  }
  state.SetItemsProcessed(state.iterations());
}

void scanLandInStoredOrder(benchmark::State& state, const std::string& file) {
  if (!available(state, file)) return;
  TableStore s;
  open(s, file, "DLand", Layout::MapPoint, 2);
  MapPoint p;
  int64_t rows = 0;
  for (auto _ : state) {
    for (moveFirst(s, 2); !eof(s, 2); moveNext(s, 2)) {
      retrieve(s, 2, p);
      benchmark::DoNotOptimize(p.LAENGE);
      ++rows;
    }
  }
  state.SetItemsProcessed(rows);
}

void scanPlacesByPostalCode(benchmark::State& state, const std::string& file) {
  if (!available(state, file)) return;
  TableStore s;
  open(s, file, "DORTE", Layout::Place, 1);
  setIndex(s, 1, "PLZ");
  PlaceRecord r;
  int64_t rows = 0;
  for (auto _ : state) {
    for (moveFirst(s, 1); !eof(s, 1); moveNext(s, 1)) {
      retrieve(s, 1, r);
      benchmark::DoNotOptimize(r.F3);
      ++rows;
    }
  }
  state.SetItemsProcessed(rows);
}

// One command: every place's hit counter cleared, then the checkpoint of the return to
// the map screen. Runs on a copy so the source file stays as it is.
void clearAllHitCounters(benchmark::State& state, const std::string& file) {
  if (!available(state, file)) return;
  std::string copy = scratchPath("clear.MDB");
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  TableStore s;
  open(s, copy, "DORTE", Layout::Place, 1);
  setIndex(s, 1, "PLZ");
  PlaceRecord r;
  int64_t rows = 0;
  moveFirst(s, 1);
  if (eof(s, 1)) state.SkipWithError("the place table is empty");
  for (auto _ : state) {
    for (moveFirst(s, 1); !eof(s, 1); moveNext(s, 1)) {
      retrieve(s, 1, r);
      setText(r.F7, (rows & 1) ? "" : "1");  // a real change in every round
      update(s, 1, r);
      ++rows;
    }
    checkpoint(s);
  }
  state.SetItemsProcessed(rows);
  closeAll(s);
  fs::remove(copy);
}

BENCHMARK_CAPTURE(seekEqByPostalCode, real, kRealDatabase);
BENCHMARK_CAPTURE(seekEqByPostalCode, generated, generatedDatabase());
BENCHMARK_CAPTURE(scanLandInStoredOrder, real, kRealDatabase);
BENCHMARK_CAPTURE(scanLandInStoredOrder, generated, generatedDatabase());
BENCHMARK_CAPTURE(scanPlacesByPostalCode, real, kRealDatabase);
BENCHMARK_CAPTURE(clearAllHitCounters, real, kRealDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearAllHitCounters, generated, generatedDatabase())
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
