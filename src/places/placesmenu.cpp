// The places menu's commands around the search and the chooser.
#include "places/placesmenu.h"

#include "data/placeseek.h"
#include "places/chooser.h"
#include "places/placesearch.h"

namespace vemo {

namespace {

void restoreSavedPlace(ProgramState& st) {
  setIndex(st.tables, kPlaceTable, "PLZ");
  st.placeRecord = st.placeRecordSaved;
  seekPlace(st.tables, kPlaceTable, st.placeRecord);
}

}  // namespace

void searchPlaceFromMenu(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  searchPlace(st);
  if (eof(st.tables, kPlaceTable)) restoreSavedPlace(st);
}

void choosePlaceFromMenu(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  bool chosen = true;
  std::string name;
  choosePlace(st, chosen, name);
  // A table without places leaves nothing to show even after OK.
  if (!chosen || eof(st.tables, kPlaceTable)) restoreSavedPlace(st);
}

}  // namespace vemo
