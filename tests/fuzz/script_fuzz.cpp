// vemo-script scripts: the parser takes any text; it either gives commands or names the
// faulty line and leaves the commands as they were; its commands come in line order
// with keys, pointer positions, buttons and colours in their ranges; and parsing the
// same text again gives the same result.
#include "fuzz_common.h"
#include "platform/screen.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptCommand> commands, again(1);
  again[0].line = -7;
  std::string error, errorAgain;
  const bool ok = parseScript(text, commands, error);
  const bool okAgain = parseScript(text, again, errorAgain);
  fuzz::check(ok == okAgain && error == errorAgain, "parsing is the same every time");
  if (!ok) {
    fuzz::check(error.rfind("line ", 0) == 0, "a refused script names the line");
    fuzz::check(again.size() == 1 && again[0].line == -7, "a refused script changes nothing");
  } else {
    fuzz::check(commands.size() == again.size(), "parsing is the same every time");
  }
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int last = 0;
  for (const ScriptCommand& c : commands) {
    fuzz::check(c.line >= last && c.line >= 1 && c.line <= lines, "commands in line order");
    if (c.op == ScriptOp::ExpectPixel)
      fuzz::check(c.colour >= 0 && c.colour <= 15 && c.x >= 0 && c.x < kScreenWidth && c.y >= 0 &&
                      c.y < kScreenHeight,
                  "an expected pixel on the screen, of a colour");
    if (c.op == ScriptOp::Mouse)
      fuzz::check(c.mouse.x >= 0 && c.mouse.x < kScreenWidth && c.mouse.y >= 0 &&
                      c.mouse.y < kScreenHeight && c.mouse.buttons >= 0 && c.mouse.buttons <= 3,
                  "a pointer on the screen with its buttons");
    if (c.op == ScriptOp::Keys) {
      fuzz::check(!c.keys.empty(), "a key command has keys");
      for (int k : c.keys) fuzz::check(k > 0, "a key code");
    }
    last = c.line;
  }
  return 0;
}
