// The map view: world window, centre, viewport, the mapping both ways and the direction
// text of a point outside the window.
#include "mapmodel/mapview.h"

#include "platform/cp437.h"
#include "platform/viewport.h"

namespace vemo {

// Both mappings build a fresh viewport from the view on each call, so a moved edge counts at once;
// the stored centre stays old until recentre runs.
Viewport viewportOf(const MapView& v) {
  Viewport p;
  p.left = v.viewLeft;
  p.top = v.viewTop;
  p.right = v.viewRight;
  p.bottom = v.viewBottom;
  p.west = v.west;
  p.north = v.north;
  p.east = v.east;
  p.south = v.south;
  p.hasWindow = true;
  return p;
}

ScreenPoint worldToScreen(const MapView& v, float lon, float lat) {
  PixelPoint p = worldToPixel(viewportOf(v), lon, lat);
  return {int16_t(p.x), int16_t(p.y)};
}

WorldPoint screenToWorld(const MapView& v, int x, int y) {
  WorldPoint w{};
  pixelToWorld(viewportOf(v), x, y, w.lon, w.lat);
  return w;
}

void recentre(MapView& v) {
  // Half the span plus the lower edge: 5.7 to 15.5 gives 4.9 + 5.7 = 10.6.
  v.centreLon = (v.east - v.west) / 2 + v.west;
  v.centreLat = (v.north - v.south) / 2 + v.south;
}

void setHomeWindow(MapView& v) {
  v.west = homeWindow.west;
  v.north = homeWindow.north;
  v.east = homeWindow.east;
  v.south = homeWindow.south;
  // Must come after the edges are set, as directionText compares with the stored centre.
  recentre(v);
}

std::string directionText(const MapView& v, float lon, float lat) {
  // Negated, so a NaN coordinate, which fails each comparison, yields no text.
  if (!(lon < v.west || lon > v.east || lat < v.south || lat > v.north)) return "";
  // In the home window, longitude 16 and latitude 50 give "südöstlich"; a value equal to the
  // centre counts as south or west.
  std::string text = lat > v.centreLat ? "nord" : cp("süd");
  text += lon > v.centreLon ? cp("östlich          ") : "westlich          ";
  return text;
}

void applyMapView(Screen& s, const MapView& v, std::optional<uint8_t> clearColour) {
  setViewport(s, {v.viewLeft, v.viewTop, v.viewRight, v.viewBottom}, clearColour,
              clearColour ? std::optional<uint8_t>(15) : std::nullopt);
  setWorldWindow(s, v.west, v.north, v.east, v.south);
}

}  // namespace vemo
