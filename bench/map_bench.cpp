// Speed of the map drawing on the bundled "C1.MDB" of the run directory: "Karte neu
// zeichnen" (the land layer with its sea fills), rivers, roads and "Orte einzeichnen",
// each command also against its floor, and "Orte einzeichnen" on place tables ten and a
// hundred times the bundled one.
//
// A floor is what the command cannot go below with its rows in the table: stepping the
// same rows through SQLite with one plain statement, plus the same drawing from an
// in-memory copy of the rows with the same routines. The ratio counter is the command's
// time over its floor.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/tablestore.h"
#include "map/layers.h"
#include "map/places_draw.h"
#include "platform/headless_display.h"
#include "platform/viewport.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

// A program state working in `dir`, on the home window, with the place table open and
// the place panel on the screen.
struct BenchRig {
  Platform platform;
  HeadlessDisplay display{""};
  std::unique_ptr<ProgramState> st;

  explicit BenchRig(const fs::path& dir = VEMO_RUN_DIR) {
    fs::current_path(dir);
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
    loadFont(st->font, "VEMO3.FNT");
    st->font.textColour = screenColour(st->settings.colourText);
  }
};

bool dataPresent(benchmark::State& state) {
  if (fs::exists(VEMO_RUN_DIR "/C1.MDB")) return true;
  state.SkipWithError("C1.MDB not built in the run directory");
  return false;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A plain SQLite connection beside the table store's, for the floors; like the store's,
// without locking.
struct RawDb {
  sqlite3* db = nullptr;
  explicit RawDb(const char* path) {
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error(std::string("cannot open ") + path);
  }
  ~RawDb() { sqlite3_close(db); }
  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
  }
};

struct LayerRow {
  float lon, lat;
  char typ;
};

std::vector<LayerRow> layerRows(const RawDb& raw, const std::string& table) {
  std::vector<LayerRow> rows;
  sqlite3_stmt* stmt = raw.prepare(("SELECT LAENGE, BREITE, TYP FROM " + table).c_str());
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* typ = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
    rows.push_back({fixedToSingle(sqlite3_column_int64(stmt, 0)),
                    fixedToSingle(sqlite3_column_int64(stmt, 1)), typ ? typ[0] : ' '});
  }
  sqlite3_finalize(stmt);
  return rows;
}

// The rows of a layer stepped through SQLite, the three columns read: the floor's table part.
int64_t stepLayer(sqlite3_stmt* stmt) {
  int64_t sum = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* typ = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
    sum += sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1) + (typ ? typ[0] : 0);
  }
  sqlite3_reset(stmt);
  return sum;
}

// The layer drawn from memory as "Karte neu zeichnen" draws it: the clear, the lines and
// the sea fills. With `skipped`, the index of every seed row whose pixel already had the
// sea colour, which the fill leaves at once.
void drawLayerFromMemory(ProgramState& st, const std::vector<LayerRow>& rows, int lineColour,
                         bool land, std::vector<size_t>* skipped = nullptr) {
  Screen& screen = st.platform.screen;
  const ProgramSettings& s = st.settings;
  if (land) applyMapView(screen, st.view, screenColour(s.colourLand));
  const uint8_t line = screenColour(lineColour);
  const uint8_t sea = screenColour(s.colourSea), borders = screenColour(s.colourBorders);
  float penX = 0, penY = 0;
  for (const LayerRow& r : rows) {
    if (r.typ == '1') {
      penX = r.lon;
      penY = r.lat;
    } else if (r.typ == '2') {
      if (skipped) {
        const PixelPoint p = worldToPixel(screen.view, r.lat, r.lon);
        if (insideViewport(screen.view, p.x, p.y) && getPixel(screen, p.x, p.y) == sea)
          skipped->push_back(static_cast<size_t>(&r - rows.data()));
      }
      worldPaint(screen, r.lat, r.lon, sea, borders);
    } else {
      worldLine(screen, penX, penY, r.lon, r.lat, line);
      penX = r.lon;
      penY = r.lat;
    }
  }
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
  RawDb raw("C1.MDB");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(layerRows(raw, table).size()));
}

void BM_Rivers(benchmark::State& state) {
  drawLayerBench(state, "DRiver", false);
}
void BM_Roads(benchmark::State& state) {
  drawLayerBench(state, "DRoad", false);
}

