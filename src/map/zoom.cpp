// The zoom command, its rubber-band selection with mouse or keys, and the outline.
#include "map/zoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "state/boxes.h"

namespace vemo {
namespace {

constexpr int kOutlineWord = 0x180F;  // XOR colour 15
// The keyboard corner stays within these pixels.
constexpr int kKeyLow = 1;
constexpr int kKeyHigh = 470;

void printZoomHelp(WindowKit& kit, int handle) {
  static const char* const kLines[] = {"Mit der Maus auf",
                                       "die linke obere",
                                       "Ecke zeigen und",
                                       "linke Maustaste",
                                       "\\s1egedrueckt\\s17",
                                       "halten. ",
                                       "",
                                       "Die Maus bewegen",
                                       "bis der gewuenschte",
                                       "Ausschnitt gezeigt",
                                       "wird. Dann Taste",
                                       "\\s1eloslassen.\\s17",
                                       ""};
  int row = 2;
  for (const char* line : kLines) printMarked(kit, handle, 1, row++, 0x17, line);
}

void cornerMark(ProgramState& st, int x, int y) {
  fastLine(st.platform.screen, x, y, x + 7, y, kOutlineWord);
  fastLine(st.platform.screen, x, y + 1, x, y + 7, kOutlineWord);
}

int toggledStep(int step) {
  return step == 1 ? 5 : 1;
}

bool selectWithKeys(ProgramState& st, ZoomSelection& sel, int firstKey);

// With the mouse. A key pressed before the left button hands the selection to the keys,
// that key being their first, so the zoom can be done and left from the keyboard too.
// True when the outline is left on the screen.
bool selectWithMouse(ProgramState& st, ZoomSelection& sel) {
  const int bottom = st.view.viewBottom;
  MouseState m;
  for (;;) {
    showMouse(st.kit);
    m = mouseStatus(st.kit);
    if (m.buttons == 1) break;
    if (const int k = pollKey(st.platform)) return selectWithKeys(st, sel, k);
    waitInput(st.platform);
  }
  hideMouse(st.kit);
  sel = {m.x, m.y, m.x, m.y};
  bool shown = false;
  MouseState last = m;
  for (;;) {
    m = mouseStatus(st.kit);
    if ((m.buttons & 1) == 0) {
      if (shown) xorOutline(st, sel);
      showMouse(st.kit);
      return false;
    }
    if (m.x == last.x && m.y == last.y) {
      waitInput(st.platform);
      continue;
    }
    last = m;
    if (shown) xorOutline(st, sel);
    shown = false;
    if (m.x > sel.x1) {
      deriveCorner(sel, m.x, bottom);
      xorOutline(st, sel);
      shown = true;
    } else {
      // No outline is shown, so no selection stands: releasing here is refused.
      sel.x2 = sel.x1;
      sel.y2 = sel.y1;
    }
  }
}

// True when the outline is left on the screen. `firstKey` is a key already read (0 for
// none), taken before any other.
bool selectWithKeys(ProgramState& st, ZoomSelection& sel, int firstKey) {
  const int bottom = st.view.viewBottom;
  int x = 100, y = 100, step = 1;
  cornerMark(st, x, y);
  for (;;) {
    const int k = firstKey != 0 ? std::exchange(firstKey, 0) : waitKey(st.platform);
    if (k == key::Enter) break;
    if (k == key::Space) {
      step = toggledStep(step);
      continue;
    }
    int nx = x, ny = y;
    if (k == key::Up && y > kKeyLow) ny = std::max(kKeyLow, y - step);
    if (k == key::Left && x > kKeyLow) nx = std::max(kKeyLow, x - step);
    if (k == key::Down && y < kKeyHigh) ny = std::min(kKeyHigh, y + step);
    if (k == key::Right && x < kKeyHigh) nx = std::min(kKeyHigh, x + step);
    if (nx == x && ny == y) continue;
    cornerMark(st, x, y);
    x = nx;
    y = ny;
    cornerMark(st, x, y);
  }
  sel = {x, y, x, y};
  cornerMark(st, x, y);
  step = 1;
  bool shown = false;
  for (;;) {
    const int k = waitKey(st.platform);
    if (k == key::Enter) return shown;
    if (k == key::Space) {
      step = toggledStep(step);
    } else if (k == key::Right && sel.x2 < kKeyHigh) {
      const ZoomSelection before = sel;
      deriveCorner(sel, sel.x2 + step, bottom);
      if (shown && sel.x2 == before.x2) continue;  // already at the bottom of the map
      if (shown) xorOutline(st, before);
      xorOutline(st, sel);
      shown = true;
    }
  }
}

}  // namespace

void deriveCorner(ZoomSelection& sel, int x2, int bottom) {
  int width = x2 - sel.x1;
  const int room = bottom - sel.y1;
  const int widest =
      std::max(0, static_cast<int>(std::floor(static_cast<float>(room) * kZoomAspect)));
  width = std::clamp(width, 0, widest);
  sel.x2 = sel.x1 + width;
  sel.y2 = sel.y1 + static_cast<int>(std::lround(static_cast<float>(width) / kZoomAspect));
}

void xorOutline(ProgramState& st, const ZoomSelection& s) {
  Screen& screen = st.platform.screen;
  fastLine(screen, s.x1 + 1, s.y1, s.x2 - 1, s.y1, kOutlineWord);
  fastLine(screen, s.x2, s.y1 + 1, s.x2, s.y2, kOutlineWord);
  fastLine(screen, s.x2 - 2, s.y2, s.x1, s.y2, kOutlineWord);
  fastLine(screen, s.x1, s.y2 - 1, s.x1, s.y1, kOutlineWord);
}

bool selectRectangle(ProgramState& st, ZoomSelection& sel, int mousePresent) {
  if (mousePresent != 0) return selectWithMouse(st, sel);
  return selectWithKeys(st, sel, 0);
}

void zoomMap(ProgramState& st) {
  WindowKit& kit = st.kit;
  limitMouseX(kit, 0, 357);
  int handle = 0;
  openWindow(kit, 50, 3, 74, 20, 49, 0x17, "Zoomen", handle, &st.saveBuffer);
  hideMouse(kit);
  printZoomHelp(kit, handle);
  showMouse(kit);
  waitForButtonsUp(st.kit);
  ZoomSelection& sel = st.zoom;
  const bool outlineShown = selectRectangle(st, sel, st.mousePresent);
  if (sel.x2 - sel.x1 < kZoomMinimum || sel.y2 - sel.y1 < kZoomMinimum) {
    showMessage(st, "FEHLER:   Zoomfaktor zu gross");
  } else {
    const auto [west, north] = screenToWorld(st.view, sel.x1, sel.y1);
    const auto [east, south] = screenToWorld(st.view, sel.x2, sel.y2);
    st.view.west = west;
    st.view.north = north;
    st.view.east = east;
    st.view.south = south;
  }
  // The keyboard's outline may reach past the map (x up to 470), where the redraw of the
  // map would not cover it: it goes before the window that it may cross is closed.
  if (outlineShown) xorOutline(st, sel);
  limitMouseX(kit, 0, 639);
  closeWindow(kit, handle);
}

}  // namespace vemo
