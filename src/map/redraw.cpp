// The map menu's drawing commands. Drawing walks the place table, so the current place
// is saved first and sought again by its postal code afterwards.
#include "map/redraw.h"

#include "data/schema.h"
#include "map/layers.h"
#include "map/places_draw.h"
#include "map/zoom.h"
#include "state/boxes.h"
#include "state/currentplace.h"

namespace vemo {

namespace {

void redrawLayer(ProgramState& st, const char* table, int colour) {
  st.placeRecordSaved = st.placeRecord;
  showBusyBox(st);
  drawLayer(st, table, colour);
  hideBusyBox(st);
  restoreCurrentPlace(st, st.placeRecordSaved);
}

}  // namespace

void redrawLand(ProgramState& st) {
  redrawLayer(st, kLandTable, st.settings.colourBorders);
}

void redrawPlaces(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  showBusyBox(st);
  drawPlaces(st);
  hideBusyBox(st);
  restoreCurrentPlace(st, st.placeRecordSaved);
}

void redrawRivers(ProgramState& st) {
  redrawLayer(st, kRiverTable, st.settings.colourRivers);
}

void redrawRoads(ProgramState& st) {
  redrawLayer(st, kRoadTable, st.settings.colourRoads);
}

void resetMap(ProgramState& st) {
  // resetMapView shows the busy box and seeks the saved place itself.
  st.placeRecordSaved = st.placeRecord;
  resetMapView(st);
}

void zoomAndRedraw(ProgramState& st) {
  zoomMap(st);
  redrawLayer(st, kLandTable, st.settings.colourBorders);
}

}  // namespace vemo
