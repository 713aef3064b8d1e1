// Returning the place table to a remembered place after an operation moved it.
#pragma once

#include "data/records.h"
#include "data/tablestore.h"

namespace vemo {

// Makes the row `place` was read from current again (by its rowId, when that row still
// holds the place), so that browsing continues from it whatever the row's columns hold.
// Else seeks the place by its postal code and, where several rows share the code, moves
// on to the row holding this very place. When no row equals it, the table stays on the
// first row of the code (or at its end when the code is gone).
void seekPlace(TableStore& store, int handle, const PlaceRecord& place);

}  // namespace vemo
