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

// A scratch copy of the run directory, so that the benchmark never touches its files.
struct RunCopy {
  fs::path dir;
  fs::path previous = fs::current_path();
  bool ok = false;
  RunCopy() {
    fs::path source = VEMO_RUN_DIR;
    if (!fs::exists(source / "C1.MDB")) return;
    dir = fs::temp_directory_path() / ("vemo-startup-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"}) {
      fs::copy_file(source / name, dir / name);
    }
    fs::current_path(dir);
    ok = true;
  }
  ~RunCopy() {
    fs::current_path(previous);
    if (ok) fs::remove_all(dir);
  }
};

void BM_StartUpToFirstWait(benchmark::State& state) {
  RunCopy run;
  if (!run.ok) {
    state.SkipWithError("no bundled data in the run directory");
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
BENCHMARK(BM_StartUpToFirstWait)->Unit(benchmark::kMillisecond);

}  // namespace
