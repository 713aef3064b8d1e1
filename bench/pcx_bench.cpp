// Speed of writing the whole screen as a PCX picture and of reading it back, each also
// against its floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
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

// The floor of writing a full-screen picture: the header, then for each row and plane
// the plane bit of eight pixels gathered by one multiplication a plane byte, the runs of
// the 80 bytes encoded into one buffer, and the buffer written with one write(2).
void encodeFloor(const Screen& s, const std::string& path) {
  std::vector<uint8_t> out(kPcxHeaderSize + size_t(kScreenHeight) * 4 * 2 * kPlaneBytes);
  uint8_t* h = out.data();
  std::memset(h, 0, kPcxHeaderSize);
  const int yMax = s.rows == 350 ? 349 : 479;
  const uint8_t fixed[] = {0x0A,
                           5,
                           1,
                           1,
                           0,
                           0,
                           0,
                           0,
                           0x7F,
                           0x02,
                           uint8_t(yMax),
                           uint8_t(yMax >> 8),
                           0x80,
                           0x02,
                           uint8_t(yMax + 1),
                           uint8_t((yMax + 1) >> 8)};
  std::memcpy(h, fixed, sizeof fixed);
  for (size_t c = 0; c < 16; ++c) {
    h[16 + 3 * c] = kPalette[c].r;
    h[17 + 3 * c] = kPalette[c].g;
    h[18 + 3 * c] = kPalette[c].b;
  }
  h[65] = 4;
  h[66] = kPlaneBytes;
  uint8_t* o = out.data() + kPcxHeaderSize;
  for (int row = 0; row <= yMax; ++row) {
    const uint8_t* px = s.pixels.data() + size_t(row) * kScreenWidth;
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t line[kPlaneBytes];
      for (int i = 0; i < kPlaneBytes; ++i) {
        uint64_t v;
        std::memcpy(&v, px + 8 * i, 8);
        line[i] = uint8_t(((v >> plane) & 0x0101010101010101ull) * 0x8040201008040201ull >> 56);
      }
      for (int i = 0; i < kPlaneBytes;) {
        const uint8_t b = line[i];
        int n = 1;
        while (i + n < kPlaneBytes && n < 63 && line[i + n] == b) ++n;
        if (n > 1 || b >= 0xC0) *o++ = uint8_t(0xC0 + n);
        *o++ = b;
        i += n;
      }
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto size = static_cast<size_t>(o - out.data());
  if (fd < 0 || ::write(fd, out.data(), size) != static_cast<ssize_t>(size))
    throw std::runtime_error("cannot write " + path);
  ::close(fd);
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screens the writer is measured on: 0 the home screen (the standard map as the
// program shows it at a first start, skipped when it has not been built), 1 a busy one.
bool benchScreen(benchmark::State& state, Screen& s) {
  if (state.range(0) == 1) {
    s = busyScreen(5);
    return true;
  }
  PcxState pcx;
  std::string header(kPcxHeaderBufferSize, ' ');
  if (openPcx(pcx, VEMO_RUN_DIR "/STANDARD.PCX", header) != kPcxReady) {
    state.SkipWithError("no standard map in the run directory");
    return false;
  }
  decodePcxToScreen(pcx, s, 0);
  return true;
}

// saveScreenPcx and the floor in turn, both into /dev/null, so that what the file system
// of a busy machine takes for a file counts for neither: "floor_ratio" is the one over
// the other. The floor must write the very file.
void BM_PcxEncodeFloor(benchmark::State& state) {
  Screen s;
  if (!benchScreen(state, s)) return;
  const std::string path = benchFile(), floorPath = path + ".floor";
  PcxState pcx;
  saveScreenPcx(pcx, s, path);
  encodeFloor(s, floorPath);
  if (fileBytes(path) != fileBytes(floorPath)) state.SkipWithError("the floor's file differs");
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  std::filesystem::remove(floorPath);
  double encode = 0, floors = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (saveScreenPcx(pcx, s, "/dev/null") != kPcxSaved)
      state.SkipWithError("cannot save the picture");
    encode += secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    encodeFloor(s, "/dev/null");
    floors += secondsSince(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["encode_us"] = encode / n * 1e6;
  state.counters["floor_us"] = floors / n * 1e6;
  state.counters["floor_ratio"] = encode / floors;
}
BENCHMARK(BM_PcxEncodeFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
