// "C1.MDB" and "VEMO3HLP.MDB" as raw bytes: whatever the file holds, opening and
// reading its tables either works or ends in a critical error of a known number. The
// bytes are read from memory, as the database file's image.
#include "table_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vemo::fuzz::plainSqliteMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  fuzz::readEverything({reinterpret_cast<const char*>(data), size});
  return 0;
}
