// Text output of the window kit: single cells in the current font, plain and
// colour-marked printing into a window's interior.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/draw.h"
#include "platform/font8x14.h"
#include "windowkit/kitinternal.h"

namespace vemo {

namespace {

static_assert(kCellWidth == 8 && kTextColumns * kCellWidth <= kScreenWidth &&
              kTextRows * kCellHeight <= kScreenHeight);

// For every glyph row byte, the eight pixels it covers as a mask of 0xFF bytes in memory
// order, the most significant bit leftmost.
constexpr std::array<uint64_t, 256> kRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (size_t bits = 0; bits < 256; ++bits)
    for (int i = 0; i < 8; ++i)
      if (bits & (0x80 >> i)) {
        int byte = std::endian::native == std::endian::little ? i : 7 - i;
        masks[bits] |= uint64_t{0xFF} << (8 * byte);
      }
  return masks;
}();

// Draws a text cell, which always lies wholly on the screen: each glyph row is written as
// one eight-pixel word of foreground and background colour.
void renderCell(Screen& screen, int x, int y, const uint8_t* rows, uint8_t attr) {
  ++screen.changes;
  const uint64_t fg = uint64_t{0x0101010101010101} * (attr & 0x0F);
  const uint64_t bg = uint64_t{0x0101010101010101} * (attr >> 4);
  uint8_t* at = screen.pixels.data() + y * kScreenWidth + x;
  for (int r = 0; r < kCellHeight; ++r, at += kScreenWidth) {
    const uint64_t mask = kRowMasks[rows[r]];
    const uint64_t pixels = (fg & mask) | (bg & ~mask);
    std::memcpy(at, &pixels, sizeof pixels);
  }
}

}  // namespace

void putCell(WindowKit& kit, int screenColumn, int screenRow, uint8_t ch, uint8_t attr) {
  if (screenColumn < 1 || screenColumn > kTextColumns || screenRow < 1 || screenRow > kTextRows)
    return;
  const uint8_t(*font)[14] = kit.font ? kit.font : kFont8x14;
  renderCell(kit.platform->screen, (screenColumn - 1) * kCellWidth, (screenRow - 1) * kCellHeight,
             font[ch], attr);
  kit.platform->text.at(screenColumn, screenRow) = TextCell{ch, attr};
}

namespace kit {

void printClipped(WindowKit& kit, const Window& w, int column, int row, uint8_t attr,
                  const std::string& text) {
  CellBox in = interiorOf(w);
  int r = in.top + row;
  if (row < 0 || r > in.bottom) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int col = in.left + column + static_cast<int>(i);
    if (col > in.right) break;
    if (col >= in.left) putCell(kit, col, r, static_cast<uint8_t>(text[i]), attr);
  }
}

void blankCells(WindowKit& kit, const Window& w, int column, int row, int count, uint8_t attr) {
  printClipped(kit, w, column, row, attr, std::string(size_t(std::max(count, 0)), ' '));
}

}  // namespace kit

using namespace kit;

void printText(WindowKit& kit, int handle, int column, int row, uint8_t colour,
               const std::string& text) {
  const Window* w = findWindow(kit, handle);
  if (!w) return;
  printClipped(kit, *w, column, row, resolveColour(*w, colour), text);
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void printMarked(WindowKit& kit, int handle, int column, int row, uint8_t colour,
                 const std::string& text) {
  const Window* w = findWindow(kit, handle);
  if (!w) return;
  uint8_t attr = resolveColour(*w, colour);
  std::string run;
  auto flush = [&] {
    printClipped(kit, *w, column, row, attr, run);
    column += static_cast<int>(run.size());
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'S')) {
      int hi = hexDigit(text[i + 2]), lo = hexDigit(text[i + 3]);
      if (hi >= 0 && lo >= 0) {
        flush();
        attr = static_cast<uint8_t>(hi << 4 | lo);
        i += 3;
        continue;
      }
    }
    run += text[i];
  }
  flush();
}

}  // namespace vemo
