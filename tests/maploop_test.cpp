// The map screen loop driven by scripted input: the place pointer's toggle by space and
// right button (a left click leaves it), no pointer for places without a position or
// outside the window, and browsing a table of one place.
#include "shell/maploop.h"

#include <gtest/gtest.h>

#include "map_rig.h"
#include "platform/display.h"

namespace vemo {
namespace {

using testing::MapRig;
using testing::place;

// A pixel on the pointer's horizontal leader, left of the place panel.
constexpr int kLeaderX = 350, kLeaderY = 35;

// Runs the loop until the script is used up.
void runLoop(MapRig& rig) {
  int handle = kButtonBarWindow;
  openWindow(rig.st->kit, 46, 30, 80, 34, 2, 0x74, "", handle);
  EXPECT_THROW(mapScreenLoop(*rig.st), ScriptEnded);
}

bool pointerShown(const MapRig& rig) {
  return rig.pixel(kLeaderX, kLeaderY) == 12;  // XOR 12 over the black screen
}

TEST(MapScreenPointer, SpaceOrRightButtonShowsItAKeyOrRightButtonRemovesIt) {
  // Once the pointer is drawn or removed, the program first waits for the buttons to be
  // up, then for the next key or button: "expect-pixel" waits for the drawing, and a
  // "mouse 1 1 0" after it is the buttons-up state, so that the click or key after it
  // reaches the next wait.
  const struct {
    const char* script;
    bool shown;
  } cases[] = {
      {"key Space\nexpect-pixel 350 35 12\n", true},
      {"click 100 100 right\nexpect-pixel 350 35 12\n", true},
      {"key Space\nexpect-pixel 350 35 12\nmouse 1 1 0\nclick 100 100\n", true},
      {"key Space\nexpect-pixel 350 35 12\nkey a\n", false},
      {"key Space\nexpect-pixel 350 35 12\nmouse 1 1 0\nclick 100 100 right\n", false},
      {"click 100 100 right\nexpect-pixel 350 35 12\nmouse 1 1 0\nclick 100 100 right\n", false},
      {"key Space\nexpect-pixel 350 35 12\nkey a\nexpect-pixel 350 35 0\nkey Space\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    MapRig rig(c.script);
    rig.createPlaces({place("10115 ", "Berlin", 13.4, 52.5)});
    runLoop(rig);
    EXPECT_EQ(pointerShown(rig), c.shown);
  }
}

TEST(MapScreenPointer, NoneForAPlaceWithoutPositionOrOutsideTheWindow) {
  for (double lon : {0.0, 16.0}) {
    SCOPED_TRACE(lon);
    MapRig rig("key Space\nclick 100 100 right\n");
    rig.createPlaces({place("10115 ", "Irgendwo", lon, 52.5)});
    runLoop(rig);
    EXPECT_FALSE(pointerShown(rig));
  }
}

TEST(MapScreenPointer, WithoutAMouseDriverClicksDoNothing) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse);
    // A click on the menu button, then the right button over the map.
    MapRig rig("click 400 445\nmouse 1 1 0\nclick 100 100 right\nmouse 1 1 0\nmouse 1 1 0\n",
               mouse);
    rig.createPlaces({place("10115 ", "Berlin", 13.4, 52.5)});
    runLoop(rig);
    const std::string title = testing::textAt(rig.platform, 10, 7, 19, -1, 10);
    EXPECT_EQ(title == "Haupt-Men\x81", mouse) << title;
    if (!mouse) {
      EXPECT_FALSE(pointerShown(rig));
    }
  }
}

TEST(MapScreenBrowse, OnePlaceStaysCurrentBothWays) {
  // Field 2 is the previous place, field 3 the next.
  MapRig rig("key Tab\nkey Enter\nkey Enter\nkey Tab\nkey Enter\nkey Enter\n");
  rig.createPlaces({place("10115 ", "Berlin", 13.4, 52.5)});
  runLoop(rig);
  EXPECT_EQ(getText(rig.st->placeRecord.F1), "10115 ");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 0, 6), "10115 ");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 1, 6), "Berlin");
}

TEST(MapScreenStart, ThePlaceOfTheLastRunIsCurrentWhenTheTableHasItsCode) {
  // Characters 20-25 of the delimiter text hold the code "Ende" stored; blank, unknown
  // or garbled, the first place is current.
  const struct {
    const char* stored;
    const char* plz;
    const char* name;
  } cases[] = {
      {"99998 ", "99998 ", "Weinbergen"},    {"10115 ", "10115 ", "Berlin"},
      {"      ", "01067 ", "Dresden"},       {"55555 ", "01067 ", "Dresden"},
      {"\0\0\0\0\0\0", "01067 ", "Dresden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    MapRig rig;
    rig.createPlaces({place("01067 ", "Dresden", 13.7, 51.0), place("10115 ", "Berlin", 13.4, 52.5),
                      place("10115 ", "Berlin Mitte", 13.4, 52.5),
                      place("99998 ", "Weinbergen", 10.6, 51.2)});
    setText(rig.st->settings.delimiterText, ";");
    for (size_t i = 0; i < 6; ++i) rig.st->settings.delimiterText[19 + i] = c.stored[i];
    runLoop(rig);
    EXPECT_EQ(getText(rig.st->placeRecord.F1), c.plz);
    EXPECT_EQ(trimmedText(rig.st->placeRecord.F2), c.name);
  }
}

}  // namespace
}  // namespace vemo
