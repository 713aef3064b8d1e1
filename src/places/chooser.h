// "Ort aussuchen": an initial letter chosen with a number field of 26 positions, the names
// of every positioned place under that letter in a pick list, and the chosen place shown
// and pointed at on the map as the place search shows it.
#pragma once

#include <string>

#include "state/state.h"

namespace vemo {

// Empties st.textLines and fills entries 0, 1, ... with a blank and the name (F2) of each
// place with a position whose name sorts under `letter` (A-Z; the folded initial, so
// that "Ölsnitz" is under O), in "ORT" order. The list grows past its usual length when a
// letter has more places. Returns the number of names.
int fillNameList(ProgramState& st, char letter);

// Runs the chooser. `chosen` becomes true and `name` the chosen name (without blanks at
// either end) when a place was chosen and shown; false after cancel.
void choosePlace(ProgramState& st, bool& chosen, std::string& name);

}  // namespace vemo
