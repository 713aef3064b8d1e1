// The critical-error path: every error after start-up's error trap ends here.
#pragma once

#include "state/state.h"

namespace vemo {

// Writes the settings, shows the German report on the screen and on standard error,
// and returns the exit status the program ends with.
int criticalError(ProgramState& st, int code);

}  // namespace vemo
