// The places menu's commands around the search and the chooser.
#include "places/placesmenu.h"

#include "places/chooser.h"
#include "places/placesearch.h"
#include "state/currentplace.h"

namespace vemo {

void searchPlaceFromMenu(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  searchPlace(st);
  if (eof(st.tables, kPlaceTable)) restoreCurrentPlace(st, st.placeRecordSaved);
}

void choosePlaceFromMenu(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  bool chosen = true;
  std::string name;
  choosePlace(st, chosen, name);
  // A table without places leaves nothing to show even after OK.
  if (!chosen || eof(st.tables, kPlaceTable)) restoreCurrentPlace(st, st.placeRecordSaved);
}

}  // namespace vemo
