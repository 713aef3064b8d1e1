// The busy box as an exact toggle of the screen, shown and hidden by name, and replaceAll.
#include "state/boxes.h"

#include <gtest/gtest.h>

#include "map_rig.h"

namespace vemo {
namespace {

using testing::MapRig;

TEST(BusyBox, ShowsItsTextAndTwoCallsRestoreTheScreenExactly) {
  MapRig rig;
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 3);
  fillBox(rig.platform.screen, {400, 170, 600, 290}, 5);
  const std::vector<uint8_t> before = rig.platform.screen.pixels;
  const std::string textBefore = rig.textCells();

  busyBox(*rig.st);
  EXPECT_TRUE(rig.st->busyShown);
  EXPECT_NE(rig.platform.screen.pixels, before);
  // Interior cell (1, 2) of the box framed at columns 50-74, rows 13-20.
  EXPECT_EQ(testing::textAt(rig.platform, 50, 13, 1, 2, 21), "    Computer aktiv   ");
  EXPECT_EQ(testing::textAt(rig.platform, 50, 13, 1, 3, 21), "    - bitte WARTEN ! ");
  EXPECT_EQ(rig.platform.text.at(56, 16).attr, 0xFC);

  busyBox(*rig.st);
  EXPECT_FALSE(rig.st->busyShown);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  EXPECT_EQ(rig.textCells(), textBefore);
}

TEST(BusyBox, ShownTwiceIsOneBoxAndHidingAHiddenBoxChangesNothing) {
  MapRig rig;
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 3);
  const std::vector<uint8_t> before = rig.platform.screen.pixels;

  hideBusyBox(*rig.st);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  showBusyBox(*rig.st);
  const std::vector<uint8_t> shown = rig.platform.screen.pixels;
  showBusyBox(*rig.st);
  EXPECT_EQ(rig.platform.screen.pixels, shown);
  hideBusyBox(*rig.st);
  EXPECT_FALSE(rig.st->busyShown);
  EXPECT_EQ(rig.platform.screen.pixels, before);
  EXPECT_TRUE(rig.st->busySaveBuffer.areas.empty());
}

TEST(ReplaceAll, Cases) {
  struct Case {
    std::string text, pattern, replacement, expected;
  } cases[] = {
      {"\\s74rot\\s70 und \\s74rot\\s70", "\\s74", "", "rot\\s70 und rot\\s70"},
      {"banana", "a", "aa", "baanaanaa"},
      {"", "a", "b", ""},
      {"Abc abc", "A?C", "x", "x x"},  // "?" any character, letters in any case
      {"aaa", "aa", "", "a"},          // no overlapping matches
      {"text", "", "x", "text"},       // an empty pattern changes nothing
      {"end.", ".", "!", "end!"},      // a match at the very end
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    replaceAll(t, c.pattern, c.replacement);
    EXPECT_EQ(t, c.expected) << c.text << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace vemo
