// The program itself, the same for the window and the headless runner: runs on a
// platform whose backend is set up and returns the process exit status.
#pragma once

#include "platform/platform.h"

namespace vemo {

int runProgram(Platform& platform);

}  // namespace vemo
