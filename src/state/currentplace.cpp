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
  if (eof(st.tables, kPlaceTable) && bof(st.tables, kPlaceTable)) {
    PlaceRecord& blank = st.placeRecord = PlaceRecord{};
    setText(blank.F1, "");
    setText(blank.F2, "");
    setText(blank.F7, "");
    setText(blank.F8, "");
    return false;
  }
  retrieve(st.tables, kPlaceTable, st.placeRecord);
  return true;
}

}  // namespace vemo
