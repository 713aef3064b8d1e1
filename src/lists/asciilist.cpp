// "ASCII-Datei anzeigen".
//
//   file selector --(cancelled, or no such file)--> back to the map
//        |
//   file opened --(a pipe or a device)--> "Fehler: NAME", back to the map
//        |
//   places window titled "Orte aus Datei", result window
//        |
//   every field of every line through matchPlz, painted as it goes
//        |--(Esc between two megabytes)--> windows restored, counters unchanged
//        |
//   counters written ("Statistik"), OK on the result window, windows restored
#include "lists/asciilist.h"

#include <vector>

#include "mapfiles/filedialogs.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "state/boxes.h"

namespace vemo {

namespace {

constexpr size_t kChunk = 1 << 20;

}  // namespace

void importAsciiList(ProgramState& st) {
  const PlaceRecord saved = st.placeRecord;
  std::string mask = "*.txt";
  const std::string name = trimBlanks(fileSelector(st, "", mask, "aus Datei Orte zeigen"));
  if (name.empty() || fileTest(name) == kNothingThere) {
    st.placeRecord = saved;
    return;
  }
  DosFile file;
  if (const int error = tryOpenFile(name, OpenMode::Read, file)) {
    // A pipe or a device is refused before anything is read: it could wait for good or
    // never end. Other failures (a directory, no access) are errors of the file.
    st.placeRecord = saved;
    if (error != kErrNotRegularFile) raiseError(error);
    showMessage(st, "Fehler: " + name.substr(name.find_last_of('\\') + 1));
    return;
  }
  ListImport run(st);
  openImportWindows(run, "Orte aus Datei");
  beginImport(run);
  FieldCutter cutter(listDelimiters(st.settings));
  auto onField = [&](std::string_view field) { matchPlz(run, field); };
  std::vector<char> buffer(kChunk);
  bool stopped = false;
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.handle);
    cutter.feed(buffer.data(), got, onField);
    paintImport(run);
    if (got < buffer.size()) break;
    // Esc stops a long file between two chunks; the counters then stay as they were.
    if ((stopped = importStopped(run))) break;
  }
  const bool failed = std::ferror(file.handle) != 0;
  cutter.finish(onField);
  closeFile(file);
  if (failed) raiseError(kErrDeviceIo);
  if (stopped) {
    finishImport(run, saved, false);
    return;
  }
  writeHitCounters(run);
  finishImport(run, saved, true);
}

}  // namespace vemo
