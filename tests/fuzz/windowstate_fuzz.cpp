// Fuzzes the window's state file: any bytes give either the default window or a state
// within the limits a window can have, which the writer writes back as a text that
// parses to the same state, also through the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "platform/windowstate.h"

using namespace vemo;

namespace {

bool sameState(const WindowState& a, const WindowState& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.fullScreen == b.fullScreen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  WindowState state;
  const bool parsed = parseWindowState(text, state);
  const std::string path = fuzz::scratchFile("window", data, size);
  WindowState fromFile;
  fuzz::check(readWindowState(path, fromFile) == parsed, "the file reads as the text parses");
  if (!parsed) {
    fuzz::check(sameState(state, WindowState{}), "a refused text leaves the state alone");
    std::remove(path.c_str());
    return 0;
  }
  fuzz::check(sameState(fromFile, state), "the file gives the text's state");
  fuzz::check(state.width >= 640 && state.width <= kWindowStateMaxSize, "width in range");
  fuzz::check(state.height >= 480 && state.height <= kWindowStateMaxSize, "height in range");
  WindowState again;
  fuzz::check(parseWindowState(windowStateText(state), again) && sameState(again, state),
              "the written text parses to the same state");
  std::remove(path.c_str());
  return 0;
}
