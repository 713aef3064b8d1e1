// Re-seeking a remembered place: by its row's identity, else by postal code and then to
// the row of the same place.
#include "data/placeseek.h"

#include <string_view>

namespace vemo {

namespace {

bool samePlace(const PlaceRecord& a, const PlaceRecord& b) {
  return a.F1 == b.F1 && a.F2 == b.F2 && a.F3 == b.F3 && a.F4 == b.F4;
}

}  // namespace

void seekPlace(TableStore& store, int handle, const PlaceRecord& place) {
  // The row it was read from, if that row still holds the place: whatever its columns
  // hold (equal rows, a code of another type or length), browsing goes on from it.
  if (place.rowId != 0 && seekRowId(store, handle, place.rowId)) {
    PlaceRecord row;
    retrieve(store, handle, row);
    if (samePlace(row, place)) return;
  }
  std::string_view code(place.F1.data(), place.F1.size());
  seekEq(store, handle, code);
  PlaceRecord row;
  while (!eof(store, handle)) {
    retrieve(store, handle, row);
    if (row.F1 != place.F1) break;
    if (samePlace(row, place)) return;
    moveNext(store, handle);
  }
  seekEq(store, handle, code);
}

}  // namespace vemo
