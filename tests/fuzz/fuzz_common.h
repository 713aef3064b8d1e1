// Helpers of the fuzz harnesses: input bytes as a stream or a scratch file for readers
// that take one, the screen checks, and the check that fails a run loudly.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/screen.h"

// The harness's own checks over whole screens run without coverage and sanitizers: they
// are the oracle, not the code under test, and instrumented they would take most of the
// time of a run.
#define VEMO_FUZZ_ORACLE __attribute__((no_sanitize("address", "undefined", "coverage")))

namespace vemo::fuzz {

// A property that must hold; a failed one ends the run as a crash, with the message.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// The path of a file of this process in memory (/dev/shm) where there is such a place,
// else in the temporary directory: a file per input then costs no disk, and SQLite's
// syncs cost nothing.
inline std::string scratchPath(std::string_view name) {
  static const std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return dir + "/vemo-fuzz-" + std::to_string(::getpid()) + "-" + std::string(name);
}

// A file of this process holding `bytes`.
inline std::string scratchFile(std::string_view name, const uint8_t* data, size_t size) {
  std::string path = scratchPath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// The bytes as a read-only stream over them (no copy, no file): for readers that take an
// open stream. An empty input is an empty device.
inline std::FILE* memoryStream(const void* data, size_t size) {
  if (size == 0) return std::fopen("/dev/null", "rb");
  return ::fmemopen(const_cast<void*>(data), size, "rb");
}

// Every pixel of the screen set to `colour`.
VEMO_FUZZ_ORACLE inline void fillScreen(Screen& s, uint8_t colour) {
  std::memset(s.pixels.data(), colour, s.pixels.size());
}

// True when every pixel outside the screen's viewport still has `colour`.
VEMO_FUZZ_ORACLE inline bool untouchedOutside(const Screen& s, uint8_t colour) {
  uint8_t row[kScreenWidth];
  std::memset(row, colour, sizeof row);
  const Viewport& v = s.view;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* p = s.pixels.data() + pixelIndex(0, y);
    if (y < v.top || y > v.bottom) {
      if (std::memcmp(p, row, kScreenWidth) != 0) return false;
    } else if (std::memcmp(p, row, size_t(v.left)) != 0 ||
               std::memcmp(p + v.right + 1, row, size_t(kScreenWidth - 1 - v.right)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace vemo::fuzz
