// Speed of writing the whole screen as a PCX picture and of reading it back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "map/raster.h"
#include "platform/draw.h"

namespace {

using namespace vemo;

// A busy picture: many short lines of all colours over a few filled areas, so that the
// encoder meets both runs and single bytes.
Screen busyPicture() {
  Screen s;
  std::mt19937 rng(5);
  for (int i = 0; i < 40; ++i)
    fillBox(s, {int(rng() % 640), int(rng() % 480), int(rng() % 640), int(rng() % 480)},
            uint8_t(rng() % 16));
  for (int i = 0; i < 20000; ++i) {
    int x = int(rng() % 640), y = int(rng() % 480);
    drawLine(s, x, y, std::min(639, x + int(rng() % 30)), std::min(479, y + int(rng() % 30)),
             uint8_t(rng() % 16));
  }
  return s;
}

std::string benchFile() {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_bench.pcx"))
      .string();
}

void BM_SaveScreenPcx(benchmark::State& state) {
  const Screen s = busyPicture();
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
  saveScreenPcx(pcx, busyPicture(), path);
  Screen s;
  std::string header(kPcxHeaderBufferSize, ' ');
  for (auto _ : state) {
    if (openPcx(pcx, path, header) != -1) state.SkipWithError("cannot open the picture");
    decodePcxToScreen(pcx, s, 0);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndDecodePcx)->Unit(benchmark::kMicrosecond);

}  // namespace
