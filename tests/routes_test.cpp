// Distances and route measuring: the distance table, one route by mouse and one by keys
// with the "KM" window's texts, the limit of 45 segments, totals after backing out and
// beyond 16 bits, and the map exactly as before afterwards.
#include "routes/routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "map_rig.h"
#include "platform/cp437.h"
#include "routes/distance.h"

namespace vemo {
namespace {

using testing::MapRig;

TEST(PlaceDistance, TableOfCases) {
  struct Case {
    float x1, y1, x2, y2, km;
  } cases[] = {
      {10.0f, 50.0f, 10.0f, 50.0f, 0},
      {10.0f, 50.0f, 11.0f, 50.0f, 70},
      {10.0f, 50.0f, 10.0f, 51.0f, 112},
      {10.0f, 50.0f, 10.5f, 50.5f, 66},
      {13.4f, 52.5f, 10.0f, 53.55f, 265},
      // A fraction of exactly one half goes up: 0.05 degrees of latitude are 5.6 km,
      // 1/224 degree is half a kilometre.
      {0.0f, 0.0f, 0.0f, 1.0f / 224.0f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeDistance(c.x1, c.y1, c.x2, c.y2), c.km) << c.x1 << "," << c.y1;
    EXPECT_EQ(placeDistance(c.x2, c.y2, c.x1, c.y1), c.km) << "reversed " << c.x1;
  }
}

std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\n";
  return s;
}

// The text dumps a run wrote, by file name.
using Dumps = std::map<std::string, std::string>;

// Line `row` (from 1) of a text dump.
std::string dumpRow(const std::string& dump, int row) {
  std::istringstream f(dump);
  std::string line;
  for (int i = 0; i < row && std::getline(f, line);) ++i;
  return line;
}

// The "KM" window's three interior rows (screen rows 24-26, from column 52) in a dump.
struct KmRows {
  std::string segments, total, length;
};
KmRows kmRows(const std::string& dump) {
  auto cut = [&](int row) { return utf8ToCp437(dumpRow(dump, row)).substr(51, 22); };
  return {cut(24), cut(25), cut(26)};
}

// Runs the command over a map of stripes in all colours and checks that every pixel
// and text cell is as before afterwards; returns the text dumps of the script.
Dumps measure(const std::string& script, bool mouse) {
  MapRig rig(script, mouse);
  for (int y = 0; y < kScreenHeight; ++y)
    fillBox(rig.platform.screen, {0, y, 639, y}, static_cast<uint8_t>(y % 16));
  const std::vector<uint8_t> before = rig.platform.screen.pixels;
  const std::string cells = rig.textCells();
  measureRoute(*rig.st);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  EXPECT_EQ(rig.textCells(), cells);
  EXPECT_EQ(rig.platform.mouseLimitLeft, 0);
  EXPECT_EQ(rig.platform.mouseLimitRight, 639);
  if (mouse) {
    EXPECT_TRUE(rig.display.pointerShown()) << "the pointer after the measurement";
  }
  EXPECT_EQ(rig.display.linesLeft(), 0u) << "the command ended before its script";
  Dumps dumps;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::ifstream f(entry.path());
    std::stringstream text;
    text << f.rdbuf();
    dumps[entry.path().filename().string()] = text.str();
  }
  return dumps;
}

TEST(MeasureRoute, KeysTwoSegmentsAndTwoEscapes) {
  // Esc in the start phase does nothing; Enter fixes the start at (175, 175).
  const Dumps d = measure(
      "textdump start.txt\nkey Esc\nkey Enter\ntextdump first.txt\n" + repeat("key Right", 5) +
          "textdump stretched.txt\nkey Enter\ntextdump second.txt\nkey Esc\nkey Esc\n",
      false);
  EXPECT_NE(dumpRow(d.at("start.txt"), 10).find("Cursor auf Start-"), std::string::npos);
  EXPECT_NE(dumpRow(d.at("start.txt"), 12).find("RETURN drücken."), std::string::npos);
  const KmRows first = kmRows(d.at("first.txt"));
  EXPECT_EQ(first.segments, " noch 44 Teilstrecken.");
  EXPECT_EQ(first.total, " 0                    ");
  // Five pixels east at the home window: 0.1376 degrees, 9.6 km; shown from column 2.
  EXPECT_EQ(kmRows(d.at("stretched.txt")).length, "  10                  ");
  const KmRows second = kmRows(d.at("second.txt"));
  EXPECT_EQ(second.segments.substr(0, 22), " noch 43 Teilstrecken.");
  EXPECT_EQ(second.total, " 10                   ");
}