// "Karte neu zeichnen" against its floor; each iteration times the three parts in turn.
// The memory drawing must leave the very screen the command leaves, and so must the
// drawing without the seeds the fill skips for lying on the sea colour already: those
// change no pixel.
void BM_RedrawLand(benchmark::State& state) {
  if (!dataPresent(state)) return;
  BenchRig rig;
  ProgramState& st = *rig.st;
  RawDb raw("C1.MDB");
  const std::vector<LayerRow> rows = layerRows(raw, "DLand");
  sqlite3_stmt* stmt = raw.prepare("SELECT LAENGE, BREITE, TYP FROM DLand");
  const int colour = st.settings.colourBorders;
  drawLayer(st, "DLand", colour);
  const std::vector<uint8_t> command = rig.platform.screen.pixels;
  std::vector<size_t> skipped;
  drawLayerFromMemory(st, rows, colour, true, &skipped);
  if (rig.platform.screen.pixels != command) state.SkipWithError("the memory drawing differs");
  std::vector<LayerRow> unskipped;
  for (size_t i = 0, k = 0; i < rows.size(); ++i) {
    if (k < skipped.size() && skipped[k] == i)
      ++k;
    else
      unskipped.push_back(rows[i]);
  }
  drawLayerFromMemory(st, unskipped, colour, true);
  if (rig.platform.screen.pixels != command)
    state.SkipWithError("the skipped seeds change the screen");
  int64_t seeds = 0;
  for (const LayerRow& r : rows) seeds += r.typ == '2';
  double redraw = 0, step = 0, memory = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drawLayer(st, "DLand", colour);
    redraw += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(stepLayer(stmt));
    step += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    drawLayerFromMemory(st, rows, colour, true);
    memory += secondsSince(t0);
    benchmark::DoNotOptimize(rig.platform.screen.pixels.data());
  }
  sqlite3_finalize(stmt);
  const double n = static_cast<double>(state.iterations());
  state.counters["redraw_ms"] = redraw / n * 1e3;
  state.counters["sqlite_ms"] = step / n * 1e3;
  state.counters["memory_ms"] = memory / n * 1e3;
  state.counters["ratio"] = redraw / (step + memory);
  state.counters["seeds"] = static_cast<double>(seeds);
  state.counters["seeds_skipped"] = static_cast<double>(skipped.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// ---- "Orte einzeichnen" ----

struct PlaceRow {
  std::string name;  // trimmed
  float lon, lat;
  int16_t highlight, sizeClass;
};

int64_t toFixed(float degrees) {
  return std::llround(static_cast<double>(degrees) * 10000.0);
}

constexpr const char* kPlaceScanSql =
    "SELECT F2, F3, F4, F5, F6 FROM DORTE WHERE F4 >= ?1 ORDER BY F4, rowid";

// The places of the window's latitude band stepped through the "BREITE" index: the
// floor's table part. With `out`, the rows inside the window are kept.
int64_t scanPlaces(sqlite3_stmt* stmt, const MapView& v, std::vector<PlaceRow>* out) {
  const int64_t north = toFixed(v.north);
  sqlite3_bind_int64(stmt, 1, toFixed(v.south));
  int64_t sum = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const int64_t lat = sqlite3_column_int64(stmt, 2);
    if (lat > north) break;
    const auto* name = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    const int64_t lon = sqlite3_column_int64(stmt, 1);
    sum +=
        lon + lat + sqlite3_column_int(stmt, 3) + sqlite3_column_int(stmt, 4) + (name ? *name : 0);
    if (!out) continue;
    const float x = fixedToSingle(lon), y = fixedToSingle(lat);
    if (!directionText(v, x, y).empty() || lon == 0) continue;
    std::string text(name ? name : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    out->push_back({trimBlanks(text), x, y, static_cast<int16_t>(sqlite3_column_int(stmt, 3)),
                    static_cast<int16_t>(sqlite3_column_int(stmt, 4))});
  }
  sqlite3_reset(stmt);
  return sum;
}

// The same discs and names as "Orte einzeichnen" with every class, from memory.
void drawPlacesFromMemory(ProgramState& st, const std::vector<PlaceRow>& rows) {
  Screen& screen = st.platform.screen;
  for (const PlaceRow& p : rows) {
    const uint8_t colour = screenColour(p.highlight == 0 ? st.settings.colourPlaces
                                                         : st.settings.colourPlacesHighlighted);
    const float radius = static_cast<float>(p.sizeClass) / st.settings.markerScale;
    worldCircle(screen, p.lon, p.lat, radius, colour);
    worldPaint(screen, p.lon, p.lat, colour, colour);
    float x = p.lon;
    if (!p.name.empty()) drawText(screen, st.font, p.name, p.lat, x);
  }
}

constexpr PlaceDrawOptions kEveryPlace{true, 1, true, 1};

// "Orte einzeichnen" for every place against its floor, timed part by part as above.
void BM_DrawAllPlaces(benchmark::State& state) {
  if (!dataPresent(state)) return;
  BenchRig rig;
  ProgramState& st = *rig.st;
  RawDb raw("C1.MDB");
  sqlite3_stmt* stmt = raw.prepare(kPlaceScanSql);
  std::vector<PlaceRow> rows;
  scanPlaces(stmt, st.view, &rows);
  Screen& screen = rig.platform.screen;
  applyMapView(screen, st.view, st.settings.colourLand);
  drawPlacesWith(st, kEveryPlace);
  const std::vector<uint8_t> command = screen.pixels;
  applyMapView(screen, st.view, st.settings.colourLand);
  drawPlacesFromMemory(st, rows);
  if (screen.pixels != command) state.SkipWithError("the memory drawing differs");
  double places = 0, scan = 0, memory = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drawPlacesWith(st, kEveryPlace);
    places += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(scanPlaces(stmt, st.view, nullptr));
    scan += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    drawPlacesFromMemory(st, rows);
    memory += secondsSince(t0);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  sqlite3_finalize(stmt);
  const double n = static_cast<double>(state.iterations());
  state.counters["places_ms"] = places / n * 1e3;
  state.counters["sqlite_ms"] = scan / n * 1e3;
  state.counters["memory_ms"] = memory / n * 1e3;
  state.counters["ratio"] = places / (scan + memory);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// A copy of the run directory whose place table holds every bundled row `times` times,
// the copies one after the other in stored order (so that the "BREITE" index visits
// the table's pages all over the file); made once and kept in the temporary directory.
fs::path largePlaceTable(int times) {
  const fs::path dir = fs::temp_directory_path() / ("vemo-bench-places-x" + std::to_string(times));
  const fs::path db = dir / "C1.MDB";
  const auto built = fs::last_write_time(fs::path(VEMO_RUN_DIR) / "C1.MDB");
  if (fs::exists(db) && fs::last_write_time(db) > built) return dir;
  fs::create_directories(dir);
  for (const char* f : {"C1.MDB", "VEMO3.FNT"})
    fs::copy_file(fs::path(VEMO_RUN_DIR) / f, dir / f, fs::copy_options::overwrite_existing);
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  // The bundled rows, each copy taking only those.
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(h, "SELECT MAX(rowid) FROM DORTE", -1, &count, nullptr);
  const int64_t bundled = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
  sqlite3_finalize(count);
  std::string sql = "BEGIN;";
  for (int i = 1; i < times; ++i)
    sql +=
        "INSERT INTO DORTE SELECT F1, F2, F3, F4, F5, F6, F7, F8, ORT_KEY FROM DORTE "
        "WHERE rowid <= " +
        std::to_string(bundled) + ";";
  sql += "COMMIT;";
  char* error = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "?";
    sqlite3_free(error);
    sqlite3_close(h);
    throw std::runtime_error(message);
  }
  sqlite3_close(h);
  return dir;
}

// "Orte einzeichnen" for every place on a table of 1, 10 and 100 times the bundled rows:
// linear when the time per row stays the same.
void BM_DrawAllPlacesLargeTable(benchmark::State& state) {
  if (!dataPresent(state)) return;
  const int times = static_cast<int>(state.range(0));
  BenchRig rig(times == 1 ? fs::path(VEMO_RUN_DIR) : largePlaceTable(times));
  ProgramState& st = *rig.st;
  drawPlacesWith(st, kEveryPlace);  // the table's pages read once, as by an earlier command
  double seconds = 0, scanSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drawPlacesWith(st, kEveryPlace);
    seconds += secondsSince(t0);
    benchmark::DoNotOptimize(rig.platform.screen.pixels.data());
    // The command's walk through the table alone (copies of a place draw faster over
    // their first, so the drawing time alone would flatter a large table).
    t0 = std::chrono::steady_clock::now();
    setIndex(st.tables, kPlaceTable, "BREITE");
    PlaceRecord row;
    int64_t sum = 0;
    for (seekGe(st.tables, kPlaceTable, toFixed(st.view.south)); !eof(st.tables, kPlaceTable);
         moveNext(st.tables, kPlaceTable)) {
      retrieve(st.tables, kPlaceTable, row);
      sum += row.F3;
    }
    benchmark::DoNotOptimize(sum);
    scanSeconds += secondsSince(t0);
  }
  RawDb raw("C1.MDB");
  sqlite3_stmt* stmt = raw.prepare("SELECT count(*) FROM DORTE");
  sqlite3_step(stmt);
  const int64_t rows = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  state.counters["rows"] = static_cast<double>(rows);
  const double perRow = 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(rows);
  state.counters["us_per_row"] = seconds * perRow;
  state.counters["scan_us_per_row"] = scanSeconds * perRow;
  state.SetItemsProcessed(state.iterations() * rows);
  fs::current_path(VEMO_RUN_DIR);
}

// The place table walked in stored order with every row retrieved, as the list imports
// read it and write its counters: linear when the time per row stays the same.
void BM_StoredOrderWalkLargeTable(benchmark::State& state) {
  if (!dataPresent(state)) return;
  const int times = static_cast<int>(state.range(0));
  BenchRig rig(times == 1 ? fs::path(VEMO_RUN_DIR) : largePlaceTable(times));
  TableStore& t = rig.st->tables;
  PlaceRecord row;
  int64_t rows = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    rows = 0;
    int64_t sum = 0;
    setIndex(t, kPlaceTable, "");
    for (moveFirst(t, kPlaceTable); !eof(t, kPlaceTable); moveNext(t, kPlaceTable), ++rows) {
      retrieve(t, kPlaceTable, row);
      sum += row.F3 + row.rowId;
    }
    benchmark::DoNotOptimize(sum);
    seconds += secondsSince(t0);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["us_per_row"] =
      seconds * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * rows);
  fs::current_path(VEMO_RUN_DIR);
}

BENCHMARK(BM_RedrawLand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Roads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllPlaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllPlacesLargeTable)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredOrderWalkLargeTable)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
