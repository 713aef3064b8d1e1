// Invariants of the built base map in C1.MDB: the land and river layers have the right
// shape, stay inside the box they were cut to, and the land layer drawn at the home
// window pours the sea into the seas and lakes and nowhere onto land.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "data/tablestore.h"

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
  void SetUp() override {
    if (!std::filesystem::exists(kDatabase)) GTEST_SKIP() << "no " << kDatabase;
  }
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

// The land layer drawn at the home window like the map draws it: columns 2-358 and
// rows 16-478, the single-precision mapping rounded half to even, lines with pixels
// outside the viewport skipped, seeds filling 4-connected up to the line colour.
struct HomePicture {
  static constexpr int kLeft = 2, kTop = 16, kRight = 358, kBottom = 478;
  static constexpr float kWest = 5.7f, kNorth = 55.3f, kEast = 15.5f, kSouth = 47.0f;
  enum Pixel : uint8_t { Land, Line, Sea };
  std::vector<uint8_t> px =
      std::vector<uint8_t>(size_t(kRight - kLeft + 1) * (kBottom - kTop + 1), Land);

  static bool inside(int x, int y) {
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
  }
  uint8_t& at(int x, int y) { return px[size_t(y - kTop) * (kRight - kLeft + 1) + (x - kLeft)]; }
  static void toScreen(float lon, float lat, int& x, int& y) {
    x = int(std::nearbyint(float(kLeft) + (lon - kWest) * float(kRight - kLeft) / (kEast - kWest)));
    y = int(
        std::nearbyint(float(kTop) + (kNorth - lat) * float(kBottom - kTop) / (kNorth - kSouth)));
  }
  void line(int x1, int y1, int x2, int y2) {
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    bool xMajor = dx >= dy;
    int major = xMajor ? dx : dy, minor = xMajor ? dy : dx, e = 2 * minor - major;
    for (int i = 0, x = x1, y = y1; i <= major; ++i) {
      if (inside(x, y)) at(x, y) = Line;
      if (e >= 0) {
        (xMajor ? y : x) += xMajor ? sy : sx;
        e -= 2 * major;
      }
      e += 2 * minor;
      (xMajor ? x : y) += xMajor ? sx : sy;
    }
  }
  void fill(int x, int y) {
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
      auto [cx, cy] = todo.back();
      todo.pop_back();
      if (!inside(cx, cy) || at(cx, cy) != Land) continue;
      at(cx, cy) = Sea;
      todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
  }
  void draw(const std::vector<MapPoint>& rows) {
    float penLon = 0, penLat = 0;
    for (const MapPoint& p : rows) {
      float a = fixedToSingle(p.LAENGE), b = fixedToSingle(p.BREITE);
      int x1, y1, x2, y2;
      if (kind(p) == '1') {
        penLon = a, penLat = b;
      } else if (kind(p) == '2') {
        toScreen(b, a, x1, y1);
        fill(x1, y1);
      } else {
        toScreen(penLon, penLat, x1, y1);
        toScreen(a, b, x2, y2);
        line(x1, y1, x2, y2);
        penLon = a, penLat = b;
      }
    }
  }
  uint8_t atWorld(float lon, float lat) {
    int x, y;
    toScreen(lon, lat, x, y);
    return at(x, y);
  }
};

TEST_F(BaseMapData, HomeWindowFillsSeasAndLakesButNoLand) {
  HomePicture pic;
  pic.draw(readLayer("DLand"));
  struct Point {
    const char* name;
    float lon, lat;
  };
  const Point land[] = {
      {"Berlin", 13.40f, 52.52f},   {"Kassel", 9.48f, 51.31f},     {"Muenchen", 11.58f, 48.14f},
      {"Frankfurt", 8.68f, 50.11f}, {"Hannover", 9.73f, 52.37f},   {"Leipzig", 12.37f, 51.34f},
      {"Koeln", 6.96f, 50.94f},     {"Nuernberg", 11.08f, 49.45f}, {"Kiel", 10.13f, 54.32f},
      {"Emden", 7.21f, 53.37f},     {"Rostock", 12.10f, 54.09f},   {"Konstanz", 9.17f, 47.68f},
  };
  const Point sea[] = {
      {"North Sea", 6.5f, 54.5f},  {"Baltic", 13.0f, 54.9f},         {"Bodensee", 9.30f, 47.66f},
      {"Kiel Bay", 10.4f, 54.55f}, {"Pomeranian Bay", 14.2f, 54.1f},
  };
  for (const Point& p : land) EXPECT_NE(pic.atWorld(p.lon, p.lat), HomePicture::Sea) << p.name;
  for (const Point& p : sea) EXPECT_EQ(pic.atWorld(p.lon, p.lat), HomePicture::Sea) << p.name;
  // Germany's land is far the larger part of the home window.
  size_t seaPixels = std::count(pic.px.begin(), pic.px.end(), uint8_t(HomePicture::Sea));
  EXPECT_GT(seaPixels, 10000u);
  EXPECT_LT(seaPixels, pic.px.size() / 4);
}

}  // namespace
}  // namespace vemo
