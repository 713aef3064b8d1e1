// The zoom: mouse and keyboard selections, the 15-pixel rule with its message, the
// height rule and the mouse confinement.
#include "map/zoom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "map_rig.h"

namespace vemo {
namespace {

using testing::MapRig;

std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\n";
  return s;
}

std::string readFile(const std::string& name) {
  std::ifstream f(name);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Outcome {
  ZoomSelection sel;
  MapView before, after;
  bool refusedMessage;
};

// Runs the zoom with a script; a refusal's message box is dumped to "box.txt" and
// confirmed with Enter by the script.
Outcome runZoom(const std::string& script, bool mouse) {
  // The zoom first waits for the buttons to be up: the script's first line says so.
  MapRig rig((mouse ? "mouse 100 100 0\n" : "") + script, mouse);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  Outcome o;
  o.before = rig.st->view;
  zoomMap(*rig.st);
  o.sel = rig.st->zoom;
  o.after = rig.st->view;
  o.refusedMessage = readFile("box.txt").find("FEHLER:   Zoomfaktor zu gross") != std::string::npos;
  EXPECT_EQ(rig.platform.mouseLimitLeft, 0);
  EXPECT_EQ(rig.platform.mouseLimitRight, 639);
  return o;
}

const char* const kConfirm = "textdump box.txt\nkey Enter\n";

bool sameWindow(const MapView& a, const MapView& b) {
  return a.west == b.west && a.east == b.east && a.north == b.north && a.south == b.south;
}

TEST(Zoom, MouseSelectionsAndTheFifteenPixelRule) {
  struct Case {
    const char* what;
    std::string script;
    bool accepted;
    ZoomSelection sel;
  } cases[] = {
      {"15 wide",
       "mouse 100 100 1\nmouse 115 300 1\nmouse 115 300 0\n",
       true,
       {100, 100, 115, 120}},
      {"14 wide",
       std::string("mouse 100 100 1\nmouse 114 100 1\nmouse 114 100 0\n") + kConfirm,
       false,
       {100, 100, 114, 118}},
      {"press and release without moving",
       std::string("mouse 100 100 1\nmouse 100 100 0\n") + kConfirm,
       false,
       {100, 100, 100, 100}},
      {"dragged back left of the corner",
       std::string("mouse 100 100 1\nmouse 200 100 1\nmouse 90 100 1\nmouse 90 100 0\n") + kConfirm,
       false,
       {100, 100, 100, 100}},
      {"confined to the map",
       "mouse 300 100 1\nmouse 600 100 1\nmouse 600 100 0\n",
       true,
       {300, 100, 357, 175}},
      {"height clipped at the map bottom",
       std::string("mouse 100 470 1\nmouse 200 470 1\nmouse 200 470 0\n") + kConfirm,
       false,
       {100, 470, 106, 478}},
  };
  for (const Case& c : cases) {
    const Outcome o = runZoom(c.script, true);
    EXPECT_EQ(o.sel.x1, c.sel.x1) << c.what;
    EXPECT_EQ(o.sel.y1, c.sel.y1) << c.what;
    EXPECT_EQ(o.sel.x2, c.sel.x2) << c.what;
    EXPECT_EQ(o.sel.y2, c.sel.y2) << c.what;
    EXPECT_EQ(o.refusedMessage, !c.accepted) << c.what;
    if (c.accepted) {
      const auto [west, north] = screenToWorld(o.before, c.sel.x1, c.sel.y1);
      const auto [east, south] = screenToWorld(o.before, c.sel.x2, c.sel.y2);
      EXPECT_EQ(o.after.west, west) << c.what;
      EXPECT_EQ(o.after.north, north) << c.what;
      EXPECT_EQ(o.after.east, east) << c.what;
      EXPECT_EQ(o.after.south, south) << c.what;
    } else {
      EXPECT_TRUE(sameWindow(o.before, o.after)) << c.what;
    }
  }
}

TEST(Zoom, MouseOutlineFollowsTheDragAndIsGoneAfterwards) {
  MapRig rig("mouse 100 100 1\nmouse 150 100 1\nmouse 150 100 1\nmouse 150 100 0\n", true);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  const std::vector<uint8_t> before = rig.platform.screen.pixels;
  ZoomSelection sel;
  selectRectangle(*rig.st, sel, -1);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  EXPECT_EQ(sel.x2, 150);
  // Drawn on its own, the outline's corners and edges are where xorOutline puts them.
  xorOutline(*rig.st, sel);
  EXPECT_EQ(rig.pixel(sel.x2, sel.y2), 2 ^ 15);
  EXPECT_EQ(rig.pixel(sel.x1, (sel.y1 + sel.y2) / 2), 2 ^ 15);
  EXPECT_EQ(rig.pixel((sel.x1 + sel.x2) / 2, sel.y1), 2 ^ 15);
  xorOutline(*rig.st, sel);
  EXPECT_EQ(rig.platform.screen.pixels, before);
}

TEST(Zoom, KeyboardStepsStopAtPixelOneAndSpaceTogglesTheStep) {
  // Step 5 to (5, 5), then single steps: four more reach 1, the rest stop there.
  const std::string corner = "key Space\n" + repeat("key Left", 19) + repeat("key Up", 19) +
                             "key Space\n" + repeat("key Left", 6) + repeat("key Up", 6) +
                             "key Enter\n";
  struct Case {
    const char* what;
    std::string widen;
    bool accepted;
    int x2, y2;
  } cases[] = {
      {"15 single steps", repeat("key Right", 15) + "key Enter\n", true, 16, 21},
      {"three steps of 5", "key Space\n" + repeat("key Right", 3) + "key Enter\n", true, 16, 21},
      {"14 single steps", repeat("key Right", 14) + "key Enter\n" + kConfirm, false, 15, 19},
  };
  for (const Case& c : cases) {
    const Outcome o = runZoom(corner + c.widen, false);
    EXPECT_EQ(o.sel.x1, 1) << c.what;
    EXPECT_EQ(o.sel.y1, 1) << c.what;
    EXPECT_EQ(o.sel.x2, c.x2) << c.what;
    EXPECT_EQ(o.sel.y2, c.y2) << c.what;
    EXPECT_EQ(o.refusedMessage, !c.accepted) << c.what;
    EXPECT_EQ(sameWindow(o.before, o.after), !c.accepted) << c.what;
  }
}

// With a mouse present, a key before the left button hands the selection to the keys,
// the key counting as their first: a keyboard user can zoom, and leave, all the same.
TEST(Zoom, AKeyBeforeTheMouseButtonSelectsWithTheKeys) {
  const Outcome o =
      runZoom("key Right\nkey Enter\n" + repeat("key Right", 20) + "key Enter\n", true);
  EXPECT_EQ(o.sel.x1, 101);
  EXPECT_EQ(o.sel.y1, 100);
  EXPECT_EQ(o.sel.x2, 121);
  EXPECT_FALSE(o.refusedMessage);
  EXPECT_FALSE(sameWindow(o.before, o.after));
}

TEST(Zoom, KeyboardOutlineStaysAndTheCornerMarkIsGone) {
  MapRig rig("key Enter\n" + repeat("key Right", 20) + "key Enter\n", false);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  ZoomSelection sel;
  selectRectangle(*rig.st, sel, 0);
  EXPECT_EQ(sel.x1, 100);
  EXPECT_EQ(sel.x2, 120);
  EXPECT_EQ(rig.pixel(120, sel.y2), 2 ^ 15);
  EXPECT_EQ(rig.pixel(100, 110), 2 ^ 15);
  xorOutline(*rig.st, sel);
  EXPECT_EQ(rig.count(2), kScreenWidth * kScreenHeight);  // no corner mark left over
}

TEST(Zoom, NothingOfTheKeyboardOutlineStaysAfterTheZoom) {
  // Corners at 100 and at 440 (the outline then crosses the side windows and the
  // "Zoomen" window); accepted and refused selections alike.
  const struct {
    std::string script;
    bool accepted;
  } cases[] = {
      {"key Enter\n" + repeat("key Right", 30) + "key Enter\n", true},
      {"key Space\n" + repeat("key Right", 68) + "key Enter\nkey Space\n" + repeat("key Right", 6) +
           "key Enter\n",
       true},
      {"key Space\n" + repeat("key Right", 68) + "key Enter\n" + repeat("key Right", 5) +
           "key Enter\n" + kConfirm,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    MapRig rig(c.script, false);
    fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
    const MapView before = rig.st->view;
    zoomMap(*rig.st);
    EXPECT_EQ(!sameWindow(before, rig.st->view), c.accepted);
    EXPECT_GT(rig.st->zoom.x2, rig.st->zoom.x1);
    EXPECT_EQ(rig.count(2), kScreenWidth * kScreenHeight);
  }
}

TEST(Zoom, HeightKeepsTheViewportProportionsWithinTheMap) {
  struct Case {
    int x1, y1, x2;
    int wantX2, wantY2;
  } cases[] = {
      {100, 100, 100, 100, 100}, {100, 100, 115, 115, 120}, {2, 16, 358, 353, 477},
      {100, 400, 200, 159, 477}, {100, 478, 200, 100, 478}, {100, 479, 200, 100, 479},
  };
  for (const Case& c : cases) {
    ZoomSelection sel{c.x1, c.y1, c.x1, c.y1};
    deriveCorner(sel, c.x2, 478);
    EXPECT_EQ(sel.x2, c.wantX2) << c.x1 << "," << c.y1 << "->" << c.x2;
    EXPECT_EQ(sel.y2, c.wantY2) << c.x1 << "," << c.y1 << "->" << c.x2;
    EXPECT_LE(sel.y2, std::max(478, c.y1));
  }
}

}  // namespace
}  // namespace vemo
