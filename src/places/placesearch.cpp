// The place search dialog and the display of a found place.
#include "places/placesearch.h"

#include <optional>
#include <string>

#include "help/help.h"
#include "map/places_draw.h"
#include "places/numbertext.h"
#include "platform/cp437.h"

namespace vemo {

namespace {

// Field ids of the search dialog.
enum SearchField { kKeyField = 1, kOk, kCancel, kHelp, kSearchFieldCount = kHelp };

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// An empty key counts as not numeric, so it is never taken for a postal code.
bool digitsOnly(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!isDigit(c)) return false;
  return true;
}

const char* indexName(SearchIndex index) {
  return index == SearchIndex::Plz ? "PLZ" : "ORT";
}

// Opens "zeigen" over the place panel, writes the place into the panel with its leader
// line and waits for a key; then the line is removed, the frame closed and the panel
// cleared.
void displayPlace(ProgramState& st, const std::string& status, std::optional<ScreenPoint> pointer) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 46, 2, 80, 6, 6, 0x7F, "zeigen", handle, &st.saveBuffer);
  if (pointer) drawPlacePointer(st, pointer->x, pointer->y);
  printText(kit, kPlaceInfoWindow, 2, 0, 0x71, getText(st.placeRecord.F1));
  printText(kit, kPlaceInfoWindow, 2, 1, 0x71, getText(st.placeRecord.F2));
  printText(kit, kPlaceInfoWindow, 2, 2, 0x71, status);
  waitKey(st.platform);
  if (pointer) drawPlacePointer(st, pointer->x, pointer->y);
  closeWindow(kit, handle);
  clearWindow(kit, kPlaceInfoWindow);
}

}  // namespace

// The tests look at characters only, so any key with "-" in second or third place goes by postal
// code, whatever its letters. A leading 1-9 decides alone, even if letters follow. "01067" passes
// the first three tests and depends on tableHoldsZeroCodes.
SearchIndex searchIndexFor(std::string_view key, bool tableHoldsZeroCodes) {
  if (key.size() >= 2 && key[1] == '-') return SearchIndex::Plz;
  if (key.size() >= 3 && key[2] == '-') return SearchIndex::Plz;
  if (!key.empty() && key[0] >= '1' && key[0] <= '9') return SearchIndex::Plz;
  if (tableHoldsZeroCodes && digitsOnly(key)) return SearchIndex::Plz;
  return SearchIndex::Ort;
}

bool holdsZeroCodes(TableStore& tables, int handle) {
  setIndex(tables, handle, "PLZ");
  // The first row at or after "0" settles the question: in code order, codes beginning with 0
  // would come before those with higher digits, so one look is enough.
  seekGe(tables, handle, "0");
  if (eof(tables, handle)) return false;
  PlaceRecord first;
  retrieve(tables, handle, first);
  return first.F1[0] == '0';
}

SearchIndex searchIndexIn(TableStore& tables, int handle, std::string_view key) {
  // Only a key of digits beginning with 0 needs to know the table's codes.
  const bool zeroCodes =
      !key.empty() && key[0] == '0' && digitsOnly(key) && holdsZeroCodes(tables, handle);
  // False for a key such as "12" does no harm, since its first digit already selects the
  // postal-code index.
  return searchIndexFor(key, zeroCodes);
}

void seekSearchKey(TableStore& tables, int handle, std::string_view key, SearchIndex index) {
  // The index has to be current before the seek, which looks the key up in that order.
  setIndex(tables, handle, indexName(index));
  seekGe(tables, handle, key);
}

void showPlace(ProgramState& st, std::string_view key) {
  // This path leaves the table where it is, and shows neither a status nor a leader line.
  if (key == "!") {
    displayPlace(st, "", std::nullopt);
    return;
  }
  // Choosing the index may have moved the table; showPlaceIn sets the index and seeks afresh, so
  // that position doesn't matter.
  showPlaceIn(st, key, searchIndexIn(st.tables, kPlaceTable, key));
}

void showPlaceIn(ProgramState& st, std::string_view key, SearchIndex index) {
  seekSearchKey(st.tables, kPlaceTable, key, index);
  // placeRecord still holds the earlier place here, and the end position tells callers such as
  // searchPlaceFromMenu that nothing was found.
  if (eof(st.tables, kPlaceTable)) return;
  retrieve(st.tables, kPlaceTable, st.placeRecord);
  const PlaceRecord& p = st.placeRecord;
  std::string status;
  std::optional<ScreenPoint> pointer;
  // F3 alone decides whether the place counts as fixed; F4 isn't looked at.
  if (p.F3 == 0) {
    status = "nicht fixiert";
  } else {
    const float lon = fixedToSingle(p.F3), lat = fixedToSingle(p.F4);
    status = directionText(st.view, lon, lat);
    // Status and pointer exclude each other: a direction is shown for a place outside the view,
    // and only an empty direction text leads to a screen point.
    if (status.empty()) pointer = worldToScreen(st.view, lon, lat);
  }
  displayPlace(st, status, pointer);
}

void searchPlace(ProgramState& st) {
  WindowKit& kit = st.kit;
  // Each round opens a new dialog with a blank field, so after a search or help the user can go
  // straight on to the next search.
  for (;;) {
    int handle = 0;
    openWindow(kit, 19, 13, 57, 22, 49, 0x70, "Ort suchen und anzeigen", handle, &st.saveBuffer);
    beginForm(kit, handle, kSearchFieldCount, kKeyField);
    addInputField(kit, kKeyField, 2, 2, "Ort / PLZ :", 0x71, 0x71, "", std::string(20, ' '));
    addPictureButton(kit, kOk, 2, 6, kOkPictures);
    addPictureButton(kit, kCancel, 12, 6, kCancelPictures);
    addPictureButton(kit, kHelp, 25, 5, kHelpPictures);
    FormEvent e;
    do {
      e = waitEvent(kit);
    } while (!(e.field >= kOk && e.activated) && !(e.field == kKeyField && e.key == key::Enter) &&
             e.key != key::Esc);
    const std::string typed = fieldText(kit, kKeyField);
    closeWindow(kit, handle);
    // Esc counts as cancel whichever field it was pressed in; without this, Esc in the key field
    // would start a search.
    const int field = e.key == key::Esc ? kCancel : e.field;
    if (field == kKeyField || field == kOk) {
      // A field left blank becomes the empty key, which is sought by name. A typed "!" shows
      // placeRecord again.
      showPlace(st, preparedSearchText(typed));
    } else if (field == kHelp) {
      showHelp(st, "OrtSuchen");
    } else {
      return;
    }
  }
}

}  // namespace vemo
