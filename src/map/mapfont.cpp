// The small map font: loading the font file and drawing glyphs through world coordinates.
#include "map/mapfont.h"

#include <cerrno>
#include <cstdio>

#include "map/mapfonttext.h"
#include "platform/errors.h"
#include "platform/viewport.h"

namespace vemo {

namespace {

// The bytes from `from` on that the file did not hold come from the program's own copy,
// so that place names always show.
void completeFromBuiltin(MapFont& font, size_t from) {
  static_assert(kMapFontSize == kMapFontBytes);
  const MapFontBytes& builtin = builtinMapFont();
  for (size_t i = from; i < kMapFontSize; ++i) font.glyphs[i] = builtin[i];
}

}  // namespace

void loadFont(MapFont& font, const std::string& path) {
  font.glyphs.fill(0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f && errno == ENOENT) {
    // Opening for binary access creates a missing file; its glyphs are all the copy's.
    f = std::fopen(path.c_str(), "wb");
    if (!f) {
      const int err = errno;
      const int why = fileAccessErrorNumber(path);  // tells a missing directory apart
      raiseError(why != 0 && why != kErrFileNotFound ? why : fileErrorNumber(err));
    }
    if (std::fclose(f) != 0) raiseError(kErrDeviceIo);
    completeFromBuiltin(font, 0);
    return;
  }
  if (!f) raiseError(fileErrorNumber(errno));
  const size_t read = std::fread(font.glyphs.data(), 1, font.glyphs.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) raiseError(kErrDeviceIo);
  completeFromBuiltin(font, read);
}

namespace {

// Viewport-relative pixel position of a world point, not rounded.
ExactPixel relativePixel(const Viewport& v, float x, float y) {
  ExactPixel p = worldToExactPixel(v, x, y);
  return {p.x - v.left, p.y - v.top};
}

}  // namespace

void drawChar(Screen& s, const MapFont& font, uint8_t code, float y, float x) {
  if (code < 32) return;
  const Viewport& v = s.view;
  const ExactPixel p = relativePixel(v, x, y);
  for (int j = 1; j <= 4; ++j) {
    const uint8_t b = font.glyphs[size_t(4 * (code - 32) + j)];
    for (int r = 0; r < 8; ++r) {
      if (!(b & (0x80 >> r))) continue;
      float wx, wy;
      pixelToWorld(v, v.left + p.x + j, v.top + p.y + r, wx, wy);
      worldPset(s, wx, wy, font.textColour);
    }
  }
}

void drawText(Screen& s, const MapFont& font, std::string_view text, float y, float& x) {
  for (char c : text) {
    drawChar(s, font, uint8_t(c), y, x);
    const ExactPixel p = relativePixel(s.view, x, y);
    float wy;
    pixelToWorld(s.view, s.view.left + p.x + kMapFontCellWidth, s.view.top + p.y, x, wy);
  }
}

}  // namespace vemo
