// The raster printer output: the whole screen, pixel for pixel, as Epson FX bit-image
// graphics (ESC/P) or HP LaserJet raster graphics (PCL), upright or turned by 90
// degrees, in black or in colour patterns.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/printer.h"
#include "platform/screen.h"

namespace vemo {

// A frame buffer of colour indices 0-15, one byte a pixel, row by row from the top.
struct FrameBuffer {
  std::span<const uint8_t> pixels;  // width * height pixels
  int width = 0, height = 0;
};

// The screen as it is shown: 640 pixels wide, its rows (480, or 350 in the EGA modes).
FrameBuffer screenFrame(const Screen& screen);

// Whether the raster output's colour patterns print a dot for `colour` at column x of
// screen row y, read from the top (an upright print).
bool patternDot(uint8_t colour, int x, int y);

// printScreen's port after a stopped transfer.
inline constexpr int kPrintStopped = -1;
// Prints the frame on port 1-3 through `printer`.
//   resolution: exactly 3 characters selects the laser printer and goes into its start
//     sequence unchanged (" 75", "100", "150", "300"); any other length the dot-matrix
//     printer.
//   port: set to kPrintStopped when a byte is answered with a status other than ready (the stream
//     stops after that byte) or the job's output cannot be finished.
//   patterns: non-zero prints colours as dot patterns, 0 every colour but 0 black.
//   rowRepeat, dotRepeat: the laser landscape output sends each raster row rowRepeat
//     times and writes each screen row into dotRepeat neighbouring dots.
//   landscape: non-zero turns the picture 90 degrees clockwise.
// Frames of 640 x 480, 640 x 350, 640 x 200 and 320 x 200 pixels print as the 16-colour
// screens of those sizes, 720 x 350 as the monochrome Hercules screen (every colour but
// 0 a dot, without patterns); any other size prints nothing and leaves `port` as it is.
void printScreen(PrinterPort& printer, const FrameBuffer& frame, std::string_view resolution,
                 int& port, int patterns, int rowRepeat, int dotRepeat, int landscape);

}  // namespace vemo
