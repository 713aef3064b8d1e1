// ASCII list lines looked up as postal codes (matchPlz) in a small place table, as the
// list import does: the two counts together are the hits counted on the rows, a field
// that is one of the table's codes is an exact hit, there are no more hits than fields,
// and without "runden" nothing counts as rounded.
//
// Input: a byte of settings (bit 0 "runden", the rest the count of delimiters, 0-7), the
// delimiters, then the text.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "data/tablestore.h"
#include "fuzz_common.h"
#include "lists/asciilist.h"
#include "lists/plzmatch.h"
#include "mapmodel/mapview.h"
#include "platform/headless_display.h"
#include "state/settings.h"
#include "state/state.h"
#include "windowkit/windowkit.h"

namespace {

using namespace vemo;

// Codes of every length the table store allows, a repeated code and an old-style one.
const char* const kCodes[] = {"01067",  "10115", "10115", "1230",  "80331", "O-1234",
                              "D-8000", "99998", "5",     "20095", "0100"};

struct Rig {
  Platform platform;
  HeadlessDisplay display{"", HeadlessOptions{true}};
  std::unique_ptr<ProgramState> st;

  Rig() {
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = defaultSettings();
    st->view.west = 5.7f, st->view.north = 55.3f, st->view.east = 15.5f, st->view.south = 47.0f;
    recentre(st->view);
    int h = kNearbyWindow;
    openWindow(st->kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    createDatabase("C1.MDB", {"DORTE"});
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    int i = 0;
    for (const char* code : kCodes) {
      PlaceRecord r;
      setText(r.F1, code);
      setText(r.F2, "Ort " + std::to_string(i));
      r.F3 = 60000 + 8000 * (i % 10);
      r.F4 = 480000 + 6000 * i;
      r.F6 = 1;
      setText(r.F7, "");
      setText(r.F8, "");
      insert(st->tables, kPlaceTable, r);
      ++i;
    }
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
  }
};

bool isTableCode(std::string_view field) {
  const size_t b = field.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  field = field.substr(b, field.find_last_not_of(' ') - b + 1);
  for (const char* code : kCodes)
    if (field == code) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = vemo::fuzz::scratchPath("plzmatch");
  ::mkdir(dir.c_str(), 0755);
  vemo::fuzz::check(::chdir(dir.c_str()) == 0, "the scratch directory");
  ::unlink("C1.MDB");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size < 1) return 0;
  const size_t n = (data[0] >> 1) % 8;
  if (size < 1 + n) return 0;
  std::string delimiters(reinterpret_cast<const char*>(data + 1), n);
  std::string_view text(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
  ProgramState& st = *rig.st;
  st.settings.roundPlz = static_cast<int16_t>(data[0] & 1);

  // One import for the whole run, its counts set back for every input: reading the table
  // and opening the windows for each would cost more than the lookups.
  static ListImport run = [&] {
    ListImport r(st);
    openImportWindows(r, "Orte aus Datei");
    beginImport(r);
    return r;
  }();
  run.exact = run.rounded = 0;
  for (ImportPlace& p : run.places) p.hits = 0;
  uint64_t fields = 0, codes = 0;
  cutFields(text, delimiters, [&](std::string_view f) {
    ++fields;
    codes += isTableCode(f);
    matchPlz(run, f);
  });
  uint64_t hits = 0;
  for (const ImportPlace& p : run.places) hits += p.hits;
  fuzz::check(run.exact + run.rounded == hits, "the counts are the hits on the rows");
  fuzz::check(run.exact >= codes, "a field that is a code of the table is an exact hit");
  fuzz::check(hits <= fields, "more hits than fields");
  fuzz::check(st.settings.roundPlz == 1 || run.rounded == 0, "rounded hits without runden");
  paintImport(run, true);
  return 0;
}
