// Start-up of the whole program on the bundled data, headless: from the program's entry
// to the first wait for input on the map screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/headless_display.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;

// A scratch copy of the run directory, so that the benchmark never touches its files;
// with the standard map or without it.
struct RunCopy {
  fs::path dir;
  fs::path previous = fs::current_path();
  bool ok = false;
  explicit RunCopy(bool standardMap = false) {
    fs::path source = VEMO_RUN_DIR;
    if (!fs::exists(source / "C1.MDB")) return;
    if (standardMap && !fs::exists(source / "STANDARD.KTE")) return;
    dir = fs::temp_directory_path() / ("vemo-startup-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"}) {
      fs::copy_file(source / name, dir / name);
    }
    if (standardMap) {
      for (const char* name : {"STANDARD.KTE", "STANDARD.PCX"}) {
        fs::copy_file(source / name, dir / name);
      }
    }
    fs::current_path(dir);
    ok = true;
  }
  ~RunCopy() {
    fs::current_path(previous);
    if (ok) fs::remove_all(dir);
  }
};

void startUpToFirstWait(benchmark::State& state, bool standardMap) {
  RunCopy run(standardMap);
  if (!run.ok) {
    state.SkipWithError("no bundled data or standard map in the run directory");
    return;
  }
  for (auto _ : state) {
    vemo::Platform platform;
    vemo::HeadlessDisplay display(std::string_view{});
    display.attach(platform.screen, platform.text);
    platform.display = &display;
    try {
      vemo::runProgram(platform);
    } catch (const vemo::ScriptEnded&) {
      // the program reached its first wait for input
    }
  }
}

void BM_StartUpToFirstWait(benchmark::State& state) {
  startUpToFirstWait(state, false);
}
BENCHMARK(BM_StartUpToFirstWait)->Unit(benchmark::kMillisecond);

// The first start of a new installation: the default settings load the shipped map.
void BM_StartUpWithTheStandardMap(benchmark::State& state) {
  startUpToFirstWait(state, true);
}
BENCHMARK(BM_StartUpWithTheStandardMap)->Unit(benchmark::kMillisecond);

}  // namespace
