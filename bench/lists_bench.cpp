// Speed of the list imports on the bundled "C1.MDB" (skipped when it has not been built),
// with generated address lists ("Müller GmbH;Hauptstr. 5;01067;Dresden", codes drawn from
// the table, 2 % codes that do not exist, 1 % with the leading zero dropped), "Statistik"
// on and the counters of an earlier import in every row, so that the pass at the end
// changes nearly every row:
//   * the ASCII import of 10,000, 1,000,000 and 10,000,000 lines and the DBF import of
//     1,000,000 records, each against its floor in the same iteration: "floor_ratio" is
//     import / floor (see importFloor below);
//   * the ASCII import of 1,000,000 lines against the same join in mawk
//     (mawk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes list), timed in the same
//     run: the counter "ratio" is import / mawk;
//   * the DBF import of the same list as a dBASE table, against dbfdump of it to
//     /dev/null: "ratio" is import / dbfdump;
//   * the peak resident size of the whole program (vemo-script) during the ASCII import.
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "customer_lines.h"
#include "data/tablestore.h"
#include "lists/asciilist.h"
#include "lists/dbflist.h"
#include "platform/headless_display.h"
#include "platform/viewport.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kLines = 1000000;

// The scratch directory: a copy of the place table, the list as text and as a table,
// and the table's codes for awk. Built once.
struct ListData {
  fs::path dir;
  bool ok = false;
  ListData() {
    const fs::path source = VEMO_RUN_DIR "/C1.MDB";
    if (!fs::exists(source)) return;
    dir = fs::temp_directory_path() / ("vemo_lists_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(source, dir / "C1.MDB");
    std::vector<std::string> codes, zeroCodes;
    {
      TableStore t;
      open(t, (dir / "C1.MDB").string(), "DORTE", Layout::Place, 1);
      std::set<std::string> seen;
      PlaceRecord r;
      for (moveFirst(t, 1); !eof(t, 1); moveNext(t, 1)) {
        retrieve(t, 1, r);
        seen.insert(trimmedText(r.F1));
      }
      codes.assign(seen.begin(), seen.end());
      for (const std::string& c : codes)
        if (c[0] == '0') zeroCodes.push_back(c);
      std::ofstream out(dir / "codes.lst");
      for (const std::string& c : codes) out << c << '\n';
    }
    bench::CustomerLines lines(codes, zeroCodes);
    std::ofstream text(dir / "liste.txt", std::ios::binary);
    DBFHandle dbf = DBFCreate((dir / "liste.dbf").string().c_str());
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "STRASSE", FTString, 24, 0);
    DBFAddField(dbf, "PLZ", FTString, 5, 0);
    DBFAddField(dbf, "ORT", FTString, 20, 0);
    std::string line;
    for (int i = 0; i < static_cast<int>(kLines); ++i) {
      const bench::CustomerLine row = lines.next();
      line = row.text();
      text << line;
      DBFWriteStringAttribute(dbf, i, 0, row.name.c_str());
      DBFWriteStringAttribute(dbf, i, 1, row.street.c_str());
      DBFWriteStringAttribute(dbf, i, 2, row.code.c_str());
      DBFWriteStringAttribute(dbf, i, 3, row.town.c_str());
    }
    DBFClose(dbf);
    ok = true;
  }
  ~ListData() {
    if (ok) fs::remove_all(dir);
  }

  // A directory with its own copy of the place table and a text list of `lines` lines:
  // the first lines of the list above, or that list repeated. Made once.
  fs::path textListDir(int64_t lines) const {
    if (lines == kLines) return dir;
    const fs::path d = dir / ("lines" + std::to_string(lines));
    if (fs::exists(d / "liste.txt")) return d;
    fs::create_directories(d);
    fs::copy_file(dir / "C1.MDB", d / "C1.MDB", fs::copy_options::overwrite_existing);
    std::ifstream in(dir / "liste.txt", std::ios::binary);
    std::ofstream out(d / "liste.txt", std::ios::binary);
    if (lines < kLines) {
      std::string line;  // with its CR
      for (int64_t i = 0; i < lines && std::getline(in, line); ++i) out << line << '\n';
    } else {
      const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (int64_t i = 0; i < lines / kLines; ++i) out << all;
    }
    return d;
  }
};

