// Speed of the file selector: opening it (lists filled, sorted and drawn, up to the first
// wait for input) in a directory of 20,000 files, of which it lists the first 200.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "mapfiles/filedialogs.h"
#include "platform/headless_display.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

void BM_FileSelectorOpensInADirectoryOf20000Files(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("vemo_selector_bench_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int i = 0; i < 20000; ++i) std::ofstream(dir / ("kunden_" + std::to_string(i) + ".txt"));
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    Platform platform;
    HeadlessDisplay display(std::string_view{});  // the script ends at the first wait
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    auto st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    std::string mask = "*.txt";
    try {
      fileSelector(*st, "", mask, "aus Datei Orte zeigen");
    } catch (const ScriptEnded&) {
      // the dialog stands, waiting for the user
    }
  }
  fs::current_path(previous);
  fs::remove_all(dir);
}
BENCHMARK(BM_FileSelectorOpensInADirectoryOf20000Files)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
