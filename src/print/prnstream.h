// Reading back a printer stream of the raster output: the dots an Epson FX or an HP
// LaserJet would print, one picture pixel per dot. Only the commands the raster output
// writes are understood; anything else is refused with a message.
//
//   ESC/P  ESC 3 n (line spacing n/216 inch, a multiple of 3: n/3 pin rows), CR, LF,
//          ESC K nL nH and ESC L nL nH + n bytes of 8 pins (bit 7 the top pin). One
//          column is one dot whether the graphics are at 60 or 120 dots per inch, so a
//          stream must not mix the two. The picture begins at the first graphics line.
//   PCL    ESC *t#R (resolution), ESC *r#A (start raster graphics), ESC *b#W + # bytes
//          (one raster row, bit 7 the leftmost dot), ESC *rB (end raster graphics);
//          the value may have leading blanks (" 75").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vemo {

inline constexpr int kMaxPreviewDots = 4096;  // width and height at most

struct PrintPreview {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;  // width * height, row by row; 1 = a dot
  enum class Language { None, EscP, Pcl } language = Language::None;
  int resolution = 0;  // PCL: the dots per inch of ESC *t#R; 0 otherwise

  bool dot(int x, int y) const {
    return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  }
};

// Decodes `bytes` into `preview`. False with a message naming the byte offset when the
// stream holds anything else than the commands above, is cut off inside a command or
// holds no graphics at all.
bool decodePrinterStream(std::span<const uint8_t> bytes, PrintPreview& preview, std::string& error);

}  // namespace vemo
