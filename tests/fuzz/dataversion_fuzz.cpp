// The data version of a working copy's "C1.MDB", read from its header at every start:
// any file gives the big-endian number at byte 60 when it begins as an SQLite database
// and the number fits, else no version.
#include <unistd.h>

#include "data/dataversion.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  const std::string path = fuzz::scratchFile("C1.MDB", data, size);
  const int version = dataVersionOf(path);
  ::unlink(path.c_str());
  int expected = kNoDataVersion;
  if (size >= 64 && std::memcmp(data, "SQLite format 3", 16) == 0) {
    const uint32_t v = (uint32_t{data[60]} << 24) | (uint32_t{data[61]} << 16) |
                       (uint32_t{data[62]} << 8) | uint32_t{data[63]};
    if (v <= 0x7fffffffu) expected = static_cast<int>(v);
  }
  fuzz::check(version == expected, "the version is the header's number, or none");
  return 0;
}
