// Speed of the list imports on the bundled "C1.MDB" (skipped when it has not been built),
// with generated address lists of 1,000,000 lines ("Müller GmbH;Hauptstr. 5;01067;Dresden",
// codes drawn from the table, 2 % codes that do not exist, 1 % with the leading zero
// dropped), "Statistik" on and every counter set beforehand, so that the one pass at the
// end rewrites every row:
//   * the ASCII import end to end through the command, against the same join in awk
//     (awk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes list), timed in the same
//     run: the counter "ratio" is import / awk;
//   * the DBF import of the same list as a dBASE table, against dbfdump of it to
//     /dev/null: "ratio" is import / dbfdump;
//   * the peak resident size of the whole program (vemo-script) during the ASCII import.
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/tablestore.h"
#include "lists/asciilist.h"
#include "lists/dbflist.h"
#include "platform/headless_display.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1000000;

struct Row {
  std::string name, street, code, town;
};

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
    static const char* const kNames[] = {"Müller GmbH", "Schmidt & Söhne", "Meier KG",
                                         "Schulz",      "Bäckerei Weiß",   "Fischer AG"};
    static const char* const kStreets[] = {"Hauptstr.", "Marienplatz", "Am Markt", "Goethestraße",
                                           "Lindenallee"};
    static const char* const kTowns[] = {"Dresden", "München", "Köln", "Berlin", "Ort"};
    std::mt19937 rng(42);
    std::ofstream text(dir / "liste.txt", std::ios::binary);
    DBFHandle dbf = DBFCreate((dir / "liste.dbf").string().c_str());
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "STRASSE", FTString, 24, 0);
    DBFAddField(dbf, "PLZ", FTString, 5, 0);
    DBFAddField(dbf, "ORT", FTString, 20, 0);
    std::string line;
    for (int i = 0; i < kLines; ++i) {
      const auto pick = rng() % 100;
      std::string code;
      if (pick < 2)
        code = std::to_string(100000 + rng() % 900000).substr(1);  // mostly not a code
      else if (pick < 3)
        code = zeroCodes[rng() % zeroCodes.size()].substr(1);
      else
        code = codes[rng() % codes.size()];
      const Row row{kNames[rng() % 6],
                    std::string(kStreets[rng() % 5]) + " " + std::to_string(1 + rng() % 120), code,
                    kTowns[rng() % 5]};
      line = row.name + ";" + row.street + ";" + row.code + ";" + row.town + "\r\n";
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
    st->settings = defaultSettings();
    st->settings.countHits = 1;
    st->view = MapView{};
    st->view.west = 5.7f, st->view.north = 55.3f, st->view.east = 15.5f, st->view.south = 47.0f;
    recentre(st->view);
    applyMapView(platform.screen, st->view, 2);
    int h = kNearbyWindow;
    openWindow(st->kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    // Counters of an earlier import everywhere, so the pass rewrites every row.
    PlaceRecord r;
    setIndex(st->tables, kPlaceTable, "");
    for (moveFirst(st->tables, kPlaceTable); !eof(st->tables, kPlaceTable);
         moveNext(st->tables, kPlaceTable)) {
      retrieve(st->tables, kPlaceTable, r);
      setText(r.F7, " 1");
      update(st->tables, kPlaceTable, r);
    }
    checkpoint(st->tables);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
    retrieve(st->tables, kPlaceTable, st->placeRecord);
  }
};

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
  importAgainst(state, importAsciiList, "key Alt+D\nkey Enter\nkey Enter\nkey Enter\n",
                "awk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes.lst liste.txt");
}
BENCHMARK(BM_AsciiImportAgainstAwk)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DbfImportAgainstDbfdump(benchmark::State& state) {
  importAgainst(state, importDbfList,
                "key Alt+D\nkey Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n",
                "dbfdump liste.dbf > /dev/null");
}
BENCHMARK(BM_DbfImportAgainstDbfdump)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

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
