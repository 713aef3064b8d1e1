// Places on the map and beside it: "Orte einzeichnen" (filled discs and names for every
// place of the current window), the current-place panel, the list of places nearby, and
// the place pointer, a removable leader line from a place to the place panel.
#pragma once

#include "state/state.h"

namespace vemo {

// "Orte einzeichnen": asks with the "Orte anzeigen" dialog (starting at the values last
// confirmed, which OK and help store in st.placeDrawOptions), then draws. Cancel draws
// nothing. The place table's index is restored; its position is left on the last row
// read (callers re-seek the current place).
void drawPlaces(ProgramState& st);
// The drawing part of it: every fixed place inside the current window, walked in
// latitude order, with a progress display of the names in the place panel.
void drawPlacesWith(ProgramState& st, const PlaceDrawOptions& options);

// Postal code, name and status ("nicht fixiert", a direction, or blanks) of placeRecord.
void showCurrentPlace(ProgramState& st);
// Lists in nearbyWindow every place within 0.3 degrees of placeRecord (when the list is
// switched on in the settings) and re-seeks the current place by its postal code.
void listNeighbours(ProgramState& st);
// The leader line from screen pixel (x, y) to the place panel, in XOR: drawing it a
// second time with the same pixel removes it.
void drawPlacePointer(ProgramState& st, int x, int y);

}  // namespace vemo
