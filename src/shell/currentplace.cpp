// Returning to the current place.
#include "shell/currentplace.h"

#include "data/placeseek.h"

namespace vemo {

void restoreCurrentPlace(ProgramState& st, const PlaceRecord& place) {
  st.placeRecord = place;
  setIndex(st.tables, kPlaceTable, "PLZ");
  seekPlace(st.tables, kPlaceTable, st.placeRecord);
}

}  // namespace vemo
