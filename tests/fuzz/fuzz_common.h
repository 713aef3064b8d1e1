// Helpers of the fuzz harnesses: a scratch file per process for readers that take a
// path, and the check that fails a run loudly.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace vemo::fuzz {

// A property that must hold; a failed one ends the run as a crash, with the message.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// A file of this process in the temporary directory, holding `bytes`.
inline std::string scratchFile(std::string_view name, const uint8_t* data, size_t size) {
  std::string path = "/tmp/vemo-fuzz-" + std::to_string(::getpid()) + "-" + std::string(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace vemo::fuzz
