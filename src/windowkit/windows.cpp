// Windows of the window kit: opening with frame and title, pop-up save and restore,
// colour, clearing and scrolling of the interior.
#include <algorithm>
#include <cstring>

#include "platform/draw.h"
#include "platform/errors.h"
#include "windowkit/kitinternal.h"

namespace vemo {

namespace kit {

// Keeps a table of text windows, indexed by handle from 1 to kMaxWindows, and draws them in
// character cells. Opening a window stores its record, optionally saves what lies beneath, then
// draws the frame, blanks the interior and writes the title. Later calls look the handle up again,
// and a closed or out-of-range one makes them return without effect, or with 0 or false. The
// screen exists twice, as pixels and as text cells, so saving, restoring and scrolling have to
// move both together.
Window* findWindow(WindowKit& kit, int handle) {
  if (handle < 1 || handle > kMaxWindows || !kit.windows[size_t(handle)].open) return nullptr;
  return &kit.windows[size_t(handle)];
}
const Window* findWindow(const WindowKit& kit, int handle) {
  if (handle < 1 || handle > kMaxWindows || !kit.windows[size_t(handle)].open) return nullptr;
  return &kit.windows[size_t(handle)];
}

// Bounds are inclusive. A framed window at 10,5 to 30,12 has the interior 11,6 to 29,11. A framed
// window two cells wide gets left greater than right, which loops and column counts treat as
// empty.
CellBox interiorOf(const Window& w) {
  if (w.frame == 0) return {w.left, w.top, w.right, w.bottom};
  return {w.left + 1, w.top + 1, w.right - 1, w.bottom - 1};
}
// Cells count from 1 and pixels from 0, hence the minus one.
int interiorX(const Window& w) {
  return (interiorOf(w).left - 1) * kCellWidth;
}
int interiorY(const Window& w) {
  return (interiorOf(w).top - 1) * kCellHeight;
}

// Colour 0 means the window's own colour, so black on black cannot be asked for here.
uint8_t resolveColour(const Window& w, uint8_t colour) {
  return colour ? colour : w.colour;
}

}  // namespace kit

using namespace kit;

namespace {

// These numbers must match the cases of drawFrame that call drawShadow. A shadowed frame left out
// here would not have its shadow cells saved, and they would stay on the screen after closing.
bool hasShadow(int frame) {
  return frame == 17 || frame == 54 || frame == 55 || frame == 182;
}

// The screen cells a window covers, shadow included, clipped to the screen.
CellBox coveredCells(int left, int top, int right, int bottom, int frame) {
  int extra = hasShadow(frame) ? 1 : 0;
  return {std::max(1, left), std::max(1, top), std::min(kTextColumns, right + extra),
          std::min(kTextRows, bottom + extra)};
}

// Both ends are inclusive: column 1 covers pixels 0 to kCellWidth - 1.
Rect pixelsOf(const CellBox& c) {
  return {(c.left - 1) * kCellWidth, (c.top - 1) * kCellHeight, c.right * kCellWidth - 1,
          c.bottom * kCellHeight - 1};
}

// Has to run before anything of the window is drawn. Cells are stored row by row, the order in
// which restoreUnder reads them back.
void saveUnder(WindowKit& kit, SaveBuffer& save, int handle, const CellBox& c) {
  SavedArea area;
  area.handle = handle;
  area.left = c.left, area.top = c.top, area.right = c.right, area.bottom = c.bottom;
  area.pixelRect = pixelsOf(c);
  area.pixels = saveArea(kit.platform->screen, area.pixelRect);
  for (int r = c.top; r <= c.bottom; ++r)
    for (int col = c.left; col <= c.right; ++col)
      area.cells.push_back(kit.platform->text.at(col, r));
  save.areas.push_back(std::move(area));
}

// Searches from the newest area, so a handle saved more than once gets its latest one back. The
// whole area returns to its state at opening, so overlapping windows need closing newest first.
void restoreUnder(WindowKit& kit, SaveBuffer& save, int handle) {
  auto it = std::find_if(save.areas.rbegin(), save.areas.rend(),
                         [handle](const SavedArea& a) { return a.handle == handle; });
  if (it == save.areas.rend()) return;
  restoreArea(kit.platform->screen, it->pixelRect, it->pixels);
  size_t i = 0;
  for (int r = it->top; r <= it->bottom; ++r)
    for (int col = it->left; col <= it->right; ++col)
      kit.platform->text.at(col, r) = it->cells[i++];
  // base() of a reverse iterator points one past its element, so stepping on once first gives the
  // forward iterator to the area just restored.
  save.areas.erase(std::next(it).base());
}

uint8_t highlightOf(uint8_t colour) {
  // a solid bar: the window's foreground as background, white text
  uint8_t bg = colour & 0x0F;
  // Text turns black on a white bar: colour 0x1F gives 0xF0, while 0x17 gives 0x7F.
  uint8_t fg = bg == 15 ? 0 : 15;
  // A bar equal to the window's background would not stand out, so 0x77 gives 0x1F.
  if (bg == (colour >> 4)) bg = 1;
  return static_cast<uint8_t>((bg << 4) | fg);
}

void drawLineFrame(WindowKit& kit, const Window& w, bool doubleLine) {
  // Each line style has its own run of characters, the double one starting at index 8: four
  // corners, then the horizontal and the vertical line.
  const uint8_t* c = &kit.chars[doubleLine ? 8 : 0];
  uint8_t a = w.colour;
  putCell(kit, w.left, w.top, c[0], a);
  putCell(kit, w.right, w.top, c[1], a);
  putCell(kit, w.left, w.bottom, c[2], a);
  putCell(kit, w.right, w.bottom, c[3], a);
  for (int col = w.left + 1; col < w.right; ++col) {
    putCell(kit, col, w.top, c[4], a);
    putCell(kit, col, w.bottom, c[4], a);
  }
  for (int r = w.top + 1; r < w.bottom; ++r) {
    putCell(kit, w.left, r, c[5], a);
    putCell(kit, w.right, r, c[5], a);
  }
}

// A 3-D panel: the frame cells in the window's background with bevel lines in pixels
// (white and dark grey); `depth` nested bevels; the text cells record a single frame.
void drawPanelFrame(WindowKit& kit, const Window& w, bool raised, int depth) {
  uint8_t bg = w.colour >> 4;
  // Foreground equals background, so the cell shows as a plain area for the bevel lines.
  uint8_t blank = static_cast<uint8_t>(bg << 4 | bg);
  const uint8_t* c = &kit.chars[0];
  for (int col = w.left; col <= w.right; ++col) {
    for (int r : {w.top, w.bottom}) {
      putCell(kit, col, r, ' ', blank);
      kit.platform->text.at(col, r).ch = col == w.left    ? c[r == w.top ? 0 : 2]
                                         : col == w.right ? c[r == w.top ? 1 : 3]
                                                          : c[4];
      kit.platform->text.at(col, r).attr = w.colour;
    }
  }
  for (int r = w.top + 1; r < w.bottom; ++r) {
    for (int col : {w.left, w.right}) {
      putCell(kit, col, r, ' ', blank);
      kit.platform->text.at(col, r) = TextCell{c[5], w.colour};
    }
  }
  Screen& s = kit.platform->screen;
  int x0 = (w.left - 1) * kCellWidth, y0 = (w.top - 1) * kCellHeight;
  int x1 = w.right * kCellWidth - 1, y1 = w.bottom * kCellHeight - 1;
  uint8_t light = raised ? 15 : 8, dark = raised ? 8 : 15;
  for (int d = 0; d < depth; ++d) {
    // Each bevel is two pixels thick and the next starts three pixels further in, leaving a
    // one-pixel gap.
    int o = d * 3;
    for (int t = 0; t < 2; ++t) {
      drawLine(s, x0 + o + t, y0 + o + t, x1 - o - t, y0 + o + t, light);
      drawLine(s, x0 + o + t, y0 + o + t, x0 + o + t, y1 - o - t, light);
      drawLine(s, x0 + o + t, y1 - o - t, x1 - o - t, y1 - o - t, dark);
      drawLine(s, x1 - o - t, y0 + o + t, x1 - o - t, y1 - o - t, dark);
    }
    std::swap(light, dark);  // the inner bevel of a double one is sunk
  }
  // the inner edge of the frame: a thin line around the interior
  int ix0 = x0 + kCellWidth - 2, iy0 = y0 + kCellHeight - 2;
  // The edge runs two pixels outside the interior, so clearing the interior cells does not wipe
  // it.
  int ix1 = x1 - kCellWidth + 2, iy1 = y1 - kCellHeight + 2;
  // Taken from raised and not from light and dark, which the loop above has swapped. The shades
  // are the reverse of the outer bevel's, so the interior of a raised panel looks sunk.
  uint8_t edgeLight = raised ? 8 : 15, edgeDark = raised ? 15 : 8;
  drawLine(s, ix0, iy0, ix1, iy0, edgeLight);
  drawLine(s, ix0, iy0, ix0, iy1, edgeLight);
  drawLine(s, ix0, iy1, ix1, iy1, edgeDark);
  drawLine(s, ix1, iy0, ix1, iy1, edgeDark);
}

// The shadow is the window's outline moved one cell right and down. For 10,5 to 30,12 it fills
// column 31 in rows 6 to 13 and row 13 in columns 11 to 30; the first loop draws the shared
// corner.
void drawShadow(WindowKit& kit, const Window& w) {
  const uint8_t shade = 0x08;  // dark grey on black
  for (int r = w.top + 1; r <= w.bottom + 1; ++r)
    putCell(kit, w.right + 1, r, kit.chars[39], shade);
  for (int col = w.left + 1; col <= w.right; ++col)
    putCell(kit, col, w.bottom + 1, kit.chars[43], shade);
}

// Overwrites the top line between the corners, so it must follow drawLineFrame.
void drawTitleBar(WindowKit& kit, const Window& w) {
  uint8_t bar = highlightOf(w.colour);
  for (int col = w.left + 1; col < w.right; ++col) putCell(kit, col, w.top, ' ', bar);
}

// A frame number without its own case gets a plain single line.
void drawFrame(WindowKit& kit, const Window& w) {
  switch (w.frame) {
    case 0:
      return;
    case 2:
      drawLineFrame(kit, w, true);
      break;
    case 6:
      drawLineFrame(kit, w, false);
      drawTitleBar(kit, w);
      break;
    case 17:
      drawLineFrame(kit, w, false);
      drawShadow(kit, w);
      break;
    case 49:
      drawPanelFrame(kit, w, true, 1);
      break;
    case 50:
      drawPanelFrame(kit, w, false, 1);
      break;
    case 54:
      drawPanelFrame(kit, w, true, 1);
      drawShadow(kit, w);
      break;
    case 55:
      drawLineFrame(kit, w, true);
      drawShadow(kit, w);
      break;
    case 181:
      drawPanelFrame(kit, w, true, 2);
      break;
    case 182:
      drawLineFrame(kit, w, true);
      drawTitleBar(kit, w);
      drawShadow(kit, w);
      break;
    default:
      drawLineFrame(kit, w, false);
      break;
  }
}

uint8_t titleColour(const Window& w) {
  return (w.frame == 6 || w.frame == 182) ? highlightOf(w.colour) : w.colour;
}

}  // namespace

// Handle 0 asks for the lowest free handle, which is written back to the caller; a full table
// raises kErrBadCall. The window keeps the save pointer, so that buffer must live until the window
// is closed.
void openWindow(WindowKit& kit, int left, int top, int right, int bottom, int frame, uint8_t colour,
                const std::string& title, int& handle, SaveBuffer* save) {
  if (handle == 0) {
    for (int h = 1; h <= kMaxWindows && handle == 0; ++h)
      if (!kit.windows[size_t(h)].open) handle = h;
    if (handle == 0) raiseError(kErrBadCall);
  }
  if (handle < 1 || handle > kMaxWindows) raiseError(kErrBadCall);
  // Closing first puts the old background back; otherwise the new save could capture the old
  // window.
  if (kit.windows[size_t(handle)].open) closeWindow(kit, handle);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (frame != 0 && (right - left < 1 || bottom - top < 1)) frame = 0;  // no room inside
  Window& w = kit.windows[size_t(handle)];
  // The record must be stored before drawing, since clearWindow and setTitle find the window
  // through it.
  w = Window{true, left, top, right, bottom, frame, colour, title, save};
  // Uses the frame as adjusted above, so a window reduced to frame 0 saves no shadow cells.
  if (save) saveUnder(kit, *save, handle, coveredCells(left, top, right, bottom, frame));
  drawFrame(kit, w);
  clearWindow(kit, handle);
  if (!title.empty()) setTitle(kit, handle, 0, titleColour(w), title);
}

// Without a save buffer only the record is freed and the window's image stays on the screen.
void closeWindow(WindowKit& kit, int handle) {
  Window* w = findWindow(kit, handle);
  if (!w) return;
  if (w->save) restoreUnder(kit, *w->save, handle);
  // The handle can be given out again, so a form bound to it must not survive the window.
  if (kit.form.window == handle) kit.form = Form{};
  *w = Window{};
}

bool windowOpen(const WindowKit& kit, int handle) {
  return findWindow(kit, handle) != nullptr;
}

// Changes only the record; cells already drawn keep their colour until they are drawn again.
void setWindowColour(WindowKit& kit, int handle, uint8_t colour) {
  if (Window* w = findWindow(kit, handle)) w->colour = colour;
}

void clearWindow(WindowKit& kit, int handle) {
  Window* w = findWindow(kit, handle);
  if (!w) return;
  CellBox in = interiorOf(*w);
  for (int r = in.top; r <= in.bottom; ++r)
    for (int col = in.left; col <= in.right; ++col) putCell(kit, col, r, ' ', w->colour);
}

// Direction 0 moves the text up, any other value down.
void scrollWindow(WindowKit& kit, int handle, int lines, int direction) {
  Window* w = findWindow(kit, handle);
  if (!w || lines <= 0) return;
  CellBox in = interiorOf(*w);
  // The copying below addresses pixels and cells directly, so the box must lie on the screen.
  in.left = std::max(in.left, 1), in.right = std::min(in.right, kTextColumns);
  in.top = std::max(in.top, 1), in.bottom = std::min(in.bottom, kTextRows);
  int height = in.bottom - in.top + 1;
  if (in.right < in.left || height <= 0) return;
  // Scrolling by the full height or more copies nothing and just blanks the interior.
  lines = std::min(lines, height);
  Screen& s = kit.platform->screen;
  TextScreen& t = kit.platform->text;
  int x0 = (in.left - 1) * kCellWidth;
  auto bytes = size_t((in.right - in.left + 1) * kCellWidth);
  int shift = lines * kCellHeight;
  int y0 = (in.top - 1) * kCellHeight, y1 = in.bottom * kCellHeight - 1;
  int count = in.right - in.left + 1;
  if (direction == 0) {
    // Going from top to bottom reads each source row before it is overwritten; the downward scroll
    // runs the other way for the same reason.
    for (int y = y0; y + shift <= y1; ++y)
      std::memcpy(&s.pixels[pixelIndex(x0, y)], &s.pixels[pixelIndex(x0, y + shift)], bytes);
    for (int r = in.top; r + lines <= in.bottom; ++r)
      std::copy_n(&t.at(in.left, r + lines), count, &t.at(in.left, r));
  } else {
    for (int y = y1; y - shift >= y0; --y)
      std::memcpy(&s.pixels[pixelIndex(x0, y)], &s.pixels[pixelIndex(x0, y - shift)], bytes);
    for (int r = in.bottom; r - lines >= in.top; --r)
      std::copy_n(&t.at(in.left, r - lines), count, &t.at(in.left, r));
  }
  ++s.changes;
  // With rows 6 to 11 and two lines, rows 10 and 11 are blanked after scrolling up, rows 6 and 7
  // after scrolling down.
  int firstBlank = direction == 0 ? in.bottom - lines + 1 : in.top;
  for (int r = firstBlank; r < firstBlank + lines; ++r)
    for (int col = in.left; col <= in.right; ++col) putCell(kit, col, r, ' ', w->colour);
}

// Position 0 centres the text; otherwise it counts columns from the left border, 1 being the first
// inside. An empty text just removes the old title.
void setTitle(WindowKit& kit, int handle, int position, uint8_t colour, const std::string& text) {
  Window* w = findWindow(kit, handle);
  if (!w || w->frame == 0) return;
  // A new title replaces the old one: the frame is drawn again under it.
  if (!w->title.empty()) drawFrame(kit, *w);
  w->title = text;
  int width = w->right - w->left - 1;
  int len = std::min(static_cast<int>(text.size()), width);
  // Between borders 10 and 30 the width is 19, so a title of six characters starts at column 17.
  int start = position == 0 ? w->left + 1 + (width - len) / 2 : w->left + position;
  uint8_t attr = colour ? colour : titleColour(*w);
  // The second limit protects the right corner when a position shifts the title along.
  for (int i = 0; i < len && start + i < w->right; ++i)
    putCell(kit, start + i, w->top, static_cast<uint8_t>(text[size_t(i)]), attr);
}

int interiorColumns(const WindowKit& kit, int handle) {
  const Window* w = findWindow(kit, handle);
  if (!w) return 0;
  CellBox in = interiorOf(*w);
  return in.right - in.left + 1;
}
int interiorRows(const WindowKit& kit, int handle) {
  const Window* w = findWindow(kit, handle);
  if (!w) return 0;
  CellBox in = interiorOf(*w);
  return in.bottom - in.top + 1;
}

}  // namespace vemo
