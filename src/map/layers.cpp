// Drawing of the base-map layers straight from their tables, and the map reset.
#include "map/layers.h"

#include <string>

#include "data/schema.h"
#include "platform/files.h"
#include "platform/viewport.h"
#include "platform/wildcard.h"
#include "state/boxes.h"
#include "state/currentplace.h"

namespace vemo {
namespace {

bool isLandLayer(std::string_view tableName) {
  return endsWithMatch(tableName, kLandTable);
}

constexpr unsigned kRowsPerClockRead = 256;

bool windowDegenerate(const MapView& v) {
  return v.west == v.east || v.north == v.south;
}

}  // namespace

void drawLayer(ProgramState& st, std::string_view tableName, int lineColour) {
  Screen& screen = st.platform.screen;
  const ProgramSettings& s = st.settings;
  if (isLandLayer(tableName)) {
    if (windowDegenerate(st.view)) return;
    recentre(st.view);
    applyMapView(screen, st.view, screenColour(s.colourLand));
  }
  applyMapView(screen, st.view);

  const int handle = nextFreeHandle(st.tables);
  open(st.tables, resolvedName("C1.MDB"), tableName, Layout::MapPoint, handle);
  setIndex(st.tables, handle, "");
  moveFirst(st.tables, handle);
  const uint8_t line = screenColour(lineColour);
  const uint8_t sea = screenColour(s.colourSea);
  const uint8_t borders = screenColour(s.colourBorders);
  float penX = 0, penY = 0;
  MapPoint row;
  unsigned rows = 0;
  while (!eof(st.tables, handle)) {
    retrieve(st.tables, handle, row);
    const float lon = fixedToSingle(row.LAENGE);
    const float lat = fixedToSingle(row.BREITE);
    if (row.TYP[0] == '1') {
      penX = lon;
      penY = lat;
    } else if (row.TYP[0] == '2') {
      // Seed rows hold the longitude in BREITE and the latitude in LAENGE.
      worldPaint(screen, lat, lon, sea, borders);
    } else {
      worldLine(screen, penX, penY, lon, lat, line);
      penX = lon;
      penY = lat;
    }
    // Long drawings show their progress, at most about 60 frames a second; the clock is
    // read every few hundred rows only (a row takes about a tenth of a microsecond).
    if (++rows % kRowsPerClockRead == 0) refreshDisplay(st.platform);
    moveNext(st.tables, handle);
  }
  close(st.tables, handle);
}

void resetMapView(ProgramState& st) {
  MapView& v = st.view;
  v.west = st.settings.homeWest;
  v.east = st.settings.homeEast;
  v.north = st.settings.homeNorth;
  v.south = st.settings.homeSouth;
  hideMouse(st.kit);
  showBusyBox(st);
  drawLayer(st, kLandTable, st.settings.colourBorders);
  hideBusyBox(st);
  restoreCurrentPlace(st, st.placeRecordSaved);
  showMouse(st.kit);
}

}  // namespace vemo
