// The map view: the current world window of the map, its centre and the fixed map
// viewport, with the one mapping between map coordinates and screen pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen.h"

namespace vemo {

// The map viewport in screen pixels: the left part of the screen below the title row.
inline constexpr int16_t kMapViewLeft = 2, kMapViewTop = 16, kMapViewRight = 358,
                         kMapViewBottom = 478;

struct MapView {
  float west = 5.7f;
  float east = 15.5f;
  float north = 55.3f;
  float south = 47.0f;
  float centreLon = 10.6f;
  float centreLat = 51.15f;
  int16_t viewRight = kMapViewRight;
  int16_t viewBottom = kMapViewBottom;
  int16_t viewTop = kMapViewTop;
  int16_t viewLeft = kMapViewLeft;
};

// The full map of Germany.
struct HomeWindow {
  float west, north, east, south;
};
inline constexpr HomeWindow homeWindow{5.7f, 55.3f, 15.5f, 47.0f};

struct ScreenPoint {
  int16_t x, y;
};
struct WorldPoint {
  float lon, lat;
};

// The screen's viewport and world window as the map view sets them.
Viewport viewportOf(const MapView& v);
// Absolute screen pixel of a world point (rounded halves to even, after the origin is added).
ScreenPoint worldToScreen(const MapView& v, float lon, float lat);
// World point of an absolute screen pixel, not rounded.
WorldPoint screenToWorld(const MapView& v, int x, int y);
// Recomputes the centre from the four edges.
void recentre(MapView& v);
// Copies the home window into the edges and recentres.
void setHomeWindow(MapView& v);
// Empty inside the window (edges count as inside), else "nord"/"süd" followed by
// "östlich"/"westlich" and ten blanks, as code page 437 text.
std::string directionText(const MapView& v, float lon, float lat);
// Makes the map viewport and world window current for world drawing; with a clear colour
// the viewport is filled with it and framed in white.
void applyMapView(Screen& s, const MapView& v, std::optional<uint8_t> clearColour = std::nullopt);

}  // namespace vemo
