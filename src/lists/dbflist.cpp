// "DBF-Datei anzeigen".
//
//   file selector --(cancelled, or no such file)--> back to the map
//        |
//   OpenDBF --(fails)--> "Fehler bei OpenDBF"
//        |
//   StatusDBF, FieldInfoDBF per field --(fails)--> message, table closed
//        |
//   field choice "DBF-Feld festlegen" --(Esc, cancel)--> table closed
//        |
//   places window titled "Orte aus DBF-Datei", result window
//        |
//   every record's field looked up and marked, 4,096 records at a time, painted as it goes
//        |--(Esc, looked for every 4,096 records)--> table closed, windows restored
//        |
//   CloseDBF --(fails)--> "Fehler beim Schließen", windows restored
//        |
//   counters written ("Statistik"), OK on the result window, windows restored
//
// The hit counters change only when every record has been read and the table closed
// without fault, so a bad table leaves the last statistics as they were.
#include "lists/dbflist.h"

#include <string>
#include <vector>

#include "data/records.h"
#include "lists/dbf/dbfreader.h"
#include "lists/plzmatch.h"
#include "mapfiles/filedialogs.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "state/boxes.h"

namespace vemo {

namespace {

constexpr size_t kBatch = 4096;  // records read, looked up and marked in one go

void report(ProgramState& st, const char* text) {
  showMessage(st, cp(text));
}

// The field choice over the names in textLines 1..n; 0 when cancelled, else the line.
int chooseField(ProgramState& st, int n) {
  WindowKit& kit = st.kit;
  int h = 0;
  openWindow(kit, 25, 5, 55, 24, 49, 0x70, "DBF-Feld festlegen", h, &st.saveBuffer);
  printText(kit, h, 1, 1, 0x74, "Feld mit den PLZ bestimmen:");
  beginForm(kit, h, 3, 1);
  addPickList(kit, 1, st.textLines,
              {.column = 3,
               .row = 2,
               .columnWidth = 20,
               .rows = 8,
               .columns = 1,
               .first = 1,
               .count = n,
               .colour = 0x71});
  addPictureButton(kit, 2, 10, 13, kOkPictures);
  addPictureButton(kit, 3, 10, 15, kCancelPictures);
  FormEvent e;
  do e = waitEvent(kit);
  while (!((e.field >= 2 && e.activated) || e.key == key::Enter || e.key == key::Esc));
  const int line = fieldValue(kit, 1);
  closeWindow(kit, h);
  // Enter confirms, except on the cancel button, which it activates.
  const bool confirmed = e.field == 2 || (e.key == key::Enter && e.field != 3);
  return confirmed ? line : 0;
}

}  // namespace

void importDbfList(ProgramState& st) {
  const PlaceRecord saved = st.placeRecord;
  std::string mask = "*.dbf";
  const std::string name = trimBlanks(fileSelector(st, "", mask, "aus DBF-Datei Orte zeigen"));
  if (name.empty() || fileTest(name) == kNothingThere) return;
  const int f = freeDbfFileNumber();
  if (OpenDBF(f, name, 3, 4) != 0) {
    report(st, "Fehler bei OpenDBF");
    return;
  }
  DbfStatus status;
  if (StatusDBF(f, status) != 0) {
    report(st, "Fehler bei StatusDBF");
    CloseDBF(f, 0);
    return;
  }
  const int n = status.fields;
  if (st.textLines.size() < static_cast<size_t>(2 * n + 1))
    st.textLines.resize(static_cast<size_t>(2 * n + 1));
  for (int i = 1; i <= n; ++i) {
    std::string fieldName;
    char type = 0;
    int length = 0, decimals = 0;
    if (FieldInfoDBF(f, i, fieldName, type, length, decimals) != 0) {
      report(st, "Fehler bei ReturnSTR");
      CloseDBF(f, 0);
      st.textLines.assign(kTextLineCount, std::string());
      return;
    }
    st.textLines[static_cast<size_t>(i)] = fieldName;
    st.textLines[static_cast<size_t>(n + i)] = std::string(1, type);
  }
  const int k = chooseField(st, n);
  if (k < 1 || k > n) {
    CloseDBF(f, 0);
    st.textLines.assign(kTextLineCount, std::string());
    return;
  }
  const std::string field = st.textLines[static_cast<size_t>(k)];

  ListImport run(st);
  openImportWindows(run, "Orte aus DBF-Datei");
  beginImport(run);
  // The fields of kBatch records are read run by run as the reader holds them, each run
  // looked up and then marked in its order; between batches the screen is painted and
  // Esc looked for.
  std::vector<std::string_view> texts;  // valid until the next read
  std::vector<PlzMatch> matches;
  double recordNo = 1;
  for (bool more = true; more;) {
    const double batchEnd = recordNo + static_cast<double>(kBatch);
    while (more && recordNo < batchEnd) {
      texts.clear();
      more =
          ReadFieldsDBF(f, recordNo, field, static_cast<size_t>(batchEnd - recordNo), texts) == 0;
      matches.clear();
      for (const std::string_view text : texts)
        matches.push_back(lookUpPlz(run.table, text, st.settings.roundPlz));
      for (const PlzMatch& m : matches) markMatch(run, m);
      if (!texts.empty()) st.textLines[1].assign(texts.back());
    }
    if (!more) break;
    paintImport(run);
    // Esc stops a long table; the counters then stay as they were.
    if (importStopped(run)) {
      CloseDBF(f, 0);
      finishImport(run, saved, false);
      return;
    }
  }
  if (CloseDBF(f, 0) != 0) {
    paintImport(run, true);
    report(st, "Fehler beim Schließen");
    finishImport(run, saved, false);
    return;
  }
  writeHitCounters(run);
  finishImport(run, saved, true);
}

}  // namespace vemo
