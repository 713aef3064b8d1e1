// Speed of printing the whole screen in each of the four outputs, into LPT1.PRN through
// the parallel port backend, into a print queue of a private print service (from the
// submission until the service has printed the job) and into a printer in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "../tests/private_cupsd.h"
#include "busy_screen.h"
#include "platform/draw.h"
#include "platform/printer_lpt.h"
#include "print/rasterprint.h"

namespace {

using namespace vemo;
using vemo::bench::busyScreen;
namespace fs = std::filesystem;

struct Output {
  const char* resolution;
  int landscape;
};
// The four outputs by benchmark argument: laser portrait, laser landscape, dot-matrix
// portrait, dot-matrix landscape.
constexpr Output kOutputs[] = {{"150", 0}, {"150", 1}, {"", 0}, {"", 1}};
const char* const kNames[] = {"laser portrait", "laser landscape", "dot-matrix portrait",
                              "dot-matrix landscape"};

void BM_PrintScreenIntoMemory(benchmark::State& state) {
  const Screen s = busyScreen(7);
  const Output& out = kOutputs[state.range(0)];
  MemoryPrinterPort printer;
  for (auto _ : state) {
    printer.bytes.clear();
    int port = 1;
    printScreen(printer, screenFrame(s), out.resolution, port, 1, 1, 1, out.landscape);
    benchmark::DoNotOptimize(printer.bytes.data());
  }
  state.counters["bytes"] = double(printer.bytes.size());
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_PrintScreenIntoMemory)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_PrintScreenIntoPrnFile(benchmark::State& state) {
  const Screen s = busyScreen(7);
  const Output& out = kOutputs[state.range(0)];
  const fs::path previous = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("vemo_print_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  LptPrinterPort printer(dir.string());  // no printer devices
  for (auto _ : state) {
    int port = 1;
    printScreen(printer, screenFrame(s), out.resolution, port, 1, 1, 1, out.landscape);
    if (port != 1) state.SkipWithError("the print did not go through");
  }
  state.counters["bytes"] = double(fs::file_size("LPT1.PRN"));
  state.SetLabel(kNames[state.range(0)]);
  fs::current_path(previous);
  fs::remove_all(dir);
}
BENCHMARK(BM_PrintScreenIntoPrnFile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Whether the service has printed every job, within 30 s.
bool queueEmpty() {
  for (int poll = 0; poll < 30000; ++poll) {
    cups_job_t* jobs = nullptr;
    int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Bench", 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    if (active == 0) return true;
    usleep(1000);
  }
  return false;
}

void BM_PrintScreenIntoQueue(benchmark::State& state) {
  static vemo::testing::PrivateCupsd cupsd({"Bench"});
  if (!cupsd.error().empty()) {
    state.SkipWithError(cupsd.error().c_str());
    return;
  }
  setenv("VEMO_LPT1", "Bench", 1);
  const Screen s = busyScreen(7);
  const Output& out = kOutputs[state.range(0)];
  LptPrinterPort printer("/nonexistent");  // no printer devices
  for (auto _ : state) {
    int port = 1;
    printScreen(printer, screenFrame(s), out.resolution, port, 1, 1, 1, out.landscape);
    if (port != 1 || !queueEmpty()) state.SkipWithError("the print did not go through");
  }
  unsetenv("VEMO_LPT1");
  state.counters["bytes"] = double(fs::file_size(cupsd.output("Bench")));
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_PrintScreenIntoQueue)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
