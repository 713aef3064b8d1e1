// Pixel drawing on the screen in absolute screen pixels: pixels, lines with raster
// operations, boxes, circles, the bounded flood fill, saved areas and the plane view.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace vemo {

uint8_t getPixel(const Screen& s, int x, int y);  // 0 outside the screen
void setPixel(Screen& s, int x, int y, uint8_t colour, RasterOp op = RasterOp::Replace);
// Both end points included; pixels outside the screen are skipped.
void drawLine(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour,
              RasterOp op = RasterOp::Replace);
void drawBox(Screen& s, Rect r, uint8_t colour);  // outline
void fillBox(Screen& s, Rect r, uint8_t colour);
void clearScreen(Screen& s, uint8_t colour = 0);
void drawCircle(Screen& s, int cx, int cy, int radius, uint8_t colour, Rect clip);
// 4-connected fill over every pixel that is not `border`, inside `clip`; pixels that
// already have the fill colour count as done, so the fill always ends.
void floodFill(Screen& s, int x, int y, uint8_t fill, uint8_t border, Rect clip);
// An 8-pixel-wide glyph: rows[i] bit 7 is the leftmost pixel; bg < 0 leaves unset pixels.
void drawGlyph(Screen& s, int x, int y, const uint8_t* rows, int height, uint8_t fg, int bg);

std::vector<uint8_t> saveArea(const Screen& s, Rect r);
void restoreArea(Screen& s, Rect r, const std::vector<uint8_t>& saved);

// The four-plane view of a pixel row: 80 bytes a plane, bit 7 = leftmost pixel.
void readPlaneRow(const Screen& s, int y, int plane, uint8_t* out80);
void writePlaneRow(Screen& s, int y, int plane, const uint8_t* in80);

}  // namespace vemo
