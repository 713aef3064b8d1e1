// The map view: the mapping between map coordinates and pixels, recentring, the direction
// text and applying the view to the screen.
#include "mapmodel/mapview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp437.h"
#include "platform/draw.h"

namespace vemo {
namespace {

// The window spans 9.8 by 8.3 degrees over 356 by 462 pixel steps, starting at pixel (2, 16). So
// longitude 13.4 gives 7.7 / 9.8 * 356 + 2 = 281.7, rounded to 282.
TEST(MapView, HomeWindowMapsTheKnownPoints) {
  MapView v;
  const struct {
    float lon, lat;
    int x, y;
  } cases[] = {{5.7f, 55.3f, 2, 16},
               {15.5f, 47.0f, 358, 478},
               {10.6f, 51.15f, 180, 247},
               {13.4f, 52.5f, 282, 172},
               {0.0f, 60.0f, -205, -246}};  // far outside, negative pixels
  for (auto& c : cases) {
    ScreenPoint p = worldToScreen(v, c.lon, c.lat);
    EXPECT_EQ(p.x, c.x) << c.lon;
    EXPECT_EQ(p.y, c.y) << c.lat;
  }
}

TEST(MapView, RoundingIsHalfToEvenAfterTheOrigin) {
  MapView v;
  // The spans equal the pixel steps, so the halves below are exact. Rows count down from north:
  // 462 - 461.5 + 16 = 16.5.
  v.west = 0, v.east = 356, v.north = 462, v.south = 0;  // one unit a pixel
  EXPECT_EQ(worldToScreen(v, 0.5f, 461.5f).x, 2);        // 2.5 -> 2
  EXPECT_EQ(worldToScreen(v, 1.5f, 461.5f).x, 4);        // 3.5 -> 4
  EXPECT_EQ(worldToScreen(v, 0.5f, 461.5f).y, 16);       // 16.5 -> 16
  EXPECT_EQ(worldToScreen(v, -2.5f, 0).x, 0);            // -0.5 -> 0
  EXPECT_EQ(worldToScreen(v, -3.5f, 0).x, -2);           // -1.5 -> -2
}

TEST(MapView, ScreenToWorldAndBackStaysWithinHalfAPixel) {
  MapView v;
  // Rounding to a whole pixel moves a point by at most half a pixel, here about 0.0138 degrees of
  // longitude and 0.0090 of latitude. The 1e-5 added below allows for single precision.
  const double halfX = 0.5 * (v.east - v.west) / 356, halfY = 0.5 * (v.north - v.south) / 462;
  // Both ranges start and end outside the window, so the mapping must not clamp to its edges.
  for (float lon = 5.0f; lon < 16.0f; lon += 0.37f)
    for (float lat = 46.5f; lat < 56.0f; lat += 0.41f) {
      ScreenPoint p = worldToScreen(v, lon, lat);
      WorldPoint w = screenToWorld(v, p.x, p.y);
      EXPECT_LE(std::fabs(w.lon - lon), halfX + 1e-5);
      EXPECT_LE(std::fabs(w.lat - lat), halfY + 1e-5);
    }
  WorldPoint corner = screenToWorld(v, 358, 478);
  EXPECT_FLOAT_EQ(corner.lon, 15.5f);
  EXPECT_FLOAT_EQ(corner.lat, 47.0f);
}

TEST(MapView, RecentreAndHome) {
  MapView v;
  v.west = 7, v.east = 9, v.north = 50, v.south = 49;
  // Setting the edges does not move the stored centre; recentre derives it from them, (7 + 9) / 2
  // = 8. setHomeWindow below needs no separate recentre.
  recentre(v);
  EXPECT_FLOAT_EQ(v.centreLon, 8.0f);
  EXPECT_FLOAT_EQ(v.centreLat, 49.5f);
  setHomeWindow(v);
  EXPECT_EQ(v.west, 5.7f);
  EXPECT_EQ(v.south, 47.0f);
  EXPECT_NEAR(v.centreLon, 10.6f, 1e-5);
  EXPECT_NEAR(v.centreLat, 51.15f, 1e-5);
}

TEST(MapView, DirectionTextOnAndJustBeyondTheEdges) {
  // A point on an edge counts as inside and gets no text. Once a point is outside on either axis,
  // both halves of the word come from comparing it with the centre (10.6, 51.15).
  MapView v;
  const std::string nw = "nord" + std::string("westlich          ");
  const std::string so = cp("süd") + cp("östlich          ");
  const struct {
    float lon, lat;
    std::string text;
  } cases[] = {{5.7f, 55.3f, ""},
               {15.5f, 47.0f, ""},
               {10.0f, 50.0f, ""},
               {5.699f, 52.0f, nw},
               {11.0f, 55.301f, "nord" + cp("östlich          ")},
               {15.501f, 46.0f, so},
               {11.0f, 46.999f, so},
               {5.0f, 51.15f, cp("süd") + "westlich          "}};  // on the centre: south
  for (auto& c : cases) EXPECT_EQ(directionText(v, c.lon, c.lat), c.text) << c.lon << " " << c.lat;
  // In code page 437 the ö is one byte, which leaves 7 letters and 10 blanks.
  EXPECT_EQ(cp("östlich          ").size(), 17u);
}

TEST(MapView, ApplyClearsAndFramesOnlyWhenAsked) {
  Screen s;
  MapView v;
  applyMapView(s, v);
  EXPECT_EQ(getPixel(s, 100, 100), 0);
  EXPECT_EQ(s.view.left, 2);
  EXPECT_EQ(s.view.bottom, 478);
  EXPECT_TRUE(s.view.hasWindow);
  // With a colour the view is filled, edges included, and a frame in colour 15 is drawn one pixel
  // outside it.
  applyMapView(s, v, 2);
  EXPECT_EQ(getPixel(s, 2, 16), 2);
  EXPECT_EQ(getPixel(s, 358, 478), 2);
  EXPECT_EQ(getPixel(s, 1, 15), 15);
  EXPECT_EQ(getPixel(s, 359, 479), 15);
  EXPECT_EQ(getPixel(s, 360, 100), 0);
}

}  // namespace
}  // namespace vemo
