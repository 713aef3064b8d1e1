// Speed of writing the whole screen as a PCX picture and of reading it back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "busy_screen.h"
#include "mapmodel/raster.h"
#include "platform/draw.h"

namespace {

using namespace vemo;
using vemo::bench::busyScreen;

std::string benchFile() {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_bench.pcx"))
      .string();
}

void BM_SaveScreenPcx(benchmark::State& state) {
  const Screen s = busyScreen(5);
  const std::string path = benchFile();
  PcxState pcx;
  for (auto _ : state) benchmark::DoNotOptimize(saveScreenPcx(pcx, s, path));
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveScreenPcx)->Unit(benchmark::kMicrosecond);

void BM_OpenAndDecodePcx(benchmark::State& state) {
  const std::string path = benchFile();
  PcxState pcx;
  saveScreenPcx(pcx, busyScreen(5), path);
  Screen s;
  std::string header(kPcxHeaderBufferSize, ' ');
  for (auto _ : state) {
    if (openPcx(pcx, path, header) != kPcxReady) state.SkipWithError("cannot open the picture");
    decodePcxToScreen(pcx, s, 0);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndDecodePcx)->Unit(benchmark::kMicrosecond);

}  // namespace
