// The map menu's drawing commands: each draws one layer or the places into the current
// map window under the busy box and keeps the current place, although drawing walks the
// place table.
#pragma once

#include "state/state.h"

namespace vemo {

// "Karte neu zeichnen": the land layer in colourBorders.
void redrawLand(ProgramState& st);
// "Orte einzeichnen": the places, after the "Orte anzeigen" dialog.
void redrawPlaces(ProgramState& st);
// "Flüsse": the river layer in colourRivers.
void redrawRivers(ProgramState& st);
// "Straßen": the motorway layer in colourRoads.
void redrawRoads(ProgramState& st);
// "Karte zurücksetzen": the home window, redrawn, with the current place kept.
void resetMap(ProgramState& st);
// "Karte zoomen": the zoom selection, then the land layer redrawn.
void zoomAndRedraw(ProgramState& st);

}  // namespace vemo
