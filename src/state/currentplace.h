// Returning to the current place after a command has moved the place table: the one way
// the commands that walk or search the table give the place back.
#pragma once

#include "data/records.h"
#include "state/state.h"

namespace vemo {

// Makes `place` the current place again, in `placeRecord` and in the place table, which
// is left in "PLZ" order on the row the place was read from, so that browsing goes on
// from it.
void restoreCurrentPlace(ProgramState& st, const PlaceRecord& place);

// Reads the place table's current row into `placeRecord`. A table without rows (every
// place deleted, or a table from elsewhere) has no current place: `placeRecord` becomes a
// blank place without position, so that the map screen still comes and places can be
// entered again. A table left off its rows (a search that found nothing) gives its first
// place. Returns whether there was a row.
bool readCurrentPlace(ProgramState& st);

// Whether `place` is the blank place of a table without rows: no code and no name.
bool isNoPlace(const PlaceRecord& place);

}  // namespace vemo
