// "Karte zoomen": the user selects a rectangle on the map with the mouse (or, without a
// mouse, with the cursor keys) and it becomes the new world window.
#pragma once

#include "state/state.h"

namespace vemo {

// Width-to-height ratio of the selection: the map viewport's 358 : 470.
inline constexpr float kZoomAspect = 0.7617021f;
// Selections narrower or lower than this many pixels are refused.
inline constexpr int kZoomMinimum = 15;

// The command: changes the four edges of the map window, or leaves them when the
// selection is too small (with the message "FEHLER:   Zoomfaktor zu gross"). The caller
// redraws the land layer afterwards.
void zoomMap(ProgramState& st);

// Lets the user draw the selection: with the mouse (press, drag right, release) when
// `mousePresent` is non-zero, else with the cursor keys. The height always follows
// from the width, keeping the viewport's proportions, and never reaches past the
// bottom of the viewport. True when the selection's outline is left on the screen (the
// keyboard selection ends with it shown; the mouse selection removes it on release).
bool selectRectangle(ProgramState& st, ZoomSelection& sel, int mousePresent);

// The selection's outline as four XOR lines in colour 15; drawing it again removes it.
void xorOutline(ProgramState& st, const ZoomSelection& sel);

// The lower-right corner for a selection anchored at (x1, y1) whose right edge is at
// `x2`: the height is the width divided by kZoomAspect, rounded; when that would pass
// `bottom`, the width is reduced until it fits.
void deriveCorner(ZoomSelection& sel, int x2, int bottom);

}  // namespace vemo
