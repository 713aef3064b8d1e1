// "C1.MDB" and "VEMO3HLP.MDB" as raw bytes: whatever the file holds, opening and
// reading its tables either works or ends in a critical error of a known number.
#include <unistd.h>

#include "table_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string path = fuzz::scratchFile("C1.MDB", data, size);
  fuzz::readEverything(path);
  ::unlink(path.c_str());
  ::unlink((path + "-journal").c_str());
  return 0;
}
