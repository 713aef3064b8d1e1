// Returning to the current place.
#include "state/currentplace.h"

#include "data/placeseek.h"

namespace vemo {

void restoreCurrentPlace(ProgramState& st, const PlaceRecord& place) {
  st.placeRecord = place;
  setIndex(st.tables, kPlaceTable, "PLZ");
  seekPlace(st.tables, kPlaceTable, st.placeRecord);
}

bool readCurrentPlace(ProgramState& st) {
  TableStore& tables = st.tables;
  if (eof(tables, kPlaceTable) || bof(tables, kPlaceTable)) {
    // Off the rows (a search that found nothing in a table without places, or a place
    // that is gone): the first place, when there is one.
    moveFirst(tables, kPlaceTable);
    if (eof(tables, kPlaceTable)) {
      PlaceRecord& blank = st.placeRecord = PlaceRecord{};
      setText(blank.F1, "");
      setText(blank.F2, "");
      setText(blank.F7, "");
      setText(blank.F8, "");
      return false;
    }
  }
  retrieve(tables, kPlaceTable, st.placeRecord);
  return true;
}

bool isNoPlace(const PlaceRecord& place) {
  return trimmedText(place.F1).empty() && trimmedText(place.F2).empty();
}

}  // namespace vemo
