// The base-map layers: land borders and coasts with the seas filled in, rivers and
// motorways, each drawn row by row from its point table of "C1.MDB"; and the reset of
// the map to the whole of Germany ("Karte zurücksetzen").
#pragma once

#include <string_view>

#include "state/state.h"

namespace vemo {

// Draws one layer table in the current map window. The land layer (a table name ending
// in "DLAND", any case) first recentres the window and clears the viewport to the land
// colour; it draws nothing at all when the window has no width or no height. Rows of
// kind "1" move the pen, rows of kind "2" pour the sea colour in at (BREITE, LAENGE),
// every other row draws a line from the pen in `lineColour`.
void drawLayer(ProgramState& st, std::string_view tableName, int lineColour);

// "Karte zurücksetzen": back to the home window, the land layer redrawn under the busy
// box, and the place table positioned on the current place again (from
// placeRecordSaved, which the caller fills).
void resetMapView(ProgramState& st);

}  // namespace vemo
