// vemo-script scripts: the parser takes any text; it either gives commands or names the
// faulty line, its commands in line order, and parsing the same text again gives the
// same result.
#include "fuzz_common.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptCommand> commands, again;
  std::string error, errorAgain;
  const bool ok = parseScript(text, commands, error);
  const bool okAgain = parseScript(text, again, errorAgain);
  fuzz::check(ok == okAgain && error == errorAgain && commands.size() == again.size(),
              "parsing is the same every time");
  if (!ok) fuzz::check(!error.empty(), "a refused script says why");
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int last = 0;
  for (const ScriptCommand& c : commands) {
    fuzz::check(c.line >= last && c.line >= 1 && c.line <= lines, "commands in line order");
    if (c.op == ScriptOp::ExpectPixel) fuzz::check(c.colour >= 0 && c.colour <= 15, "a colour");
    last = c.line;
  }
  return 0;
}
