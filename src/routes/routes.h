// "Tourenplanung": measuring a route on the map as a chain of straight segments, with
// the mouse or, without one, with the cursor keys. The lines are XOR lines, removed again
// when the measurement ends, so the map is left exactly as it was.
#pragma once

#include <cstdint>

#include "state/state.h"

namespace vemo {

// The most segments one measurement holds: 44 fixed ones and the one being stretched.
inline constexpr int kSegmentLimit = 45;
inline constexpr uint16_t kXorRouteLine = 0x180D;    // segment lines: XOR colour 13
inline constexpr uint16_t kXorRouteCursor = 0x180F;  // keyboard start cursor: XOR colour 15
// Where the keyboard start cursor begins.
inline constexpr int kRouteCursorStart = 175;

// What the open segments of one measurement share.
struct RouteMeasure {
  int counter = 0;    // open segments; while segment k is being stretched it is k
  int32_t total = 0;  // kilometres of the fixed segments still on the map
  int kmWindow = 0;   // handle of the "KM" window
};

// The command: mouse or keys as `mousePresent` says.
void measureRoute(ProgramState& st);

// One segment from the start pixel, each calling itself for the next one, so the open
// segments form a stack. With the mouse a left click fixes the segment and a right click
// ends it; `last` is the mouse as the segment read it last (in: the caller's reading, out:
// the reading that ended it), so the right press that ends the newest segment ends every
// segment below it too.
void measureSegmentMouse(ProgramState& st, RouteMeasure& route, int startX, int startY,
                         MouseState& last);
// With the keys: arrows move the end, Space switches the step between 1 and 5, Enter
// fixes the segment, Esc closes it and gives the segment before it back to the keys.
void measureSegmentKeys(ProgramState& st, RouteMeasure& route, int startX, int startY);

}  // namespace vemo
