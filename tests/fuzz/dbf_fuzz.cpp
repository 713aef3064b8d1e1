// DBF tables: the header check and the reader take any bytes; a table that opens gives
// at most the records its header counts, each of the header's record length.
#include <unistd.h>

#include "fuzz_common.h"
#include "lists/dbf/dbfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  DbfHeader header;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool parsed = parseDbfHeader(bytes, size, header) == 0;
  std::string path = fuzz::scratchFile("LISTE.DBF", data, size);
  const int fileNo = freeDbfFileNumber();
  if (OpenDBF(fileNo, path, 0, 0) == 0) {
    fuzz::check(parsed, "only a table whose header passes opens");
    std::string record;
    uint32_t read = 0;
    while (read <= header.records && ReadRecordDBF(fileNo, double(read + 1), record) == 0) {
      ++read;
      fuzz::check(record.size() == size_t(header.recordLength), "records of the header's length");
      for (size_t f = 1; f <= header.fields.size(); ++f) {
        std::string name, text;
        char type;
        int length, decimals;
        if (FieldInfoDBF(fileNo, int(f), name, type, length, decimals) == 0)
          FieldTextDBF(fileNo, 0, name, record, text);
      }
    }
    fuzz::check(read <= header.records, "no more records than the header counts");
    CloseDBF(fileNo, 0);
  }
  ::unlink(path.c_str());
  return 0;
}
