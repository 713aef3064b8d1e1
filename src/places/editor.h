// "Orte eingeben": the place-table editor. A place is looked up by postal code or name and
// changed, or a new place entered, or the place being edited deleted (Shift+F10); its
// position is typed or taken from the map with the mouse ("fixieren"). Every change is one
// row operation on the place table, on disk before the editor goes on.
#pragma once

#include <array>
#include <string>

#include "data/records.h"
#include "state/state.h"

namespace vemo {

// The data screen's texts 1-6 for a stored row: PLZ (6), name (20), longitude and
// latitude cut to 6 characters (13.4053 as " 13.40"), the highlight flag and the marker
// size as decimal texts.
void fillEditTexts(std::array<std::string, 11>& texts, const PlaceRecord& row);
// The same for a new place: blanks of the texts' widths.
void fillNewEditTexts(std::array<std::string, 11>& texts);

// Runs the editor until its first dialog is left with "   abbruch  " (or the input field
// itself reports an activation with a text, which ends it at once).
void editPlaces(ProgramState& st);

}  // namespace vemo
