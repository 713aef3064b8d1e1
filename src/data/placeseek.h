// Returning the place table to a remembered place after an operation moved it.
#pragma once

#include "data/records.h"
#include "data/tablestore.h"

namespace vemo {

// Seeks `place` by its postal code in the current order and, where several rows share
// the code, moves on to the row holding this very place, so that browsing continues from
// it. When no row equals it, the table stays on the first row of the code (or at its end
// when the code is gone).
void seekPlace(TableStore& store, int handle, const PlaceRecord& place);

}  // namespace vemo
