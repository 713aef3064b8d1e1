// vemo-script [--no-mouse] [--display NAME] [--dir DIR] SCRIPT: the program headless,
// driven by a script, in the working directory vemo would choose (or DIR). Exit status:
// the program's own, 1 when the working directory cannot be set up, 2 for a faulty
// command line or script (nothing runs then), 3 when the script is used up while the
// program waits, 4 when an expect line is not met.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/headless_display.h"
#include "platform/platform.h"
#include "platform/printer_lpt.h"
#include "platform/signals.h"
#include "shell/program.h"
#include "shell/workdir.h"
#include "vemo_version.h"

namespace {

constexpr const char* kUsage =
    "usage: vemo-script [--no-mouse] [--display NAME] [--dir DIR] SCRIPT\n"
    "Runs Vemo without a window, its keys and mouse from SCRIPT (a path from the\n"
    "directory it is started in), in the working directory vemo would choose.\n"
    "  --no-mouse      as without a mouse driver\n"
    "  --display NAME  the display adapter the program detects\n"
    "  --dir DIR       work in DIR (created when missing)\n"
    "  --help          this text\n"
    "  --version       the version\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vemo;
  ignoreWriteSignals();
  HeadlessOptions options;
  std::string scriptPath, dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "vemo-script " << kVemoVersion << "\n";
      return 0;
    } else if (arg == "--dir") {
      if (++i == argc) return usage();
      dir = argv[i];
    } else if (arg == "--no-mouse") {
      options.mouse = false;
    } else if (arg == "--display") {
      if (++i == argc || !videoAdapterOfName(argv[i], options.adapter)) return usage();
    } else if (scriptPath.empty() && !arg.starts_with("-")) {
      scriptPath = arg;
    } else {
      return usage();
    }
  }
  if (scriptPath.empty()) return usage();

  std::ifstream file(scriptPath, std::ios::binary);
  if (!file) {
    std::cerr << "cannot read " << scriptPath << "\n";
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!parseScript(text.str(), commands, error)) {
    std::cerr << scriptPath << ": " << error << "\n";
    return 2;
  }

  Platform platform;
  if (const std::string failed = enterProgramDirectory(platform, dir); !failed.empty()) {
    std::cerr << "vemo-script: " << failed << "\n";
    return 1;
  }
  LptPrinterPort printer;
  platform.printer = &printer;
  HeadlessDisplay display(std::move(commands), options);
  display.attach(platform.screen, platform.text);
  platform.display = &display;
  try {
    int status = runProgram(platform);
    display.finish();
    return status;
  } catch (const ScriptEnded&) {
    return 3;
  } catch (const ScriptExpectFailed& e) {
    std::cerr << scriptPath << ": line " << e.line << ": " << e.message << "\n"
              << "the text screen then:\n"
              << textDump(platform.text);
    return 4;
  }
}
