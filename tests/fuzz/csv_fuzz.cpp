// CSV tables: any bytes give a header or a refusal, records that end, and the same
// records at a second reading; read from the input buffer itself.
#include <cstdio>

#include "fuzz_common.h"
#include "lists/dbf/csvtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  CsvTable table;
  if (!table.open(f)) return 0;
  fuzz::check(!table.names().empty(), "a table that opens has field names");
  std::vector<std::vector<std::string>> first;
  std::vector<std::string> cells;
  while (table.next(cells)) {
    fuzz::check(first.size() <= size, "no more records than bytes");
    first.push_back(cells);
  }
  fuzz::check(table.rewind(), "a table rewinds");
  size_t i = 0;
  while (table.next(cells)) {
    fuzz::check(i < first.size() && cells == first[i], "the same records again");
    ++i;
  }
  fuzz::check(i == first.size(), "as many records again");
  return 0;
}