TEST(MeasureRoute, TheCursorMarkAndTheRubberBandOnTheMap) {
  // Over black: the start cursor's two strokes in XOR colour 15 at (175, 175), the
  // segment line in XOR colour 13, each gone when it is closed.
  struct Case {
    const char* what;
    bool mouse;
    std::string script;
  } cases[] = {
      {"keys", false,
       "expect-pixel 175 175 15\nexpect-pixel 182 175 15\nexpect-pixel 175 182 15\n"
       "expect-pixel 176 176 0\nexpect-pixel 183 175 0\nkey Enter\nexpect-pixel 182 175 0\n" +
           repeat("key Right", 5) +
           "expect-pixel 175 175 13\nexpect-pixel 180 175 13\nexpect-pixel 181 175 0\nkey Esc\n"},
      {"mouse", true,
       "mouse 100 100 0\nmouse 100 100 1\nmouse 100 100 0\nmouse 140 120 0\n"
       "expect-pixel 100 100 13\nexpect-pixel 120 110 13\nexpect-pixel 140 120 13\n"
       "expect-pixel 120 100 0\nmouse 140 120 2\nmouse 140 120 0\n"},
  };
  for (const Case& c : cases) {
    MapRig rig(c.script, c.mouse);
    const std::vector<uint8_t> before = rig.platform.screen.pixels;
    measureRoute(*rig.st);
    EXPECT_EQ(rig.platform.screen.pixels, before) << c.what;
    EXPECT_EQ(rig.display.linesLeft(), 0u) << c.what;
  }
}

TEST(MeasureRoute, KeysCursorLinesAreXorAndTheStartCursorStaysOnTheScreen) {
  // Space switches to steps of 5: from three pixels off the top-left corner a step of 5
  // stops at the screen's edge, for the start cursor and for a segment's end.
  MapRig rig("key Space\n" + repeat("key Up", 40) + repeat("key Left", 40) + "key Space\n" +
                 repeat("key Down", 3) + repeat("key Right", 3) +
                 "key Space\nkey Up\nkey Left\nkey Enter\n" + repeat("key Right", 3) +
                 "key Space\nkey Left\nkey Down\nkey Esc\n",
             false);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  measureRoute(*rig.st);
  EXPECT_EQ(rig.count(2), kScreenWidth * kScreenHeight);
}

TEST(MeasureRoute, BackingOutTakesThePredecessorsLengthOutOfTheTotal) {
  const std::string five = repeat("key Right", 5);
  const Dumps d =
      measure("key Enter\n" + five + "key Enter\n" + five + "key Enter\ntextdump three.txt\n" +
                  "key Esc\ntextdump backtotwo.txt\nkey Esc\ntextdump backtoone.txt\n" + five +
                  "key Enter\ntextdump refixed.txt\nkey Esc\nkey Esc\n",
              false);
  EXPECT_EQ(kmRows(d.at("three.txt")).total.substr(0, 4), " 20 ");
  EXPECT_EQ(kmRows(d.at("three.txt")).segments.substr(0, 8), " noch 42");
  EXPECT_EQ(kmRows(d.at("backtotwo.txt")).total.substr(0, 4), " 10 ");
  EXPECT_EQ(kmRows(d.at("backtotwo.txt")).segments.substr(0, 8), " noch 43");
  EXPECT_EQ(kmRows(d.at("backtotwo.txt")).length.substr(0, 4), "  10");
  EXPECT_EQ(kmRows(d.at("backtoone.txt")).total.substr(0, 4), " 0  ");
  EXPECT_EQ(kmRows(d.at("backtoone.txt")).segments.substr(0, 8), " noch 44");
  // The first segment, now ten pixels long, fixed again: 19 km, counted once.
  EXPECT_EQ(kmRows(d.at("refixed.txt")).total.substr(0, 4), " 19 ");
}

