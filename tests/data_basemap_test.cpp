// Invariants of the built base map in C1.MDB: the land and river layers have the right
// shape, stay inside the box they were cut to, and the land layer drawn by the map at the
// home window and in zoom windows pours the sea into the seas and lakes and nowhere onto
// land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "data/tablestore.h"
#include "map/layers.h"
#include "map/zoom.h"
#include "map_rig.h"
#include "mapmodel/mapview.h"

namespace vemo {
namespace {

const char* kDatabase = VEMO_RUN_DIR "/C1.MDB";

std::vector<MapPoint> readTable(const char* table) {
  TableStore store;
  open(store, kDatabase, table, Layout::MapPoint, 2);
  setIndex(store, 2, "");
  std::vector<MapPoint> rows;
  for (moveFirst(store, 2); !eof(store, 2); moveNext(store, 2)) {
    retrieve(store, 2, rows.emplace_back());
  }
  closeAll(store);
  return rows;
}

// Each layer is read once for all tests.
const std::vector<MapPoint>& readLayer(const char* table) {
  static std::vector<MapPoint> land = readTable("DLand"), rivers = readTable("DRiver");
  return std::string_view(table) == "DLand" ? land : rivers;
}

char kind(const MapPoint& p) {
  return p.TYP[0];
}

class BaseMapData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kDatabase)) << "no " << kDatabase; }
};

TEST_F(BaseMapData, LayersStartWithAPolylineAndStayInsideTheDumpBox) {
  for (const char* table : {"DLand", "DRiver"}) {
    SCOPED_TRACE(table);
    const std::vector<MapPoint>& rows = readLayer(table);
    ASSERT_GT(rows.size(), 100u);
    EXPECT_EQ(kind(rows.front()), '1');
    for (const MapPoint& p : rows) {
      bool seed = kind(p) == '2';
      int64_t lon = seed ? p.BREITE : p.LAENGE, lat = seed ? p.LAENGE : p.BREITE;
      ASSERT_TRUE(lon >= 50000 && lon <= 162000 && lat >= 465000 && lat <= 558000)
          << kind(p) << " " << p.LAENGE << " " << p.BREITE;
    }
  }
}

TEST_F(BaseMapData, LandLayerEndsWithSeedsAfterEveryLine) {
  const std::vector<MapPoint>& rows = readLayer("DLand");
  size_t firstSeed = 0;
  while (firstSeed < rows.size() && kind(rows[firstSeed]) != '2') ++firstSeed;
  ASSERT_LT(firstSeed, rows.size()) << "no seed rows";
  EXPECT_GT(firstSeed, 10000u) << "lines before the first seed";
  // A seed only fills what the lines drawn before it enclose: none may come earlier.
  for (size_t i = firstSeed; i < rows.size(); ++i) ASSERT_EQ(kind(rows[i]), '2') << i;
  EXPECT_GE(rows.size() - firstSeed, 32u);
}

