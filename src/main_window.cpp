// vemo [--dir DIR]: the program in an SDL2 window.
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/printer_lpt.h"
#include "platform/sdl_display.h"
#include "platform/signals.h"
#include "shell/program.h"
#include "shell/workdir.h"
#include "vemo_version.h"

namespace {

// Differs from the 1 that main returns when the working directory cannot be set up or a runtime
// error ends the run.
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: vemo [--dir DIR]\n"
    "Vemo, the map of Germany by postal code, in a window.\n"
    "  --dir DIR   work in DIR (created when missing); without it Vemo works in the\n"
    "              current directory when it holds C1.MDB, else in $XDG_DATA_HOME/vemo\n"
    "              (~/.local/share/vemo)\n"
    "  --help      this text\n"
    "  --version   the version\n";

int usageError(const std::string& message) {
  std::cerr << "vemo: " << message << "\n" << kUsage;
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vemo;
  std::string dir;
  // Arguments take effect in order: --help or --version ends the run at once, but a faulty
  // argument before it wins. A repeated --dir replaces the earlier one.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "vemo " << kVemoVersion << "\n";
      return 0;
    } else if (arg == "--dir") {
      // The next argument is taken whatever it looks like, so "--dir --help" names a directory
      // "--help".
      if (++i == argc) return usageError("--dir needs a directory");
      dir = argv[i];
    } else if (arg.starts_with("--dir=") && arg.size() > 6) {
      // "--dir=maps" yields "maps"; a bare "--dir=" fails the length test and is refused as
      // unknown.
      dir = arg.substr(6);
    } else {
      return usageError("unknown argument " + arg);
    }
  }
  ignoreWriteSignals();
  Platform platform;
  if (const std::string failed = enterProgramDirectory(platform, dir); !failed.empty()) {
    std::cerr << "vemo: " << failed << "\n";
    return 1;
  }
  // Must outlive runProgram, since platform holds only its address.
  LptPrinterPort printer;
  platform.printer = &printer;
  try {
    // Built inside the outer try, so a runtime_error from opening the display is also reported and
    // gives 1. Unwinding destroys the display before that handler writes its message.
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
