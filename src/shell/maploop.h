// The map screen loop: the state the program spends its life in.
#pragma once

#include "state/state.h"

namespace vemo {

// Browses the place table with the button bar, points at the current place and opens
// the main menu; returns when the user chose "Ende".
void mapScreenLoop(ProgramState& st);

}  // namespace vemo