ListData& listData() {
  static ListData data;
  return data;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double timeCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return seconds(start);
}

// A plain SQLite connection to a scratch copy of the place table, for the floors and for
// setting and reading the counters around the runs.
struct RawDb {
  sqlite3* db = nullptr;
  explicit RawDb(const fs::path& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot open " + path.string());
  }
  ~RawDb() { sqlite3_close(db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  void exec(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
  }
};

// The counters of an earlier import in every row, as the runs find them.
void setEarlierCounters(const fs::path& db) {
  RawDb(db).exec("UPDATE DORTE SET F7 = CAST(' 1        ' AS BLOB)");
}

// Every row's counter in stored order: what an import leaves in the table.
std::string counters(const fs::path& db) {
  RawDb raw(db);
  sqlite3_stmt* stmt = raw.prepare("SELECT F7 FROM DORTE ORDER BY rowid");
  std::string all;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    all.append(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    all.push_back('|');
  }
  sqlite3_finalize(stmt);
  return all;
}

MapView benchView() {
  MapView v;
  v.west = 5.7f, v.north = 55.3f, v.east = 15.5f, v.south = 47.0f;
  recentre(v);
  return v;
}

ProgramSettings benchSettings() {
  ProgramSettings s = defaultSettings();
  s.countHits = 1;
  return s;
}

// The program state of the map screen on the scratch copy, with the list command's keys.
struct ImportRig {
  Platform platform;
  HeadlessDisplay display;
  std::unique_ptr<ProgramState> st;
  explicit ImportRig(const std::string& script) : display(script) {
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = benchSettings();
    st->view = benchView();
    applyMapView(platform.screen, st->view, 2);
    int h = kNearbyWindow;
    openWindow(st->kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
    retrieve(st->tables, kPlaceTable, st->placeRecord);
  }
};

constexpr const char* kAsciiKeys = "key Alt+D\nkey Enter\nkey Enter\nkey Enter\n";
constexpr const char* kDbfKeys =
    "key Alt+D\nkey Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n";

void importAgainst(benchmark::State& state, void (*command)(ProgramState&), const std::string& keys,
                   const std::string& reference) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(data.dir);
  double imports = 0, references = 0;
  for (auto _ : state) {
    setEarlierCounters(data.dir / "C1.MDB");
    ImportRig rig(keys);
    const auto start = std::chrono::steady_clock::now();
    command(*rig.st);
    const double took = seconds(start);
    state.SetIterationTime(took);
    imports += took;
    references += timeCommand(reference);
  }
  fs::current_path(previous);
  state.counters["reference_s"] = references / static_cast<double>(state.iterations());
  state.counters["ratio"] = imports / references;
}

void BM_AsciiImportAgainstAwk(benchmark::State& state) {
  importAgainst(state, importAsciiList, kAsciiKeys,
                "mawk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes.lst liste.txt");
}
BENCHMARK(BM_AsciiImportAgainstAwk)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DbfImportAgainstDbfdump(benchmark::State& state) {
  importAgainst(state, importDbfList, kDbfKeys, "dbfdump liste.dbf > /dev/null");
}
BENCHMARK(BM_DbfImportAgainstDbfdump)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- The floors ----
//
// A list import's floor is a plain loop doing its work with its result: the columns of
// the place table it uses read with one statement, the list read in 1 MiB blocks and
// cut, each field trimmed and looked up in a hash table of the codes, the marker of each
// place hit drawn once with the same routines, and the counters that change written with
// one prepared statement in one transaction. The benchmark checks that the floor leaves
// the very counters and map the command leaves.

struct FloorPlace {
  int64_t rowid = 0, lon = 0, lat = 0;
  int highlight = 0, size = 0;
  std::array<char, 10> counter{};
  uint64_t hits = 0;
};

class ImportFloor {
 public:
  ImportFloor(const RawDb& raw, const ProgramSettings& settings, Screen& screen)
      : raw_(raw), settings_(settings), screen_(screen) {}

  void readPlaces() {
    sqlite3_stmt* stmt =
        raw_.prepare("SELECT rowid, F1, F3, F4, F5, F6, F7 FROM DORTE ORDER BY rowid");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      FloorPlace p;
      p.rowid = sqlite3_column_int64(stmt, 0);
      char code[6];
      std::memset(code, ' ', sizeof code);
      std::memcpy(code, sqlite3_column_blob(stmt, 1),
                  std::min<size_t>(6, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
      p.lon = sqlite3_column_int64(stmt, 2);
      p.lat = sqlite3_column_int64(stmt, 3);
      p.highlight = sqlite3_column_int(stmt, 4);
      p.size = sqlite3_column_int(stmt, 5);
      p.counter.fill(' ');
      std::memcpy(p.counter.data(), sqlite3_column_blob(stmt, 6),
                  std::min<size_t>(10, static_cast<size_t>(sqlite3_column_bytes(stmt, 6))));
      size_t length = 6;
      while (length > 0 && code[length - 1] == ' ') --length;
      lengths_[length] = true;
      if (length == 5 && std::all_of(code, code + 5, [](char c) { return c >= '0' && c <= '9'; }))
        leadingZero_ = true;
      places_.push_back(p);
      codes_.emplace_back(keyOf(code), static_cast<int>(places_.size() - 1));
    }
    sqlite3_finalize(stmt);
    lengths_[0] = false;
    lengths_[4] = lengths_[6] = true;
    const size_t size = std::bit_ceil(places_.size() * 2 + 16);
    keys_.assign(size, 0);
    rows_.assign(size, -1);
    for (const auto& [key, row] : codes_) {
      size_t slot = slotOf(key);
      while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (size - 1);
      if (keys_[slot] == 0) keys_[slot] = key, rows_[slot] = row;  // the first row of a code
    }
  }

  // One field of the list.
  void match(const char* text, size_t length) {
    while (length > 0 && *text == ' ') ++text, --length;
    while (length > 0 && text[length - 1] == ' ') --length;
    if (length == 0 || length > 6 || !lengths_[length]) return;
    char code[6];
    std::memcpy(code, text, length);
    for (int s = 0; s <= settings_.roundPlz && s <= static_cast<int>(length); ++s) {
      int row = positioned(code, length);
      if (row < 0 && leadingZero_ && length == 4 &&
          std::all_of(code, code + 4, [](char c) { return c >= '0' && c <= '9'; })) {
        char padded[5] = {'0', code[0], code[1], code[2], code[3]};
        row = positioned(padded, 5);
      }
      if (row >= 0) {
        hit(row, s > 0);
        return;
      }
      const size_t replaced = std::min(static_cast<size_t>(s) + 1, length);
      std::memset(code + length - replaced, '0', replaced);
    }
  }

  void readText(const fs::path& file, std::string_view delimiters) {
    bool ends[256] = {};
    for (char c : delimiters) ends[static_cast<unsigned char>(c)] = true;
    ends[static_cast<unsigned char>('\r')] = ends[static_cast<unsigned char>('\n')] = true;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::vector<char> block(kBlock);
    size_t kept = 0;  // the start of a field that the last block cut
    for (;;) {
      const size_t got = std::fread(block.data() + kept, 1, block.size() - kept, f);
      const char* p = block.data();
      const char* end = p + kept + got;
      const char* field = p;
      for (const char* c = p; c < end; ++c)
        if (ends[static_cast<unsigned char>(*c)]) {
          match(field, static_cast<size_t>(c - field));
          field = c + 1;
        }
      kept = static_cast<size_t>(end - field);
      if (got == 0 || kept == block.size()) {
        match(field, kept);
        break;
      }
      std::memmove(block.data(), field, kept);
    }
    std::fclose(f);
  }

  void readDbf(const fs::path& file, std::string_view fieldName) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    unsigned char head[32];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) throw std::runtime_error("dbf header");
    const uint32_t records = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                             uint32_t(head[7]) << 24;
    const size_t headerLength = size_t(head[8]) | size_t(head[9]) << 8,
                 recordLength = size_t(head[10]) | size_t(head[11]) << 8;
    size_t offset = 1, width = 0;
    for (unsigned char d[32]; std::fread(d, 1, 1, f) == 1 && d[0] != 0x0D;) {
      if (std::fread(d + 1, 1, 31, f) != 31) throw std::runtime_error("dbf fields");
      if (fieldName == reinterpret_cast<const char*>(d)) {
        width = d[16];
        break;
      }
      offset += d[16];
    }
    std::fseek(f, static_cast<long>(headerLength), SEEK_SET);
    std::vector<char> block(kBlock / recordLength * recordLength);
    for (uint32_t left = records; left > 0;) {
      const size_t want = std::min<size_t>(left, block.size() / recordLength);
      if (std::fread(block.data(), recordLength, want, f) != want)
        throw std::runtime_error("dbf records");
      for (const char* r = block.data(); r < block.data() + want * recordLength; r += recordLength)
        if (*r != '*') match(r + offset, width);
      left -= static_cast<uint32_t>(want);
    }
    std::fclose(f);
  }

  void writeCounters() {
    raw_.exec("BEGIN");
    sqlite3_stmt* stmt = raw_.prepare("UPDATE DORTE SET F7 = ?1 WHERE rowid = ?2");
    for (const FloorPlace& p : places_) {
      std::array<char, 10> counter;
      counter.fill(' ');
      if (p.hits > 0) {
        const std::string text = " " + std::to_string(p.hits);
        std::memcpy(counter.data(), text.data(), std::min<size_t>(text.size(), 10));
      }
      if (counter == p.counter) continue;
      sqlite3_bind_blob(stmt, 1, counter.data(), 10, SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 2, p.rowid);
      if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error("update");
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    raw_.exec("COMMIT");
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  static uint64_t keyOf(const char* code6) {
    uint64_t k = 0;
    std::memcpy(&k, code6, 6);
    return k | uint64_t{1} << 56;
  }
  size_t slotOf(uint64_t key) const {
    return (key * 0x9E3779B97F4A7C15ull >> 40) & (keys_.size() - 1);
  }
  // The first row of the code when it has a position, else -1.
  int positioned(const char* text, size_t length) const {
    char code[6];
    std::memset(code, ' ', sizeof code);
    std::memcpy(code, text, length);
    const uint64_t key = keyOf(code);
    for (size_t slot = slotOf(key); keys_[slot] != 0; slot = (slot + 1) & (keys_.size() - 1))
      if (keys_[slot] == key)
        return places_[static_cast<size_t>(rows_[slot])].lat != 0 ? rows_[slot] : -1;
    return -1;
  }
  void hit(int row, bool rounded) {
    FloorPlace& p = places_[static_cast<size_t>(row)];
    (rounded ? rounded_ : exact_) += 1;
    if (p.hits++ > 0) return;
    const auto colour = static_cast<uint8_t>(
        (p.highlight != 0 ? settings_.colourFilePlacesHighlighted : settings_.colourFilePlaces) &
        0x0F);
    const float lon = fixedToSingle(p.lon), lat = fixedToSingle(p.lat);
    worldCircle(screen_, lon, lat, static_cast<float>(p.size) / 90.0f, colour);
    worldPaint(screen_, lon, lat, colour, colour);
  }

  const RawDb& raw_;
  const ProgramSettings& settings_;
  Screen& screen_;
  std::vector<FloorPlace> places_;
  std::vector<std::pair<uint64_t, int>> codes_;
  std::vector<uint64_t> keys_;
  std::vector<int> rows_;
  bool lengths_[7] = {};
  bool leadingZero_ = false;
  uint64_t exact_ = 0, rounded_ = 0;
};

// The map viewport's pixels, where the markers are.
std::vector<uint8_t> mapPixels(const Screen& s) {
  std::vector<uint8_t> out;
  for (int y = s.view.top; y <= s.view.bottom; ++y)
    out.insert(out.end(), s.pixels.begin() + static_cast<long>(pixelIndex(s.view.left, y)),
               s.pixels.begin() + static_cast<long>(pixelIndex(s.view.right, y)) + 1);
  return out;
}

enum class ListKind { Text, Dbf };

// The command and its floor in turn, each from the same earlier counters; the iteration
// time is the command's.
void importAgainstFloor(benchmark::State& state, ListKind kind, const fs::path& dir) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  const fs::path db = dir / "C1.MDB";
  const ProgramSettings settings = benchSettings();
  double imports = 0, floors = 0;
  for (auto _ : state) {
    setEarlierCounters(db);
    std::vector<uint8_t> map;
    {
      ImportRig rig(kind == ListKind::Text ? kAsciiKeys : kDbfKeys);
      const auto start = std::chrono::steady_clock::now();
      (kind == ListKind::Text ? importAsciiList : importDbfList)(*rig.st);
      const double took = seconds(start);
      state.SetIterationTime(took);
      imports += took;
      map = mapPixels(rig.platform.screen);
    }
    const std::string after = counters(db);
    setEarlierCounters(db);
    Screen screen;
    applyMapView(screen, benchView(), 2);
    {
      RawDb raw(db);
      const auto start = std::chrono::steady_clock::now();
      ImportFloor floor(raw, settings, screen);
      floor.readPlaces();
      if (kind == ListKind::Text)
        floor.readText(dir / "liste.txt", std::string_view(settings.delimiterText.data(), 16));
      else
        floor.readDbf(dir / "liste.dbf", "PLZ");
      floor.writeCounters();
      floors += seconds(start);
    }
    if (counters(db) != after) state.SkipWithError("the floor's counters differ");
    if (mapPixels(screen) != map) state.SkipWithError("the floor's map differs");
  }
  fs::current_path(previous);
  state.counters["floor_ms"] = floors / static_cast<double>(state.iterations()) * 1e3;
  state.counters["floor_ratio"] = imports / floors;
}

void BM_AsciiImportFloor(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  importAgainstFloor(state, ListKind::Text, data.textListDir(state.range(0)));
}
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(kLines)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(10 * kLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DbfImportFloor(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  importAgainstFloor(state, ListKind::Dbf, data.dir);
}
BENCHMARK(BM_DbfImportFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole program on the ASCII list: start-up, the command through the menus, "Ende".
void BM_PeakResidentSizeOfAsciiImport(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  const fs::path run = data.dir / "program";
  fs::create_directories(run);
  for (const char* f : {"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"})
    fs::copy_file(fs::path(VEMO_RUN_DIR) / f, run / f, fs::copy_options::overwrite_existing);
  fs::remove(run / "liste.txt");
  fs::create_symlink(data.dir / "liste.txt", run / "liste.txt");
  ProgramSettings s = defaultSettings();
  s.countHits = 1;
  writeSettingsFile((run / "C1.PDT").string(), s);
  std::ofstream(run / "import.vs") << "key Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\nkey Enter\n"
                                      "expect Datei-Menü\nkey Enter\nexpect Orte zeigen\n"
                                      "key Alt+D\nkey Enter\nkey Enter\nexpect gefunden:\n"
                                      "key Enter\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\n"
                                      "key Tab\nkey Tab\nkey Enter\n";
  const std::string program = fs::canonical(fs::path(VEMO_RUN_DIR) / ".." / "vemo-script").string();
  long peakKb = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(run.c_str()) != 0) _exit(127);
      std::freopen("/dev/null", "w", stdout);
      execl(program.c_str(), program.c_str(), "import.vs", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(seconds(start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakResidentSizeOfAsciiImport)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
