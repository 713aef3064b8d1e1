// Pixel drawing on the in-memory screen: pixels with raster operations, Bresenham lines,
// boxes, circles, the span flood fill, saved areas and the four-plane view of a row.
#include "platform/draw.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace vemo {

namespace {

// Draws into the screen's pixel array, which holds one byte per pixel with a colour of 0-15. Most
// shapes go through plot, which drops pixels off the screen and lets combine apply the raster
// operation; the faster paths write directly once their range is known to lie on the screen. Each
// public operation that draws raises the change counter once, even if nothing visible was touched.
// Saved areas and plane rows give the same pixels in other layouts, and their read and write
// halves must agree on the order.
bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Xor undoes itself when repeated: 5 with 15 gives 10, and 10 with 15 gives 5 again. And needs no
// mask while the stored pixel is within 0-15, as the other operations leave it.
uint8_t combine(uint8_t old, uint8_t colour, RasterOp op) {
  switch (op) {
    case RasterOp::And:
      return old & colour;
    case RasterOp::Or:
      return (old | colour) & 0x0F;
    case RasterOp::Xor:
      return (old ^ colour) & 0x0F;
    case RasterOp::Replace:
      break;
  }
  return colour & 0x0F;
}

// Writes one pixel without counting a change; the caller counts once per operation.
void plot(Screen& s, int x, int y, uint8_t colour, RasterOp op) {
  if (!onScreen(x, y)) return;
  uint8_t& p = s.pixels[pixelIndex(x, y)];
  p = combine(p, colour, op);
}

// The rectangle limited to the screen; empty when right < left or bottom < top.
Rect clipToScreen(Rect r) {
  // An area wholly off the screen comes out with right < left or bottom < top. Callers must rule
  // that out before they use the width as a byte count.
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kScreenWidth - 1),
          std::min(r.bottom, kScreenHeight - 1)};
}

}  // namespace

uint8_t getPixel(const Screen& s, int x, int y) {
  // Off the screen the answer is 0, which lets saveArea read areas that overlap the edge.
  return onScreen(x, y) ? s.pixels[pixelIndex(x, y)] : 0;
}

void setPixel(Screen& s, int x, int y, uint8_t colour, RasterOp op) {
  plot(s, x, y, colour, op);
  ++s.changes;
}

namespace {

// The Bresenham walk for a line whose ends both lie on the screen, so no pixel needs a
// bounds test; the raster operation is fixed at compile time.
template <RasterOp op>
void walkLine(uint8_t* at, int major, int minor, int majorStep, int minorStep, uint8_t colour) {
  // The sign of e decides when to step along the minor axis. For major 5 and minor 2, e starts at
  // -1, straight is 4 and diagonal is -6, so the six pixels lie at minor offsets 0, 0, 1, 1, 2, 2.
  int e = 2 * minor - major;
  const int straight = 2 * minor, diagonal = 2 * minor - 2 * major;
  for (int i = 0; i <= major; ++i) {
    *at = combine(*at, colour, op);
    if (e >= 0) {
      at += minorStep;
      e += diagonal;
    } else {
      e += straight;
    }
    at += majorStep;
  }
}

}  // namespace

