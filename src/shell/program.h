// The program itself, the same for the window and the headless runner: runs on a
// platform whose backend is set up and returns the process exit status.
#pragma once

#include "platform/platform.h"

namespace vemo {

struct ProgramOptions {
  // The critical-error report waits for a key before the program ends (in a window).
  bool holdReport = false;
};

int runProgram(Platform& platform, ProgramOptions options = {});

}  // namespace vemo
