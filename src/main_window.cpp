// vemo: the program in an SDL2 window.
#include <iostream>
#include <stdexcept>

#include "platform/platform.h"
#include "platform/printer_lpt.h"
#include "platform/sdl_display.h"
#include "platform/signals.h"
#include "shell/program.h"

int main() {
  using namespace vemo;
  ignoreWriteSignals();
  Platform platform;
  LptPrinterPort printer;
  platform.printer = &printer;
  try {
    SdlDisplay display("Vemo", windowStateFile());
    platform.display = &display;
    try {
      // In a window the critical-error report stays until the user has read it.
      return runProgram(platform, {.holdReport = true});
    } catch (const CloseRequested&) {
      return 0;  // the program's own top level normally ends the run for a closed window
    }
  } catch (const std::runtime_error& e) {
    std::cerr << "vemo: " << e.what() << "\n";
    return 1;
  }
}