void drawLine(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour, RasterOp op) {
  ++s.changes;
  if (y1 == y2) {
    // Horizontal lines always run from the left end, so both directions set the same pixels.
    for (int x = std::min(x1, x2), end = std::max(x1, x2); x <= end; ++x)
      plot(s, x, y1, colour, op);
    return;
  }
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  bool xMajor = dx >= dy;
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // The screen is a rectangle, so with both ends on it every pixel between them is too, and the
  // walk may go by pointer. One end outside is enough to need the slower loop below.
  if (onScreen(x1, y1) && onScreen(x2, y2)) {
    uint8_t* at = &s.pixels[pixelIndex(x1, y1)];
    const int xs = sx, ys = sy * kScreenWidth;
    const int majorStep = xMajor ? xs : ys, minorStep = xMajor ? ys : xs;
    switch (op) {
      case RasterOp::Replace:
        return walkLine<RasterOp::Replace>(at, major, minor, majorStep, minorStep, colour);
      case RasterOp::And:
        return walkLine<RasterOp::And>(at, major, minor, majorStep, minorStep, colour);
      case RasterOp::Or:
        return walkLine<RasterOp::Or>(at, major, minor, majorStep, minorStep, colour);
      case RasterOp::Xor:
        return walkLine<RasterOp::Xor>(at, major, minor, majorStep, minorStep, colour);
    }
  }
  // Same recurrence as walkLine, and it must stay so. The walk covers the whole length and plot
  // drops what is outside; cutting the ends off first could shift the steps of the visible part.
  int e = 2 * minor - major;
  int straight = 2 * minor, diagonal = 2 * minor - 2 * major;
  int x = x1, y = y1;
  for (int i = 0; i <= major; ++i) {
    plot(s, x, y, colour, op);
    if (e >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      e += diagonal;
    } else {
      e += straight;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
}

// The corners may come in either order. Corner pixels are plotted twice, which is harmless with
// Replace but would cancel out with Xor.
void drawBox(Screen& s, Rect r, uint8_t colour) {
  int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  for (int x = left; x <= right; ++x) {
    plot(s, x, top, colour, RasterOp::Replace);
    plot(s, x, bottom, colour, RasterOp::Replace);
  }
  for (int y = top; y <= bottom; ++y) {
    plot(s, left, y, colour, RasterOp::Replace);
    plot(s, right, y, colour, RasterOp::Replace);
  }
  ++s.changes;
}

void fillBox(Screen& s, Rect r, uint8_t colour) {
  // Sorted before clipping, because clipToScreen would leave a swapped pair looking like an empty
  // area.
  Rect c = clipToScreen({std::min(r.left, r.right), std::min(r.top, r.bottom),
                         std::max(r.left, r.right), std::max(r.top, r.bottom)});
  ++s.changes;
  // Without this return a negative width would turn into a huge size_t in memset.
  if (c.right < c.left || c.bottom < c.top) return;
  for (int y = c.top; y <= c.bottom; ++y)
    std::memset(&s.pixels[pixelIndex(c.left, y)], colour & 0x0F, size_t(c.right - c.left + 1));
}

void clearScreen(Screen& s, uint8_t colour) {
  std::fill(s.pixels.begin(), s.pixels.end(), uint8_t(colour & 0x0F));
  ++s.changes;
}

void drawCircle(Screen& s, int cx, int cy, int radius, uint8_t colour, Rect clip) {
  ++s.changes;
  radius = std::abs(radius);
  auto put = [&](int x, int y) {
    if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
      plot(s, x, y, colour, RasterOp::Replace);
  };
  // Midpoint circle: one octant computed, the other seven mirrored.
  int x = radius, y = 0, d = 1 - radius;
  // Runs until the octant meets the diagonal. Radius 3 starts with d = -2 and yields (3,0), (3,1)
  // and (2,2), which are mirrored around the centre; radius 0 sets the centre pixel alone.
  // Mirrored points that coincide are simply written twice.
  while (y <= x) {
    put(cx + x, cy + y), put(cx - x, cy + y), put(cx + x, cy - y), put(cx - x, cy - y);
    put(cx + y, cy + x), put(cx - y, cy + x), put(cx + y, cy - x), put(cx - y, cy - x);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
}

void floodFill(Screen& s, int x, int y, uint8_t fill, uint8_t border, Rect clip) {
  ++s.changes;
  // Masked first, so that the value written is also the one open compares with.
  fill &= 0x0F;
  Rect c = clipToScreen(clip);
  // Also covers an empty clip area, since no x or y can lie within reversed limits.
  if (x < c.left || x > c.right || y < c.top || y > c.bottom) return;
  uint8_t* px = s.pixels.data();
  auto open = [&](int xx, int yy) {
    uint8_t v = px[yy * kScreenWidth + xx];
    // Pixels already in the fill colour count as closed. That is what ends the fill, and it also
    // means existing areas of that colour stop it like a border.
    return v != border && v != fill;
  };
  if (!open(x, y)) return;
  // Span fill with an explicit stack: each popped seed fills its whole run on the row,
  // then pushes one seed for every open run touching it in the rows above and below.
  std::vector<std::pair<int, int>> stack;
  stack.reserve(1024);
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A run filled since this seed was pushed may have covered it, so it is tested again.
    if (!open(sx, sy)) continue;
    int lx = sx, rx = sx;
    while (lx > c.left && open(lx - 1, sy)) --lx;
    while (rx < c.right && open(rx + 1, sy)) ++rx;
    std::memset(px + pixelIndex(lx, sy), fill, size_t(rx - lx + 1));
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < c.top || ny > c.bottom) continue;
      bool inRun = false;
      for (int xx = lx; xx <= rx; ++xx) {
        bool o = open(xx, ny);
        // Only the first pixel of a run is pushed: with 3, 4 and 7 open in the neighbouring row,
        // the seeds are 3 and 7. A run reaching beyond lx or rx is widened once its seed is
        // popped.
        if (o && !inRun) stack.emplace_back(xx, ny);
        inRun = o;
      }
    }
  }
}

