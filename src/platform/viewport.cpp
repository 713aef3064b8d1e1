// World-coordinate drawing: the linear mapping between the world window and the viewport,
// and drawing operations clipped to the viewport.
#include "platform/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/errors.h"

namespace vemo {

namespace {

Rect viewRect(const Viewport& v) {
  return {v.left, v.top, v.right, v.bottom};
}

// Index of the last pixel (counted from 0) whose minor-axis offset is at most `k`, on a
// Bresenham line with `major` steps and `minor` minor steps; -1 when none.
long long lastIndexWithOffsetAtMost(long long k, long long major, long long minor) {
  // offset(i) = floor((2 * minor * i + major) / (2 * major)), non-decreasing in i
  if (k < 0) return -1;
  if (minor == 0) return major;
  long long lo = -1, hi = major;  // offset(lo) <= k is taken as true for lo = -1
  while (lo < hi) {
    long long mid = lo + (hi - lo + 1) / 2;
    if ((2 * minor * mid + major) / (2 * major) <= k)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// Shortens a segment to the box with Liang-Barsky; false when nothing of it lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = nx1, y1 = ny1;
  return true;
}

}  // namespace

void setViewport(Screen& s, Rect pixels, std::optional<uint8_t> clear,
                 std::optional<uint8_t> frame) {
  // A viewport beyond the screen of the current mode is an illegal function call.
  if (std::min(pixels.left, pixels.right) < 0 ||
      std::max(pixels.left, pixels.right) >= kScreenWidth ||
      std::min(pixels.top, pixels.bottom) < 0 || std::max(pixels.top, pixels.bottom) >= s.rows) {
    raiseError(kErrBadCall);
  }
  s.view.left = std::min(pixels.left, pixels.right);
  s.view.right = std::max(pixels.left, pixels.right);
  s.view.top = std::min(pixels.top, pixels.bottom);
  s.view.bottom = std::max(pixels.top, pixels.bottom);
  s.view.hasWindow = false;
  if (clear) fillBox(s, viewRect(s.view), *clear);
  if (frame)
    drawBox(s, {s.view.left - 1, s.view.top - 1, s.view.right + 1, s.view.bottom + 1}, *frame);
}

void setWorldWindow(Screen& s, float west, float north, float east, float south) {
  s.view.west = west;
  s.view.north = north;
  s.view.east = east;
  s.view.south = south;
  s.view.hasWindow = true;
}

int roundPixel(double p) {
  if (std::isnan(p)) return INT16_MIN;
  return int(std::nearbyint(std::clamp(p, double(INT16_MIN), double(INT16_MAX))));
}

ExactPixel worldToExactPixel(const Viewport& v, float x, float y) {
  if (!v.hasWindow) return {v.left + double(x), v.top + double(y)};
  // Computed in double from the single inputs; the origin is added before any rounding.
  double px = v.left + (double(x) - v.west) * (v.right - v.left) / (double(v.east) - v.west);
  double py = v.top + (double(v.north) - y) * (v.bottom - v.top) / (double(v.north) - v.south);
  return {px, py};
}

PixelPoint worldToPixel(const Viewport& v, float x, float y) {
  ExactPixel p = worldToExactPixel(v, x, y);
  return {roundPixel(p.x), roundPixel(p.y)};
}

void pixelToWorld(const Viewport& v, double px, double py, float& x, float& y) {
  if (!v.hasWindow) {
    x = float(px - v.left);
    y = float(py - v.top);
    return;
  }
  x = float(v.west + (px - v.left) * (double(v.east) - v.west) / (v.right - v.left));
  y = float(v.north - (py - v.top) * (double(v.north) - v.south) / (v.bottom - v.top));
}

bool insideViewport(const Viewport& v, int x, int y) {
  return x >= v.left && x <= v.right && y >= v.top && y <= v.bottom;
}

void worldPset(Screen& s, float x, float y, uint8_t colour) {
  PixelPoint p = worldToPixel(s.view, x, y);
  if (insideViewport(s.view, p.x, p.y)) setPixel(s, p.x, p.y, colour);
}

void drawClippedLine(Screen& s, long long x1, long long y1, long long x2, long long y2,
                     uint8_t colour, RasterOp op, Rect clip) {
  clip = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, kScreenWidth - 1),
          std::min(clip.bottom, kScreenHeight - 1)};
  ++s.changes;
  if (clip.right < clip.left || clip.bottom < clip.top) return;
  if (y1 == y2) {
    if (y1 < clip.top || y1 > clip.bottom) return;
    long long from = std::max<long long>(std::min(x1, x2), clip.left);
    long long to = std::min<long long>(std::max(x1, x2), clip.right);
    for (long long x = from; x <= to; ++x) setPixel(s, int(x), int(y1), colour, op);
    return;
  }
  // The pixels of the whole Bresenham line are known in closed form: pixel i lies i steps
  // along the major axis and offset(i) steps along the minor one. Only the run of i whose
  // pixels fall inside the clip rectangle is walked.
  const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const long long a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  const int sa = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sb = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const long long aLo = xMajor ? clip.left : clip.top, aHi = xMajor ? clip.right : clip.bottom;
  const long long bLo = xMajor ? clip.top : clip.left, bHi = xMajor ? clip.bottom : clip.right;

