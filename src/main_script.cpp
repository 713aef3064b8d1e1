// vemo-script [--no-mouse] [--display NAME] SCRIPT: the program headless, driven by a
// script. Exit status: the program's own, 2 for a faulty command line or script (nothing
// runs then), 3 when the script is used up while the program waits, 4 when an expect line
// is not met.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/headless_display.h"
#include "platform/platform.h"
#include "platform/printer_lpt.h"
#include "platform/signals.h"
#include "shell/program.h"

namespace {

int usage() {
  std::cerr << "usage: vemo-script [--no-mouse] [--display NAME] SCRIPT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vemo;
  ignoreWriteSignals();
  HeadlessOptions options;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--no-mouse") {
      options.mouse = false;
    } else if (arg == "--display") {
      if (++i == argc || !videoAdapterOfName(argv[i], options.adapter)) return usage();
    } else if (scriptPath.empty() && !arg.starts_with("--")) {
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
