// Text output of the window kit: single cells in the current font, plain and
// colour-marked printing into a window's interior.
#include <algorithm>

#include "platform/draw.h"
#include "platform/font8x14.h"
#include "shell/windowkit/kitinternal.h"

namespace vemo {

// Draws text into windows cell by cell, with positions counted from 0 inside a window and from 1
// on the screen. printText and printMarked find the window by its handle, do nothing if there is
// none, and give runs of one colour to printClipped, which cuts them to the interior. What remains
// goes to putCell, which draws the glyph and records the same character and attribute in the text
// screen, so that both must be changed together.
void putCell(WindowKit& kit, int screenColumn, int screenRow, uint8_t ch, uint8_t attr) {
  if (screenColumn < 1 || screenColumn > kTextColumns || screenRow < 1 || screenRow > kTextRows)
    return;
  const uint8_t(*font)[14] = kit.font ? kit.font : kFont8x14;
  drawGlyph(kit.platform->screen, (screenColumn - 1) * kCellWidth, (screenRow - 1) * kCellHeight,
            font[ch], kCellHeight, attr & 0x0F, attr >> 4);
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
    // Cells left of the interior are skipped without ending the loop, as later ones may fall
    // inside: "abcd" at column -2 shows "cd" at the left edge.
    if (col >= in.left) putCell(kit, col, r, static_cast<uint8_t>(text[i]), attr);
  }
}

void blankCells(WindowKit& kit, const Window& w, int column, int row, int count, uint8_t attr) {
  printClipped(kit, w, column, row, attr, std::string(std::max(count, 0), ' '));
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
    // Advances by the whole run, even where it was clipped, so that the next run keeps its place.
    column += static_cast<int>(run.size());
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // A marker is four characters: "\s4F" gives hi 4 and lo 15, so attribute 0x4F. One cut short
    // or without two hex digits is printed as ordinary text.
    if (text[i] == '\\' && i + 3 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'S')) {
      int hi = hexDigit(text[i + 2]), lo = hexDigit(text[i + 3]);
      if (hi >= 0 && lo >= 0) {
        // The run collected so far must go out before attr changes, or it would take the new
        // colour.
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
