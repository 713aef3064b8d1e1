// Start-up and shutdown of the program around the map screen loop.
#pragma once

#include "state/state.h"

namespace vemo {

// -1 when a mouse driver answers, else 0.
int resetMouse(Platform& platform);
// Applies the graphics mode of the display class; resets the mouse again after a change.
void selectGraphicsMode(ProgramState& st);

}  // namespace vemo