TEST(MeasureRoute, KeysAtMostFortyFiveSegments) {
  // 44 fixed one-pixel segments make the 45th the one stretched; a further Enter is
  // ignored, so 45 presses of Esc end the measurement.
  const Dumps d =
      measure("key Enter\n" + repeat("key Right\nkey Enter", 44) + "textdump full.txt\n" +
                  "key Enter\ntextdump still.txt\n" + repeat("key Esc", 45),
              false);
  EXPECT_EQ(kmRows(d.at("full.txt")).segments, " noch 0 Teilstrecken. ");
  EXPECT_EQ(kmRows(d.at("still.txt")).segments, " noch 0 Teilstrecken. ");
}

// With a mouse present, a key before the start is set hands the measurement to the
// keys, the key counting as their first: the start cursor one pixel right of (175, 175).
TEST(MeasureRoute, AKeyBeforeTheMouseStartMeasuresWithTheKeys) {
  const Dumps d =
      measure("mouse 100 100 0\nkey Left\ntextdump start.txt\nkey Enter\n" +
                  repeat("key Right", 5) + "textdump stretched.txt\nkey Enter\nkey Esc\nkey Esc\n",
              true);
  EXPECT_NE(dumpRow(d.at("start.txt"), 10).find("Cursor auf Start-"), std::string::npos);
  // Five pixels east of the start, as in the keyboard case.
  EXPECT_EQ(kmRows(d.at("stretched.txt")).length, "  10                  ");
}

TEST(MeasureRoute, MouseTwoSegmentsAndOneRightClick) {
  const Dumps d = measure(
      "mouse 100 100 1\nmouse 100 100 0\ntextdump start.txt\nmouse 100 100 1\n"
      "mouse 100 100 0\ntextdump first.txt\nmouse 136 100 0\ntextdump stretched.txt\n"
      "mouse 136 100 1\nmouse 136 100 0\nmouse 136 150 0\ntextdump second.txt\n"
      "mouse 136 150 2\nmouse 136 150 0\n",
      true);
  EXPECT_NE(dumpRow(d.at("start.txt"), 10).find("Maus auf Startposition"), std::string::npos);
  EXPECT_NE(dumpRow(d.at("start.txt"), 12).find("linke Taste drücken."), std::string::npos);
  EXPECT_EQ(kmRows(d.at("first.txt")).segments, " noch 44 Teilstrecken.");
  // 36 pixels east: 0.991 degrees, 69.4 km; the mouse shows it from column 1.
  EXPECT_EQ(kmRows(d.at("stretched.txt")).length, " 69                   ");
  const KmRows second = kmRows(d.at("second.txt"));
  EXPECT_EQ(second.segments, " noch 43 Teilstrecken.");
  EXPECT_EQ(second.total, " 69                   ");
  // 50 pixels south: 0.898 degrees, 100.6 km.
  EXPECT_EQ(second.length, " 101                  ");
}

TEST(MeasureRoute, MouseTotalsPassSixteenBitsAndTheFortySixthClickIsIgnored) {
  // 45 segments across the whole map, corner to corner; each fixed one is 1158 km.
  // Each segment: the release of the press that opened it, the move, the press fixing it.
  const char* const corners[2] = {"0 16", "357 479"};
  std::string script = "mouse 0 16 0\nmouse 0 16 1\n";
  for (int i = 1; i <= 45; ++i) {
    script += std::string("mouse ") + corners[(i - 1) % 2] + " 0\nmouse " + corners[i % 2] +
              " 0\nmouse " + corners[i % 2] + " 1\n";
  }
  script += "textdump full.txt\nmouse 0 16 2\nmouse 0 16 0\n";
  const Dumps d = measure(script, true);
  EXPECT_EQ(placeDistance(5.7f, 55.3f, 5.7f + 357 * 9.8f / 356, 55.3f - 463 * 8.3f / 462), 1158);
  const KmRows full = kmRows(d.at("full.txt"));
  EXPECT_EQ(full.segments.substr(0, 8), " noch 0 ");
  EXPECT_EQ(full.total.substr(0, 7), " 50952 ");  // 44 x 1158
}

}  // namespace
}  // namespace vemo