  long long first = 0, last = major;
  if (sa > 0)
    first = std::max(first, aLo - a1), last = std::min(last, aHi - a1);
  else
    first = std::max(first, a1 - aHi), last = std::min(last, a1 - aLo);
  long long kLo = sb > 0 ? bLo - b1 : b1 - bHi, kHi = sb > 0 ? bHi - b1 : b1 - bLo;
  first = std::max(first, lastIndexWithOffsetAtMost(kLo - 1, major, minor) + 1);
  last = std::min(last, lastIndexWithOffsetAtMost(kHi, major, minor));
  if (first > last) return;

  long long k = (2 * minor * first + major) / (2 * major);
  long long e = 2 * minor - major + 2 * minor * first - 2 * major * k;
  long long a = a1 + sa * first, b = b1 + sb * k;
  for (long long i = first; i <= last; ++i) {
    if (xMajor)
      setPixel(s, int(a), int(b), colour, op);
    else
      setPixel(s, int(b), int(a), colour, op);
    if (e >= 0) {
      b += sb;
      e += 2 * minor - 2 * major;
    } else {
      e += 2 * minor;
    }
    a += sa;
  }
}

void worldLine(Screen& s, float x1, float y1, float x2, float y2, uint8_t colour, RasterOp op) {
  ExactPixel p = worldToExactPixel(s.view, x1, y1), q = worldToExactPixel(s.view, x2, y2);
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
    return;
  // Ends further out than any zoom produces are first brought into a wide box around the
  // screen, keeping the integer arithmetic below in range; the visible pixels stay those
  // of the line through the original ends to well below a pixel.
  constexpr double kFar = 1 << 22;
  if (std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(q.x), std::fabs(q.y)}) > kFar &&
      !clipSegment(p.x, p.y, q.x, q.y, -kFar, -kFar, kFar, kFar))
    return;
  drawClippedLine(s, std::llrint(p.x), std::llrint(p.y), std::llrint(q.x), std::llrint(q.y), colour,
                  op, viewRect(s.view));
}

void worldCircle(Screen& s, float x, float y, float radius, uint8_t colour) {
  PixelPoint c = worldToPixel(s.view, x, y);
  double r = radius;
  if (s.view.hasWindow)
    r = radius * double(s.view.right - s.view.left) / (double(s.view.east) - s.view.west);
  drawCircle(s, c.x, c.y, roundPixel(std::fabs(r)), colour, viewRect(s.view));
}

void worldPaint(Screen& s, float x, float y, uint8_t fill, uint8_t border) {
  PixelPoint p = worldToPixel(s.view, x, y);
  if (!insideViewport(s.view, p.x, p.y)) return;
  floodFill(s, p.x, p.y, fill, border, viewRect(s.view));
}

}  // namespace vemo
