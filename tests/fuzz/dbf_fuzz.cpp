// DBF tables: the header check and the reader take any bytes; a table that opens gives
// at most the records its header counts, each of the header's record length, and its
// fields read in runs are the fields read record by record.
#include <unistd.h>

#include <string>
#include <vector>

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
    std::vector<std::string> firstFields;  // each record's first field by FieldTextDBF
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
      std::string first;
      if (!header.fields.empty() &&
          FieldTextDBF(fileNo, 0, header.fields[0].name, record, first) == 0)
        firstFields.push_back(first);
    }
    fuzz::check(read <= header.records, "no more records than the header counts");
    CloseDBF(fileNo, 0);
    // The same fields in runs of views of the reader's blocks, from the start again.
    if (!header.fields.empty() && OpenDBF(fileNo, path, 0, 0) == 0) {
      std::vector<std::string> runs;
      std::vector<std::string_view> texts;
      double recordNo = 1;
      for (int rc = 0; rc == 0 && recordNo <= double(header.records) + 1;) {
        texts.clear();
        rc = ReadFieldsDBF(fileNo, recordNo, header.fields[0].name, 4096, texts);
        runs.insert(runs.end(), texts.begin(), texts.end());
      }
      fuzz::check(runs == firstFields, "runs of fields give the fields record by record");
      CloseDBF(fileNo, 0);
    }
  }
  ::unlink(path.c_str());
  return 0;
}
