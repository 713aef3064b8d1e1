// "ASCII-Datei anzeigen".
//
//   file selector --(cancelled, or no such file)--> back to the map
//        |
//   places window titled "Orte aus Datei", result window, file opened
//        |
//   every field of every line through matchPlz, painted as it goes
//        |
//   counters written ("Statistik"), OK on the result window, windows restored
#include "lists/asciilist.h"

#include <vector>

#include "mapfiles/filedialogs.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vemo {

namespace {

constexpr size_t kChunk = 1 << 20;

}  // namespace

void importAsciiList(ProgramState& st) {
  const PlaceRecord saved = st.placeRecord;
  std::string mask = "*.txt";
  const std::string name = trimBlanks(fileSelector(st, "", mask, "aus Datei Orte zeigen"));
  if (name.empty() || fileTest(name) == 0) {
    st.placeRecord = saved;
    return;
  }
  ListImport run(st);
  openImportWindows(run, "Orte aus Datei");
  DosFile file = openFile(name, OpenMode::Read);
  beginImport(run);
  FieldCutter cutter(listDelimiters(st.settings));
  auto onField = [&](std::string_view field) { matchPlz(run, field); };
  std::vector<char> buffer(kChunk);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.handle);
    cutter.feed(buffer.data(), got, onField);
    paintImport(run);
    if (got < buffer.size()) break;
  }
  const bool failed = std::ferror(file.handle) != 0;
  cutter.finish(onField);
  closeFile(file);
  if (failed) raiseError(kErrDeviceIo);
  writeHitCounters(run);
  finishImport(run, saved, true);
}

}  // namespace vemo
