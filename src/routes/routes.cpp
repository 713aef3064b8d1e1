// Route measuring.
//
//   choosing the start ──(mouse button / Enter)──> measuring ──(right button / Esc in the
//   (instruction window)                           ("KM" window,   first segment)──> ended
//                                                   segments 1..k open, k stretched)
//
// Each open segment is one call of measureSegmentMouse or measureSegmentKeys; fixing the
// newest segment opens the next one as a nested call. Every line is drawn in XOR, so each
// segment removes its own line when it closes and the map beneath is never redrawn.
#include "routes/routes.h"

#include <algorithm>
#include <string>

#include "mapmodel/mapview.h"
#include "mapmodel/raster.h"
#include "platform/cp437.h"
#include "routes/distance.h"

namespace vemo {

namespace {

constexpr uint8_t kInstructionColour = 0x17;  // white on blue
constexpr uint8_t kKmColour = 0x30;           // black on cyan

// A number as the "KM" window shows it: non-negative numbers with one leading blank.
std::string numberText(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

void openInstructions(ProgramState& st, int& handle, const char* const (&lines)[3]) {
  openWindow(st.kit, 50, 8, 76, 15, 17, kInstructionColour, "", handle, &st.saveBuffer);
  for (int row = 1; row <= 3; ++row)
    printText(st.kit, handle, 1, row, kInstructionColour, cp(lines[row - 1]));
}

void openKmWindow(ProgramState& st, RouteMeasure& route) {
  openWindow(st.kit, 50, 23, 74, 27, 49, kKmColour, "KM", route.kmWindow, &st.saveBuffer);
}

// Rows 0 and 1 of the "KM" window: the segments still possible and the route total.
void showCounts(ProgramState& st, const RouteMeasure& route) {
  printText(st.kit, route.kmWindow, 1, 0, kKmColour,
            " noch" + numberText(kSegmentLimit - route.counter) + " Teilstrecken.  ");
  printText(st.kit, route.kmWindow, 1, 1, kKmColour, "      ");
  printText(st.kit, route.kmWindow, 1, 1, kKmColour, numberText(route.total));
}

// Row 2: the length of the segment being stretched.
void showLength(ProgramState& st, const RouteMeasure& route, int column, int length) {
  printText(st.kit, route.kmWindow, column, 2, kKmColour, "      ");
  printText(st.kit, route.kmWindow, column, 2, kKmColour, numberText(length));
}

// The start of every segment: one more open segment, shown in the "KM" window.
void beginSegment(ProgramState& st, RouteMeasure& route) {
  ++route.counter;
  showCounts(st, route);
}

void endSegment(RouteMeasure& route) {
  --route.counter;
}

// The kilometres between two screen pixels, as a whole number.
int segmentLength(const MapView& view, WorldPoint start, int x, int y) {
  const WorldPoint end = screenToWorld(view, x, y);
  return static_cast<int>(placeDistance(start.lon, start.lat, end.lon, end.lat));
}

void routeLine(ProgramState& st, int x1, int y1, int x2, int y2) {
  fastLine(st.platform.screen, x1, y1, x2, y2, kXorRouteLine);
}

void cursorMark(ProgramState& st, int x, int y) {
  fastLine(st.platform.screen, x, y, x + 7, y, kXorRouteCursor);
  fastLine(st.platform.screen, x, y + 1, x, y + 7, kXorRouteCursor);
}

int toggledStep(int step) {
  return step == 1 ? 5 : 1;
}

// The mouse as the next reading shows it; waits first when the last reading changed
// nothing, so the loops do not spin while the user does nothing.
MouseState nextMouse(ProgramState& st, bool waitFirst) {
  if (waitFirst) waitInput(st.platform);
  return mouseStatus(st.kit);
}

void measureWithKeys(ProgramState& st, int firstKey);

// With the mouse. A key pressed before the start is set hands the measurement to the keys,
// that key being their first, so a route can be measured and left from the keyboard too.
void measureWithMouse(ProgramState& st) {
  WindowKit& kit = st.kit;
  limitMouseX(kit, 0, 357);
  int handle = 0;
  static const char* const kLines[3] = {"Maus auf Startposition", "bewegen und dann die",
                                        "linke Taste drücken."};
  openInstructions(st, handle, kLines);
  showMouse(kit);
  // The press that chose the command may still be held: the start is the next press.
  waitForButtonsUp(st.kit);
  MouseState m = mouseStatus(kit);
  while (m.buttons == 0) {
    if (const int k = pollKey(st.platform)) {
      closeWindow(kit, handle);
      measureWithKeys(st, k);
      return;
    }
    m = nextMouse(st, true);
  }
  closeWindow(kit, handle);
  RouteMeasure route;
  openKmWindow(st, route);
  hideMouse(kit);
  measureSegmentMouse(st, route, m.x, m.y, m);
  limitMouseX(kit, 0, 639);
  closeWindow(kit, route.kmWindow);
  // Back on the map screen the pointer is needed again; the right button that ended the
  // measurement must not reach it, where it would point at the current place.
  showMouse(kit);
  waitForButtonsUp(st.kit);
}

// The start cursor moves by the step within its limits, and never off the screen.
void moveStartCursor(int k, int step, int& x, int& y) {
  if (k == key::Up && y > 1) y = std::max(0, y - step);
  if (k == key::Left && x > 1) x = std::max(0, x - step);
  if (k == key::Right && x < 347) x += step;
  if (k == key::Down && y < 343) y += step;
}

// `firstKey` is a key already read (0 for none), taken before any other.
void measureWithKeys(ProgramState& st, int firstKey) {
  WindowKit& kit = st.kit;
  int handle = 0;
  static const char* const kLines[3] = {"Cursor auf Start-", "position bewegen und",
                                        "RETURN drücken."};
  openInstructions(st, handle, kLines);
  int x = kRouteCursorStart, y = kRouteCursorStart, step = 1;
  cursorMark(st, x, y);
  int k = firstKey != 0 ? firstKey : waitKey(st.platform);
  for (; k != key::Enter; k = waitKey(st.platform)) {
    if (k == key::Space) {
      step = toggledStep(step);
    } else if (key::isExtended(k)) {
      cursorMark(st, x, y);
      moveStartCursor(k, step, x, y);
      cursorMark(st, x, y);
    }
  }
  closeWindow(kit, handle);
  RouteMeasure route;
  openKmWindow(st, route);
  cursorMark(st, x, y);
  measureSegmentKeys(st, route, x, y);
  limitMouseX(kit, 0, 639);
  closeWindow(kit, route.kmWindow);
}

}  // namespace

void measureSegmentMouse(ProgramState& st, RouteMeasure& route, int startX, int startY,
                         MouseState& last) {
  beginSegment(st, route);
  const WorldPoint start = screenToWorld(st.view, startX, startY);
  waitForButtonsUp(st.kit);
  int endX = startX, endY = startY;  // the end drawn last; no line while it is the start
  bool lineShown = false;
  int length = 0;
  MouseState m = mouseStatus(st.kit);
  for (;;) {
    bool changed = false;
    if (m.buttons == 1 && route.counter < kSegmentLimit) {
      const int added = length;
      route.total += added;
      measureSegmentMouse(st, route, m.x, m.y, m);
      // Only a right press ends a segment, so `m` holds it: this segment ends as well.
      route.total -= added;
      continue;
    }
    if (m.buttons == 2) break;
    if (m.x != endX || m.y != endY) {
      if (lineShown) routeLine(st, startX, startY, endX, endY);
      routeLine(st, startX, startY, m.x, m.y);
      lineShown = true;
      endX = m.x;
      endY = m.y;
      length = segmentLength(st.view, start, endX, endY);
      showLength(st, route, 1, length);
      changed = true;
    }
    m = nextMouse(st, !changed);
  }
  if (lineShown) routeLine(st, startX, startY, endX, endY);
  last = m;
  endSegment(route);
}

void measureSegmentKeys(ProgramState& st, RouteMeasure& route, int startX, int startY) {
  beginSegment(st, route);
  const WorldPoint start = screenToWorld(st.view, startX, startY);
  int x = startX, y = startY, step = 1;
  bool lineShown = false;
  int length = 0;
  for (;;) {
    const int k = waitKey(st.platform);
    if (k == key::Enter) {
      if (route.counter >= kSegmentLimit) continue;
      const int added = length;
      route.total += added;
      measureSegmentKeys(st, route, x, y);
      // The next segment was closed: its predecessor (this one) is no longer fixed, so
      // its length leaves the total until it is fixed again.
      route.total -= added;
      showCounts(st, route);
      showLength(st, route, 2, length);
    } else if (k == key::Esc) {
      break;
    } else if (k == key::Space) {
      step = toggledStep(step);
    } else if (k == key::Up || k == key::Down || k == key::Left || k == key::Right) {
      if (lineShown) routeLine(st, startX, startY, x, y);
      if (k == key::Up && y > step) y -= step;
      if (k == key::Left && x > 1) x = std::max(0, x - step);
      if (k == key::Right && x < 355) x += step;
      if (k == key::Down && y < 475) y += step;
      routeLine(st, startX, startY, x, y);
      lineShown = true;
      length = segmentLength(st.view, start, x, y);
      showLength(st, route, 2, length);
    }
  }
  if (lineShown) routeLine(st, startX, startY, x, y);
  endSegment(route);
}

void measureRoute(ProgramState& st) {
  if (st.mousePresent != 0) {
    measureWithMouse(st);
  } else {
    measureWithKeys(st, 0);
  }
}

}  // namespace vemo
