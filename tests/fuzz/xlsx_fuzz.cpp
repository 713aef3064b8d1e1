// Excel workbooks: any bytes give a refusal, or rows that end (or a damage told) and the
// same rows at a second reading; the archive is read from the input buffer.
#include "fuzz_common.h"
#include "lists/dbf/xlsxtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  XlsxTable table;
  if (!table.open(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  fuzz::check(!table.names().empty(), "a workbook that opens has field names");
  std::vector<std::vector<std::string>> first;
  std::vector<std::string> cells;
  while (table.next(cells)) first.push_back(cells);
  const bool failed = table.readFailed();
  if (!table.rewind()) return 0;
  size_t i = 0;
  while (table.next(cells)) {
    fuzz::check(i < first.size() && cells == first[i], "the same rows again");
    ++i;
  }
  fuzz::check(i == first.size() && table.readFailed() == failed, "as many rows again");
  return 0;
}
