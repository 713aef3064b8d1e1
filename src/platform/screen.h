// The 640 x 480, 16-colour graphics screen, kept in memory. Every backend presents
// this one picture; all drawing, the PCX routines and the printer output work on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemo {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kPlaneBytes = 80;  // bytes of one pixel row in one colour plane

// Raster operations of the line routine; the values are the high byte of a colour word.
enum class RasterOp : uint8_t { Replace = 0x00, And = 0x08, Or = 0x10, Xor = 0x18 };

struct Rgb {
  uint8_t r, g, b;
};
// The 16 screen colours.
extern const std::array<Rgb, 16> kPalette;

struct Rect {
  int left, top, right, bottom;  // inclusive
};

// The world-coordinate drawing state: a viewport of screen pixels and the world window
// shown in it. World drawing maps through it and is clipped to the viewport.
struct Viewport {
  int left = 0, top = 0, right = kScreenWidth - 1, bottom = kScreenHeight - 1;
  float west = 0, north = 0, east = 0, south = 0;
  bool hasWindow = false;  // false: world coordinates are viewport-relative pixels
};

// Offset of the pixel at (x, y) in Screen::pixels; the caller has checked that it is on screen.
inline size_t pixelIndex(int x, int y) {
  return static_cast<size_t>(y * kScreenWidth + x);
}

struct Screen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  int rows = kScreenHeight;  // 480, or 350 in the EGA modes
  Viewport view;
  uint64_t changes = 0;  // bumped by every drawing operation; backends present on change
};

}  // namespace vemo