// Distance in km from a point to the nearest segment of a layer's polylines.
double kmToLines(const std::vector<MapPoint>& rows, double lon, double lat) {
  const double kx = 111.2 * std::cos(lat * std::numbers::pi / 180.0), ky = 111.2;
  double best = 1e18, px = 0, py = 0;
  for (const MapPoint& r : rows) {
    const double x = (double(r.LAENGE) / 1e4 - lon) * kx, y = (double(r.BREITE) / 1e4 - lat) * ky;
    if (kind(r) == '0') {
      const double dx = x - px, dy = y - py, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(-(px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(px + t * dx, py + t * dy));
    }
    px = x, py = y;
  }
  return best;
}

// The rivers of the lower levels missed the Weser, the Neckar, the Isar, the Saale, the
// Fulda, and those that only level 4 holds (every one running through Germany for more
// than 30 km): a town on each has a river line within 3 km.
TEST_F(BaseMapData, RiverLinesPassTheTownsOnTheirBanks) {
  const struct {
    const char* town;
    double lon, lat;
  } towns[] = {
      {"Hameln (Weser)", 9.357, 52.104},
      {"Nienburg (Weser)", 9.207, 52.641},
      {"Heilbronn (Neckar)", 9.219, 49.142},
      {"Landshut (Isar)", 12.151, 48.537},
      {"Jena (Saale)", 11.586, 50.928},
      {"Fulda (Fulda)", 9.678, 50.551},
      {"Cologne (Rhine)", 6.958, 50.938},
      {"Dresden (Elbe)", 13.738, 51.051},
      {"Celle (Aller)", 10.081, 52.624},
      {"Erlangen (Regnitz)", 11.004, 49.590},
      {"Grimma (Mulde)", 12.725, 51.238},
      {"Freyburg (Unstrut)", 11.768, 51.213},
      {"Eichstaett (Altmuehl)", 11.184, 48.892},
      {"Meppen (Ems)", 7.297, 52.691},
      {"Brandenburg (Havel)", 12.556, 52.412},
      {"Cottbus (Spree)", 14.334, 51.756},
      {"Landsberg (Lech)", 10.875, 48.048},
      {"Wasserburg (Inn)", 12.233, 48.060},
      {"Anklam (Peene)", 13.690, 53.860},
      {"Wildeshausen (Hunte)", 8.430, 52.900},
      {"Rostock (Warnow)", 12.130, 54.090},
      {"Bad Oldesloe (Trave)", 10.370, 53.810},
      {"Parchim (Elde)", 11.850, 53.425},
      {"Fuerstenfeldbruck (Amper)", 11.255, 48.178},
      {"Doebeln (Freiberger Mulde)", 13.120, 51.120},
      {"Kulmbach (Main)", 11.455, 50.100},
  };
  const std::vector<MapPoint>& rivers = readLayer("DRiver");
  for (const auto& t : towns) EXPECT_LE(kmToLines(rivers, t.lon, t.lat), 3.0) << t.town;
}

// The built C1.MDB drawn with the map's own land-layer drawing, in a rig of its own.
class LandPicture {
 public:
  LandPicture() {
    std::filesystem::copy_file(kDatabase, rig_.dir / "C1.MDB");
    open(rig_.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  }
  // The window a zoom makes from the home window with a selection anchored at (x1, y1)
  // and `width` pixels wide.
  void zoomFromHome(int x1, int y1, int width) {
    MapView& v = rig_.st->view;
    setHomeWindow(v);
    ZoomSelection sel{x1, y1, x1, y1};
    deriveCorner(sel, x1 + width, v.viewBottom);
    const WorldPoint nw = screenToWorld(v, sel.x1, sel.y1), se = screenToWorld(v, sel.x2, sel.y2);
    v.west = nw.lon, v.north = nw.lat, v.east = se.lon, v.south = se.lat;
  }
  void setWindow(float west, float north, float east, float south) {
    MapView& v = rig_.st->view;
    v.west = west, v.north = north, v.east = east, v.south = south;
  }
  void draw() { drawLayer(*rig_.st, "DLAND", rig_.st->settings.colourBorders); }
  bool seaAt(float lon, float lat) const {
    const auto [x, y] = worldToScreen(rig_.st->view, lon, lat);
    return rig_.pixel(x, y) == rig_.st->settings.colourSea;
  }
  // The share of the viewport in the sea colour.
  double seaShare() const {
    int sea = 0;
    for (int y = 16; y <= 478; ++y)
      for (int x = 2; x <= 358; ++x) sea += rig_.pixel(x, y) == rig_.st->settings.colourSea;
    return double(sea) / (357.0 * 463.0);
  }

 private:
  testing::MapRig rig_;
};

struct Point {
  const char* name;
  float lon, lat;
};

// Drawn in each window, the land points stay land (a seed on land or a gap in the coast
// floods them) and the sea points fill.
struct ZoomCase {
  const char* name;
  int x1, y1, width;  // the selection in the home window; width 0: the home window
  std::vector<Point> land, sea;
  double maxSeaShare;
};

TEST_F(BaseMapData, LandLayerFillsSeasAndLakesButNoLandAtHomeAndZoomed) {
  const ZoomCase cases[] = {
      {"home",
       0,
       0,
       0,
       {{"Berlin", 13.40f, 52.52f},
        {"Kassel", 9.48f, 51.31f},
        {"Muenchen", 11.58f, 48.14f},
        {"Frankfurt", 8.68f, 50.11f},
        {"Hannover", 9.73f, 52.37f},
        {"Leipzig", 12.37f, 51.34f},
        {"Koeln", 6.96f, 50.94f},
        {"Nuernberg", 11.08f, 49.45f},
        {"Kiel", 10.13f, 54.32f},
        {"Emden", 7.21f, 53.37f},
        {"Rostock", 12.10f, 54.09f},
        {"Konstanz", 9.17f, 47.68f}},
       {{"North Sea", 6.5f, 54.5f},
        {"Baltic", 13.0f, 54.9f},
        {"Bodensee", 9.50f, 47.60f},
        {"Chiemsee", 12.47f, 47.87f},
        {"Kiel Bay", 10.4f, 54.55f},
        {"Pomeranian Bay", 14.2f, 54.1f}},
       0.25},
      // The Wadden Sea and Schleswig-Holstein: once flooded the whole mainland.
      {"north-west",
       60,
       40,
       100,
       {{"Bremen", 8.80f, 53.08f},
        {"Hamburg", 9.99f, 53.55f},
        {"Oldenburg", 8.21f, 53.14f},
        {"Husum", 9.10f, 54.47f},
        {"Neumuenster", 9.98f, 54.07f},
        {"Flensburg", 9.40f, 54.77f}},
       {{"North Sea", 7.6f, 54.5f}},
       0.5},
      {"Kiel Bay and Fehmarn",
       150,
       20,
       80,
       {{"Kiel", 10.10f, 54.30f}, {"Luebeck", 10.65f, 53.87f}, {"Fehmarn", 11.15f, 54.45f}},
       {{"Kiel Bay", 10.5f, 54.6f}},
       0.6},
      {"Ruegen and Usedom",
       250,
       40,
       60,
       {{"Stralsund", 13.05f, 54.30f}, {"Ruegen", 13.40f, 54.42f}, {"Greifswald", 13.38f, 54.08f}},
       {{"Arkona Sea", 13.6f, 54.8f}},
       0.7},
      {"Bodensee",
       130,
       430,
       40,
       {{"Ravensburg", 9.61f, 47.78f}, {"Singen", 8.84f, 47.76f}},
       {{"Bodensee", 9.40f, 47.60f}},
       0.6},
      // Water between islands and the mainland, wide enough for a seed of its own.
      {"Jade",
       62,
       106,
       30,
       {{"Wilhelmshaven", 8.08f, 53.53f}, {"Jever", 7.90f, 53.57f}, {"Zetel", 7.98f, 53.42f}},
       {{"Innenjade", 8.1311f, 53.6528f}},
       0.6},
      {"Ruegen Bodden",
       272,
       46,
       30,
       {{"Bergen", 13.43f, 54.42f}, {"Greifswald", 13.38f, 54.09f}},
       {{"Greifswalder Bodden", 13.55f, 54.22f}},
       0.7},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    LandPicture pic;
    if (c.width > 0) pic.zoomFromHome(c.x1, c.y1, c.width);
    pic.draw();
    for (const Point& p : c.land) EXPECT_FALSE(pic.seaAt(p.lon, p.lat)) << p.name;
    for (const Point& p : c.sea) EXPECT_TRUE(pic.seaAt(p.lon, p.lat)) << p.name;
    EXPECT_GT(pic.seaShare(), 0.02);
    EXPECT_LT(pic.seaShare(), c.maxSeaShare);
  }
}

// Lakes and inner waters had no seed of their own and stayed in the land colour at every
// zoom: in windows over them the water is in the sea colour, the shores around stay land.
TEST_F(BaseMapData, LakesShowInTheSeaColourInWindowsOverThem) {
  const struct {
    const char* name;
    float west, north, east, south;
    std::vector<Point> land, water;
  } cases[] = {
      {"Chiemsee",
       12.35f,
       47.92f,
       12.55f,
       47.82f,
       {{"south-west shore", 12.36f, 47.83f}, {"south-east shore", 12.53f, 47.83f}},
       {{"Weitsee", 12.47f, 47.87f}, {"east", 12.50f, 47.88f}, {"west", 12.42f, 47.85f}}},
      {"Steinhuder Meer",
       9.25f,
       52.52f,
       9.40f,
       52.43f,
       {{"south-east shore", 9.38f, 52.43f}, {"north-east shore", 9.39f, 52.51f}},
       {{"lake", 9.33f, 52.47f}, {"east", 9.35f, 52.46f}}},
      {"Untersee",
       8.90f,
       47.75f,
       9.10f,
       47.65f,
       {{"Hoeri", 8.92f, 47.74f}, {"Bodanrueck", 9.05f, 47.74f}},
       {{"Rheinsee", 9.00f, 47.68f}, {"Zeller See", 9.02f, 47.72f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LandPicture pic;
    pic.setWindow(c.west, c.north, c.east, c.south);
    pic.draw();
    for (const Point& p : c.land) EXPECT_FALSE(pic.seaAt(p.lon, p.lat)) << p.name;
    for (const Point& p : c.water) EXPECT_TRUE(pic.seaAt(p.lon, p.lat)) << p.name;
  }
}

}  // namespace
}  // namespace vemo