// Each byte is one row of eight pixels, with the highest bit at the left. A negative bg leaves the
// pixels of clear bits as they are.
void drawGlyph(Screen& s, int x, int y, const uint8_t* rows, int height, uint8_t fg, int bg) {
  ++s.changes;
  for (int r = 0; r < height; ++r) {
    for (int b = 0; b < 8; ++b) {
      if (rows[r] & (0x80 >> b))
        plot(s, x + b, y + r, fg, RasterOp::Replace);
      else if (bg >= 0)
        plot(s, x + b, y + r, uint8_t(bg), RasterOp::Replace);
    }
  }
}

// The area isn't clipped: pixels off the screen are stored as 0, so that the buffer keeps one byte
// for each position restoreArea counts through.
std::vector<uint8_t> saveArea(const Screen& s, Rect r) {
  std::vector<uint8_t> out;
  if (r.right < r.left || r.bottom < r.top) return out;
  out.reserve(size_t(r.right - r.left + 1) * size_t(r.bottom - r.top + 1));
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) out.push_back(getPixel(s, x, y));
  return out;
}

void restoreArea(Screen& s, Rect r, const std::vector<uint8_t>& saved) {
  ++s.changes;
  if (r.right < r.left || r.bottom < r.top) return;
  size_t i = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x, ++i) {
      // A buffer shorter than the area ends the restore early, leaving the remaining pixels
      // unchanged.
      if (i >= saved.size()) return;
      if (onScreen(x, y)) s.pixels[pixelIndex(x, y)] = saved[i];
    }
}

void readPlaneRow(const Screen& s, int y, int plane, uint8_t* out80) {
  std::memset(out80, 0, kPlaneBytes);
  if (y < 0 || y >= kScreenHeight) return;
  const uint8_t* row = &s.pixels[pixelIndex(0, y)];
  if constexpr (std::endian::native == std::endian::little) {
    // The plane's bit of eight pixels at once: pixel k's bit, at bit 8k of the word, is
    // carried by the multiplication to bit 63 - k, where no two products meet, so the
    // top byte holds the eight bits with the leftmost pixel highest.
    for (int i = 0; i < kPlaneBytes; ++i) {
      uint64_t pixels;
      std::memcpy(&pixels, row + 8 * i, sizeof pixels);
      out80[i] = uint8_t(((pixels >> plane) & 0x0101010101010101ull) * 0x8040201008040201ull >> 56);
    }
    return;
  }
  for (int i = 0; i < kPlaneBytes; ++i) {
    uint8_t b = 0;
    for (int k = 0; k < 8; ++k) b = uint8_t((b << 1) | ((row[i * 8 + k] >> plane) & 1));
    out80[i] = b;
  }
}

void writePlaneRow(Screen& s, int y, int plane, const uint8_t* in80) {
  ++s.changes;
  if (y < 0 || y >= kScreenHeight) return;
  uint8_t* row = &s.pixels[pixelIndex(0, y)];
  const uint8_t bit = uint8_t(1 << plane);
  for (int i = 0; i < kPlaneBytes; ++i)
    for (int k = 0; k < 8; ++k) {
      uint8_t& p = row[i * 8 + k];
      // Only this plane's bit changes, so a full colour takes one call per plane: setting planes 0
      // and 2 and clearing 1 and 3 gives 1 + 4 = 5.
      p = (in80[i] & (0x80 >> k)) ? (p | bit) : (p & ~bit);
    }
}

}  // namespace vemo
