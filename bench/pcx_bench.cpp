// Speed of writing the whole screen as a PCX picture and of reading it back, the
// reading also against its floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

// The floor of reading a full-screen picture of four planes and 80 bytes a plane line:
// the file read whole, the runs expanded, and the eight pixels of each plane byte set by
// one OR of a 64-bit table entry into the row, cleared beforehand.
void decodeFloor(const std::string& path, Screen& s) {
  static const std::array<uint64_t, 256> spread = [] {
    std::array<uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
      uint8_t bytes[8];
      for (int k = 0; k < 8; ++k) bytes[k] = uint8_t(b >> (7 - k) & 1);
      std::memcpy(&t[b], bytes, 8);
    }
    return t;
  }();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<uint8_t> data(std::filesystem::file_size(path));
  const size_t size = std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  const uint8_t* p = data.data() + kPcxHeaderSize;
  const uint8_t* end = data.data() + size;
  int run = 0;
  uint8_t value = 0;
  for (int row = 0; row < kScreenHeight; ++row) {
    uint8_t* px = s.pixels.data() + size_t(row) * kScreenWidth;
    std::memset(px, 0, kScreenWidth);
    for (int plane = 0; plane < 4; ++plane)
      for (int i = 0; i < kPlaneBytes; ++i) {
        if (run == 0) {
          if (p == end) return;
          const uint8_t b = *p++;
          run = b > 0xC0 ? b - 0xC0 : 1;
          value = b > 0xC0 && p < end ? *p++ : b;
        }
        uint64_t v;
        std::memcpy(&v, px + 8 * i, 8);
        v |= spread[value] << plane;
        std::memcpy(px + 8 * i, &v, 8);
        --run;
      }
  }
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// openPcx + decodePcxToScreen and the floor in turn: "floor_ratio" is the one over the
// other. The floor must give the very pixels.
void BM_PcxDecodeFloor(benchmark::State& state) {
  const std::string path = benchFile();
  PcxState pcx;
  saveScreenPcx(pcx, busyScreen(5), path);
  Screen s, floor;
  std::string header(kPcxHeaderBufferSize, ' ');
  double decode = 0, floors = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (openPcx(pcx, path, header) != kPcxReady) state.SkipWithError("cannot open the picture");
    decodePcxToScreen(pcx, s, 0);
    benchmark::DoNotOptimize(s.pixels.data());
    decode += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    decodeFloor(path, floor);
    benchmark::DoNotOptimize(floor.pixels.data());
    floors += secondsSince(t0);
  }
  if (s.pixels != floor.pixels) state.SkipWithError("the floor's pixels differ");
  std::filesystem::remove(path);
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_us"] = decode / n * 1e6;
  state.counters["floor_us"] = floors / n * 1e6;
  state.counters["floor_ratio"] = decode / floors;
}
BENCHMARK(BM_PcxDecodeFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
