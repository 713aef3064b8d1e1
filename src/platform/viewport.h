// World-coordinate drawing through the screen's viewport and world window: setting them,
// the world-to-pixel mapping and its inverse, and points, lines, circles and the bounded
// fill in world coordinates, all clipped to the viewport.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/draw.h"
#include "platform/screen.h"

namespace vemo {

struct PixelPoint {
  int x, y;
};

// A pixel position before rounding, absolute on the screen.
struct ExactPixel {
  double x, y;
};

// Sets the viewport and drops the world window (world coordinates become pixels relative to
// the viewport's top-left corner). With `clear` the viewport is filled with that colour; with
// `frame` a one-pixel frame in that colour is drawn just outside it.
void setViewport(Screen& s, Rect pixels, std::optional<uint8_t> clear = std::nullopt,
                 std::optional<uint8_t> frame = std::nullopt);
// The world window shown in the viewport: west/east at its left/right edges, north at the
// top, south at the bottom.
void setWorldWindow(Screen& s, float west, float north, float east, float south);

// An exact pixel position rounded as the world drawing rounds it: to the nearest
// integer, halves to even, saturated to the range of a 16-bit value far outside the
// screen so that nothing wraps around.
int roundPixel(double p);
// The absolute screen pixel of a world point before rounding.
ExactPixel worldToExactPixel(const Viewport& v, float x, float y);
// The same, rounded to the nearest pixel with halves to even; saturates far outside.
PixelPoint worldToPixel(const Viewport& v, float x, float y);
// The world point of an absolute screen pixel position, not rounded.
void pixelToWorld(const Viewport& v, double px, double py, float& x, float& y);

bool insideViewport(const Viewport& v, int x, int y);

void worldPset(Screen& s, float x, float y, uint8_t colour);
// A line between two world points; the part inside the viewport is drawn along the pixels
// of the whole line, however far outside its ends lie.
void worldLine(Screen& s, float x1, float y1, float x2, float y2, uint8_t colour,
               RasterOp op = RasterOp::Replace);
// A circle outline; the radius is in world x units.
void worldCircle(Screen& s, float x, float y, float radius, uint8_t colour);
// The flood fill from a world point, bounded by `border` and the viewport; a seed outside
// the viewport fills nothing.
void worldPaint(Screen& s, float x, float y, uint8_t fill, uint8_t border);

// A line between two absolute pixels, clipped to `clip` without changing its pixel path.
void drawClippedLine(Screen& s, long long x1, long long y1, long long x2, long long y2,
                     uint8_t colour, RasterOp op, Rect clip);

}  // namespace vemo
