// "VEMO3.FNT": the glyphs are the file's bytes, the rest the program's own copy; text in
// every code drawn anywhere in world coordinates stays inside the viewport.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fuzz_common.h"
#include "mapmodel/mapfont.h"
#include "platform/viewport.h"

namespace {

// True when no pixel outside the viewport {2, 16, 358, 478} is set.
VEMO_FUZZ_ORACLE bool blankOutsideViewport(const vemo::Screen& screen) {
  using namespace vemo;
  static const uint8_t zeros[kScreenWidth] = {};
  for (int py = 0; py < kScreenHeight; ++py) {
    const uint8_t* row = screen.pixels.data() + static_cast<size_t>(py) * kScreenWidth;
    // The viewport's edges are inclusive: rows 16 and 478 may be drawn in, so only rows 0 to 15
    // and 479 on must be wholly blank; the rows between are checked in columns 0, 1 and from 359
    // on.
    const bool outside = py < 16 || py > 478;
    if (!(outside ? std::memcmp(row, zeros, kScreenWidth) == 0
                  : std::memcmp(row, zeros, 2) == 0 &&
                        std::memcmp(row + 359, zeros, kScreenWidth - 359) == 0))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string path = fuzz::scratchFile("VEMO3.FNT", data, size);
  MapFont font;
  loadFont(font, path);
  ::unlink(path.c_str());
  // An empty file supplies no glyph bytes, so this load yields the built-in copy alone; being
  // static, it is made once per process.
  static const MapFont builtIn = [] {
    MapFont f;
    std::string emptyPath = fuzz::scratchFile("EMPTY.FNT", nullptr, 0);
    loadFont(f, emptyPath);
    ::unlink(emptyPath.c_str());
    return f;
  }();
  for (size_t i = 1; i < kMapFontSize; ++i)
    fuzz::check(font.glyphs[i] == (i < size ? data[i] : builtIn.glyphs[i]),
                "a glyph byte is the file's, or the built-in copy's beyond its end");

  static Screen screen;
  // The screen is static and keeps the last input's pixels, so it must be cleared before each
  // drawing.
  fuzz::fillScreen(screen, 0);
  setViewport(screen, {2, 16, 358, 478});
  setWorldWindow(screen, 5.7f, 55.3f, 15.5f, 47.0f);
  std::string text;
  for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
  float x = 0, y = 0;
  // The bytes already used as glyphs also give the position, so it can be any float, NaN and
  // infinities included; under 8 bytes it stays 0, 0, outside the world window.
  if (size >= 8) {
    std::memcpy(&x, data, 4);
    std::memcpy(&y, data + 4, 4);
  }
  drawText(screen, font, text, y, x);
  fuzz::check(blankOutsideViewport(screen), "map text never draws outside the viewport");
  return 0;
}
