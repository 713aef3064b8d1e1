// Base-map layers drawn from small tables: the pen, the seeds, the land clear, the
// degenerate window and layers over a zoomed map; and the reset.
#include "map/layers.h"

#include <gtest/gtest.h>

#include "map_rig.h"

namespace vemo {
namespace {

using testing::MapRig;
using testing::point;

constexpr uint8_t kBackground = 2;

struct Pixel {
  int x, y;
};
Pixel screenOf(const MapView& v, float lon, float lat) {
  const auto [x, y] = worldToScreen(v, lon, lat);
  return {x, y};
}

// Screen pixels of `colour` outside the map viewport.
int outsideViewport(const MapRig& rig, uint8_t colour) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if ((x < 2 || x > 358 || y < 16 || y > 478) && rig.pixel(x, y) == colour) ++n;
  return n;
}

TEST(DrawLayer, FirstLineStartsFromTheOriginClippedToTheViewport) {
  MapRig rig;
  rig.createPlaces({});
  rig.fillLayer("DRiver", {point(10.0, 51.0, '3')});
  fillBox(rig.platform.screen, {0, 0, 639, 479}, kBackground);
  drawLayer(*rig.st, "DRiver", 1);
  const MapView& v = rig.st->view;
  const Pixel end = screenOf(v, 10.0f, 51.0f);
  EXPECT_EQ(rig.pixel(end.x, end.y), 1);
  // The line from (0, 0) enters through the bottom edge at longitude 10 * 47 / 51.
  const Pixel entry = screenOf(v, 10.0f * 47.0f / 51.0f, 47.0f);
  int onBottomRow = 0;
  for (int x = entry.x - 1; x <= entry.x + 1; ++x) onBottomRow += rig.pixel(x, 478) == 1;
  EXPECT_GE(onBottomRow, 1);
  EXPECT_EQ(outsideViewport(rig, 1), 0);
}

TEST(DrawLayer, ConsecutiveStartRowsDrawNothingForTheFirst) {
  MapRig rig;
  rig.createPlaces({});
  rig.fillLayer("DRoad", {point(6, 48, '1'), point(8, 50, '1'), point(9, 50, '3')});
  fillBox(rig.platform.screen, {0, 0, 639, 479}, kBackground);
  drawLayer(*rig.st, "DRoad", 12);
  const MapView& v = rig.st->view;
  const Pixel mid = screenOf(v, 7, 49);
  const Pixel from = screenOf(v, 8, 50), to = screenOf(v, 9, 50);
  EXPECT_EQ(rig.pixel(mid.x, mid.y), kBackground);
  EXPECT_EQ(rig.count(12), to.x - from.x + 1);  // just the one horizontal segment
  EXPECT_EQ(rig.pixel(from.x, from.y), 12);
}

// A square of border lines around (9, 50) in the land layer, then one seed.
void fillSquareLand(MapRig& rig, MapPoint seed) {
  rig.fillLayer("DLand", {point(8, 49, '1'), point(10, 49, '3'), point(10, 51, '3'),
                          point(8, 51, '3'), point(8, 49, '3'), seed});
}

TEST(DrawLayer, LandClearsTheViewportAndSeedsFillBoundedByTheBorders) {
  struct Case {
    const char* what;
    MapPoint seed;  // LAENGE holds the latitude, BREITE the longitude
    bool insideFilled, outsideFilled;
  } cases[] = {
      {"seed inside the square", point(50, 9, '2'), true, false},
      {"seed outside the square", point(53, 6, '2'), false, true},
      {"seed outside the window", point(50, 20, '2'), false, false},
  };
  // Colours from a settings file are taken by their low four bits, as the screen has
  // 16 colours: with higher bits set the map comes out the same.
  for (const int high : {0, 16, 0x7ff0})
    for (const Case& c : cases) {
      MapRig rig;
      ProgramSettings& s = rig.st->settings;
      s.colourLand = static_cast<int16_t>(7 + high);
      s.colourSea = static_cast<int16_t>(9 + high);
      s.colourBorders = static_cast<int16_t>(high);
      rig.createPlaces({});
      fillSquareLand(rig, c.seed);
      fillBox(rig.platform.screen, {0, 0, 639, 479}, kBackground);
      rig.st->view.centreLon = rig.st->view.centreLat = 0;
      drawLayer(*rig.st, "dland", s.colourBorders);  // any case names the land layer
      const MapView& v = rig.st->view;
      EXPECT_FLOAT_EQ(v.centreLon, 10.6f) << c.what << high;
      const Pixel in = screenOf(v, 9, 50), out = screenOf(v, 12, 53);
      EXPECT_EQ(rig.pixel(in.x, in.y), c.insideFilled ? 9 : 7) << c.what << high;
      EXPECT_EQ(rig.pixel(out.x, out.y), c.outsideFilled ? 9 : 7) << c.what << high;
      EXPECT_EQ(rig.pixel(100, 10), kBackground) << c.what << high;  // above the viewport
      EXPECT_EQ(outsideViewport(rig, 9), 0) << c.what << high;
    }
}

TEST(DrawLayer, DegenerateWindowLeavesTheScreenUnchanged) {
  MapRig rig;  // no database at all: nothing may be opened either
  fillBox(rig.platform.screen, {0, 0, 639, 479}, kBackground);
  fillBox(rig.platform.screen, {50, 50, 60, 60}, 4);
  const std::vector<uint8_t> before = rig.platform.screen.pixels;
  rig.st->view.east = rig.st->view.west;
  drawLayer(*rig.st, "DLand", 0);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  rig.st->view.east = 15.5f;
  rig.st->view.south = rig.st->view.north;
  drawLayer(*rig.st, "DLAND", 0);
  EXPECT_EQ(rig.platform.screen.pixels, before);
}

TEST(DrawLayer, RiversAfterZoomDrawInTheZoomedWindowWithoutClearing) {
  MapRig rig;
  ProgramSettings& s = rig.st->settings;
  s.colourLand = 7;
  s.colourSea = 9;
  s.colourBorders = 0;
  rig.createPlaces({});
  fillSquareLand(rig, point(50, 9, '2'));
  rig.fillLayer("DRiver", {point(8.5, 50.5, '1'), point(9.5, 50.5, '3')});
  MapView& v = rig.st->view;
  v.west = 7.5f;
  v.east = 10.5f;
  v.north = 51.5f;
  v.south = 48.5f;
  drawLayer(*rig.st, "DLAND", s.colourBorders);
  const int seaBefore = rig.count(9);
  drawLayer(*rig.st, "DRiver", 1);
  const Pixel a = screenOf(v, 8.5f, 50.5f), b = screenOf(v, 9.5f, 50.5f);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(rig.count(1), b.x - a.x + 1);
  EXPECT_EQ(rig.count(9), seaBefore - (b.x - a.x + 1));  // the sea stays, under the river
  const Pixel corner = screenOf(v, 10.25f, 51.25f);
  EXPECT_EQ(rig.pixel(corner.x, corner.y), 7);
}

TEST(ResetMapView, HomeWindowLandLayerAndTheCurrentPlaceAgain) {
  MapRig rig;
  rig.createPlaces({testing::place("10115 ", "Berlin", 13.4, 52.5),
                    testing::place("80331 ", "Muenchen", 11.6, 48.1)});
  fillSquareLand(rig, point(50, 9, '2'));
  ProgramState& st = *rig.st;
  st.view.west = 9;
  st.view.east = 9.5f;
  st.view.north = 50.5f;
  st.view.south = 50;
  st.placeRecordSaved = testing::place("80331 ", "Muenchen", 11.6, 48.1);
  setIndex(st.tables, kPlaceTable, "BREITE");
  moveFirst(st.tables, kPlaceTable);
  resetMapView(st);
  EXPECT_EQ(st.view.west, 5.7f);
  EXPECT_EQ(st.view.north, 55.3f);
  EXPECT_EQ(st.view.east, 15.5f);
  EXPECT_EQ(st.view.south, 47.0f);
  EXPECT_FLOAT_EQ(st.view.centreLat, 51.15f);
  EXPECT_FALSE(st.busyShown);
  EXPECT_EQ(currentIndex(st.tables, kPlaceTable), "PLZ");
  PlaceRecord now;
  retrieve(st.tables, kPlaceTable, now);
  EXPECT_EQ(getText(now.F1), "80331 ");
  const Pixel in = screenOf(st.view, 9, 50);
  EXPECT_EQ(rig.pixel(in.x, in.y), st.settings.colourSea);
}

}  // namespace
}  // namespace vemo
