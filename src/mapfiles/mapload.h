// Loading a saved map: its window from the ".KTE" file and its picture from the PCX
// file of the same name.
#pragma once

#include "shell/state.h"

namespace vemo {

// mode 0 loads the standard map named in the settings without asking; mode 1 asks for
// the map file first.
void loadMap(ProgramState& st, int mode);

}  // namespace vemo
