// The small map font: loading the font file, and drawing glyphs onto the pixels that
// setting each through its world point gives, clipped to the viewport.
#include "mapmodel/mapfont.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "mapmodel/mapfonttext.h"
#include "platform/datafile.h"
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
  std::FILE* f = nullptr;
  const int error = openDataStream(path, f);
  if (error == kErrNotRegularFile) {
    // A pipe or a device is not read: the glyphs are all the copy's.
    completeFromBuiltin(font, 0);
    return;
  }
  if (error == kErrFileNotFound) {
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
  if (error) raiseError(error);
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

// A glyph pixel belongs on the screen pixel of the world point of its exact position, as
// if set through world coordinates. The world x of a position depends on its pixel x
// only and the world y on its pixel y only, so each axis maps on its own: column j of a
// cell whose exact position is e lies at round(e + j). Only where e lies so near a half
// pixel that the single-precision world point could round the other way does each
// column (row) go through its world point.
int throughWorldColumn(const Viewport& v, double px) {
  float wx, wy;
  pixelToWorld(v, px, v.top, wx, wy);
  return worldToPixel(v, wx, v.north).x;
}
int throughWorldRow(const Viewport& v, double py) {
  float wx, wy;
  pixelToWorld(v, v.left, py, wx, wy);
  return worldToPixel(v, v.west, wy).y;
}

// How far a pixel position may move on its way through a single-precision world
// coordinate near `world` (pixels per world unit `scale`), with room to spare.
double roundTripSlack(float world, float edge1, float edge2, double scale) {
  const float m = 2 * std::max({std::fabs(world), std::fabs(edge1), std::fabs(edge2), 1.0f});
  const double ulp = double(std::nextafter(m, INFINITY)) - double(m);
  return ulp * std::fabs(scale) + 1e-7;
}

bool nearHalf(double e, double slack) {
  return std::fabs(e - std::floor(e) - 0.5) <= slack;
}

double scaleX(const Viewport& v) {
  return v.hasWindow ? (v.right - v.left) / (double(v.east) - v.west) : 1.0;
}
double scaleY(const Viewport& v) {
  return v.hasWindow ? (v.bottom - v.top) / (double(v.north) - v.south) : 1.0;
}

// The screen rows of a cell's eight glyph rows for its exact row ey (absolute) and world
// y; kOutside where the viewport clips them.
constexpr int kOutside = -1;
using GlyphRows = std::array<int, 8>;

GlyphRows glyphRows(const Viewport& v, double ey, float y) {
  const bool exact = nearHalf(ey, roundTripSlack(y, v.north, v.south, scaleY(v)));
  const double top = (ey - v.top) + v.top;  // as the world-point way computes it
  GlyphRows rows;
  for (int r = 0; r < 8; ++r) {
    const int py = exact ? throughWorldRow(v, top + r) : roundPixel(top + r);
    rows[size_t(r)] = py >= v.top && py <= v.bottom ? py : kOutside;
  }
  return rows;
}

// Copies the glyph's set pixels into the columns right of the cell's exact column ex.
void copyGlyph(Screen& s, const MapFont& font, uint8_t code, double ex, float x,
               const GlyphRows& rows) {
  const Viewport& v = s.view;
  const bool exact = nearHalf(ex, roundTripSlack(x, v.west, v.east, scaleX(v)));
  const double left = (ex - v.left) + v.left;
  const uint8_t* columns = &font.glyphs[size_t(4 * (code - 32) + 1)];
  for (int j = 1; j <= 4; ++j) {
    const uint8_t b = columns[j - 1];
    if (b == 0) continue;
    const int px = exact ? throughWorldColumn(v, left + j) : roundPixel(left + j);
    if (px < v.left || px > v.right) continue;
    for (int r = 0; r < 8; ++r) {
      if ((b & (0x80 >> r)) && rows[size_t(r)] != kOutside)
        setPixel(s, px, rows[size_t(r)], font.textColour);
    }
  }
}

}  // namespace

void drawChar(Screen& s, const MapFont& font, uint8_t code, float y, float x) {
  if (code < 32) return;
  const ExactPixel e = worldToExactPixel(s.view, x, y);
  copyGlyph(s, font, code, e.x, x, glyphRows(s.view, e.y, y));
}

void drawText(Screen& s, const MapFont& font, std::string_view text, float y, float& x) {
  const Viewport& v = s.view;
  // Every cell of the text starts on the same exact pixel row.
  const GlyphRows rows = glyphRows(v, worldToExactPixel(v, x, y).y, y);
  for (char c : text) {
    const ExactPixel p = relativePixel(v, x, y);
    const auto code = static_cast<uint8_t>(c);
    if (code >= 32) copyGlyph(s, font, code, p.x + v.left, x, rows);
    float wy;
    pixelToWorld(v, v.left + p.x + kMapFontCellWidth, v.top + p.y, x, wy);
  }
}

}  // namespace vemo
