// Places on the map: the window edges of the latitude walk, unfixed places, the size
// minimums, the dialog's cancel, the neighbour list and the pointer.
#include "map/places_draw.h"

#include <gtest/gtest.h>

#include <limits>

#include "map_rig.h"
#include "platform/cp437.h"

namespace vemo {
namespace {

using testing::MapRig;
using testing::place;

// Distinct colours let a pixel or a count tell which drawing step produced it.
constexpr uint8_t kBackground = 2, kPlaces = 4, kHighlighted = 5, kText = 14;

// Fills the place table and gives each kind of drawing its own colour. Tests that change the view
// afterwards must apply it to the screen again.
void prepare(MapRig& rig, std::initializer_list<PlaceRecord> places) {
  rig.createPlaces(places);
  ProgramSettings& s = rig.st->settings;
  s.colourPlaces = kPlaces;
  s.colourPlacesHighlighted = kHighlighted;
  s.colourText = kText;
  // A font whose every glyph is a full 4 x 8 block.
  for (size_t i = 1; i < rig.st->font.glyphs.size(); ++i) rig.st->font.glyphs[i] = 0xFF;
  rig.st->font.textColour = kText;
  fillBox(rig.platform.screen, {0, 0, 639, 479}, kBackground);
  // Without a colour argument this sets the viewport and world window but keeps the background
  // just filled.
  applyMapView(rig.platform.screen, rig.st->view);
}

// Looks the place up through the rig's current view, so the result follows any change a test makes
// to the window.
uint8_t pixelAt(const MapRig& rig, double lon, double lat) {
  const auto [x, y] = worldToScreen(rig.st->view, static_cast<float>(lon), static_cast<float>(lat));
  return rig.pixel(x, y);
}
// The pixel two to the right of a place: inside its name's first glyph.
uint8_t labelAt(const MapRig& rig, double lon, double lat) {
  const auto [x, y] = worldToScreen(rig.st->view, static_cast<float>(lon), static_cast<float>(lat));
  return rig.pixel(x + 2, y + 1);
}

// The outside places lie 0.001 degrees beyond an edge, less than a tenth of a pixel, so they would
// round onto the edge pixel and not be clipped. Only a comparison of the coordinates themselves
// keeps them out, which the count of four discs checks.
TEST(DrawPlaces, PlacesOnTheWindowEdgesAreDrawnAndJustOutsideAreNot) {
  MapRig rig;
  prepare(rig, {place("1", "W", 5.7, 50.0), place("2", "W-", 5.699, 52.0),
                place("3", "N", 10.0, 55.3), place("4", "N+", 12.0, 55.301),
                place("5", "S", 8.0, 47.0), place("6", "S-", 9.0, 46.999),
                place("7", "E", 15.5, 49.0), place("8", "E+", 15.501, 51.0, 1, 1)});
  // The options are discs on or off, the smallest size for a disc, names on or off and the
  // smallest size for a name.
  drawPlacesWith(*rig.st, {true, 1, false, 1});
  EXPECT_EQ(pixelAt(rig, 5.7, 50.0), kPlaces);
  EXPECT_EQ(pixelAt(rig, 10.0, 55.3), kPlaces);
  EXPECT_EQ(pixelAt(rig, 8.0, 47.0), kPlaces);
  EXPECT_EQ(pixelAt(rig, 15.5, 49.0), kPlaces);
  EXPECT_EQ(rig.count(kPlaces), 4);  // one-pixel discs at this size and scale
  EXPECT_EQ(rig.count(kHighlighted), 0);
  EXPECT_EQ(rig.count(kText), 0);  // names off
}

TEST(DrawPlaces, UnfixedPlacesAreSkippedAndShownAsNotFixed) {
  MapRig rig;
  prepare(rig, {place("1", "Nirgendwo", 0.0, 50.0), place("2", "Da", 0.5, 50.0)});
  MapView& v = rig.st->view;
  // Longitude 0 marks a place without a position. The window is moved to contain it, so that the
  // place is skipped for that reason and not for lying outside; the place at 0.5 shows that
  // drawing works here.
  v.west = -1;
  v.east = 1;
  recentre(v);
  applyMapView(rig.platform.screen, v);
  drawPlacesWith(*rig.st, {true, 1, true, 1});
  EXPECT_EQ(pixelAt(rig, 0.0, 50.0), kBackground);
  EXPECT_EQ(labelAt(rig, 0.0, 50.0), kBackground);
  EXPECT_EQ(pixelAt(rig, 0.5, 50.0), kPlaces);
  EXPECT_EQ(labelAt(rig, 0.5, 50.0), kText);
  // The progress line is blanked for 16 characters at the end.
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 2, 16), std::string(16, ' '));

  rig.st->placeRecord = place("1", "Nirgendwo", 0.0, 50.0);
  showCurrentPlace(*rig.st);
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 0, 6), "1     ");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 2, 13), "nicht fixiert");
  // Outside on both axes: 20 is east of the centre longitude 0, and 40 is south of the centre
  // latitude 51.15.
  rig.st->placeRecord = place("2", "Da", 20.0, 40.0);
  showCurrentPlace(*rig.st);
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 2, 20), cp("südöstlich          "));
}

// The progress line ends as printing every place's name would leave it: the last place
// drawn, its first 16 characters blanked.
TEST(DrawPlaces, TheProgressLineEndsWithTheLastPlaceDrawn) {
  // The table is walked by latitude, so Oberhausen-Rheinhaus at 54 is drawn last, while the place
  // at 56 lies north of the window and must not reach the line. Its name has 20 characters;
  // blanking 16 leaves "haus", which neither other name could leave behind.
  MapRig rig;
  prepare(rig, {place("1", "Suedlicher Ort Aaaa", 10.0, 48.0),
                place("2", "Oberhausen-Rheinhaus", 10.0, 54.0),
                place("3", "Nordwaerts draussen", 10.0, 56.0)});
  drawPlacesWith(*rig.st, {true, 1, false, 1});
  EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 2, 20), std::string(16, ' ') + "haus");
}

// A minimum includes its own value: size 10 passes a minimum of 10, size 1 does not. Discs and
// names are decided separately, so a place may get one without the other. The flag after the size
// selects the highlighted colour.
TEST(DrawPlaces, SizeMinimumsChooseDiscsAndNames) {
  struct Case {
    PlaceDrawOptions options;
    bool smallDisc, smallName, bigDisc, bigName;
  } cases[] = {
      {{true, 1, true, 1}, true, true, true, true},
      {{true, 10, true, 10}, false, false, true, true},
      {{true, 1, true, 10}, true, false, true, true},
      {{false, 1, true, 1}, false, true, false, true},
  };
  for (const Case& c : cases) {
    MapRig rig;
    // Even size 10 gives a radius of only 10 / 1000 degree, about 0.36 pixels, so no disc reaches
    // the label pixel two columns to the right.
    rig.st->settings.markerScale = 1000;  // small discs, clear of the names
    prepare(rig, {place("1", "Klein", 8.0, 50.0, 1), place("2", "Gross", 12.0, 52.0, 10, 1)});
    drawPlacesWith(*rig.st, c.options);
    EXPECT_EQ(pixelAt(rig, 8.0, 50.0) == kPlaces, c.smallDisc);
    EXPECT_EQ(labelAt(rig, 8.0, 50.0) == kText, c.smallName);
    EXPECT_EQ(pixelAt(rig, 12.0, 52.0) == kHighlighted, c.bigDisc);
    EXPECT_EQ(labelAt(rig, 12.0, 52.0) == kText, c.bigName);
  }
}

TEST(DrawPlaces, DiscRadiusFollowsSizeScaleAndZoom) {
  MapRig rig;
  prepare(rig, {place("1", "Rund", 10.0, 51.0, 10)});
  rig.st->settings.markerScale = 18;  // radius 10/18 degree of longitude
  drawPlacesWith(*rig.st, {true, 1, false, 1});
  const float pixelsPerDegree = 356.0f / 9.8f;
  // 10 / 18 * 36.33 is about 20.2, cut to 20. The checks probe one pixel inside and two outside,
  // leaving room for rounding at the rim.
  const int radius = static_cast<int>(10.0f / 18.0f * pixelsPerDegree);
  const auto [x, y] = worldToScreen(rig.st->view, 10.0f, 51.0f);
  EXPECT_EQ(rig.pixel(x + radius - 1, y), kPlaces);
  EXPECT_EQ(rig.pixel(x, y - radius + 1), kPlaces);  // round on the screen, filled
  EXPECT_EQ(rig.pixel(x + radius + 2, y), kBackground);
  // A degree of latitude covers about 55.7 pixels against 36.3 for longitude. A radius scaled
  // separately for each axis would reach some 30 pixels up and colour this point.
  EXPECT_EQ(rig.pixel(x, y - radius - 2), kBackground);
}

// The dialog opens on field 1, the disc switch, so five tabs reach cancel and four reach OK. Space
// in the last case turns the discs off before confirming. Size 10 passes both of the dialog's
// starting minimums.
TEST(DrawPlaces, DialogCancelDrawsNothingAndOkDraws) {
  // Tab to the cancel button (field 6) or the OK button (field 5) and press Enter.
  struct Case {
    const char* script;
    bool named, disc;
  } cases[] = {
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", false, false},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", true, true},
      {"key Space\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", true, false},
  };
  for (const Case& c : cases) {
    MapRig rig(c.script);
    prepare(rig, {place("1", "Hier", 10.0, 51.0, 10)});
    // drawPlaces must leave the table on the index it found, whether the dialog is confirmed or
    // cancelled.
    setIndex(rig.st->tables, kPlaceTable, "ORT");
    const std::vector<uint8_t> before = rig.platform.screen.pixels;
    drawPlaces(*rig.st);
    EXPECT_EQ(currentIndex(rig.st->tables, kPlaceTable), "ORT") << c.script;
    EXPECT_EQ(labelAt(rig, 10.0, 51.0) == kText, c.named) << c.script;
    EXPECT_EQ(pixelAt(rig, 10.0, 51.0) == kPlaces, c.disc) << c.script;
    if (!c.named) {
      // Cancelling must also put back every pixel the dialog covered, not just skip the places.
      EXPECT_EQ(rig.platform.screen.pixels, before);
    }
  }
}

TEST(DrawPlaces, DialogStartsWithTheValuesLastConfirmed) {
  // First OK unchanged; then disc minimum 3, names off, name minimum 9 and OK; then a
  // change cancelled; then OK unchanged again.
  MapRig rig(
      "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n"
      "key Tab\nkey Right\nkey Right\nkey Tab\nkey Space\nkey Tab\nkey Left\nkey Tab\n"
      "key Enter\n"
      "key Space\nkey Tab\nkey Right\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n"
      "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  // One script feeds all four dialogs, so each must consume exactly its own keys. In the second,
  // two Rights raise the disc minimum from 3 to 5 and one Left lowers the name minimum from 9 to
  // 8.
  prepare(rig, {place("1", "Hier", 10.0, 51.0, 3)});
  const struct {
    bool discs;
    int discMinimum;
    bool names;
    int nameMinimum;
  } expected[] = {
      {true, 3, true, 9}, {true, 5, false, 8}, {true, 5, false, 8}, {true, 5, false, 8}};
  // The third round's changes end on cancel and are dropped. The fourth confirms without editing,
  // so it would store them if the dialog had kept them.
  for (const auto& e : expected) {
    drawPlaces(*rig.st);
    const PlaceDrawOptions& o = rig.st->placeDrawOptions;
    EXPECT_EQ(o.discs, e.discs);
    EXPECT_EQ(o.discMinimum, e.discMinimum);
    EXPECT_EQ(o.names, e.names);
    EXPECT_EQ(o.nameMinimum, e.nameMinimum);
  }
}

// The limit applies to each axis separately and includes the edge: Nordrand is 0.3 away in both
// directions and is listed, though its straight distance is about 0.42. One ten-thousandth of a
// degree more on either axis excludes a place.
TEST(ListNeighbours, ListsPlacesWithinExactlyPointThreeDegrees) {
  MapRig rig;
  prepare(rig, {place("50000 ", "Mitte", 10.0, 50.0), place("50001 ", "Nordrand", 10.3, 50.3),
                place("50002 ", "Suedrand", 9.7, 49.7), place("50003 ", "Zuweit", 10.3001, 50.0),
                place("50004 ", "Zuhoch", 10.0, 50.3001), place("50005 ", "Fern", 12.0, 50.1)});
  ProgramState& st = *rig.st;
  st.placeRecord = place("50000 ", "Mitte", 10.0, 50.0);
  // The index and current row are set up because listNeighbours moves through the same table and
  // has to restore both; the checks after the list read them back.
  setIndex(st.tables, kPlaceTable, "PLZ");
  seekEq(st.tables, kPlaceTable, "50000 ");
  listNeighbours(st);
  // Listed in latitude order, each scrolling the earlier ones up; the last at row 19.
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 19, 14), "50001 Nordrand");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 18, 11), "50000 Mitte");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 17, 14), "50002 Suedrand");
  // A blank row above the three entries shows that nothing else was listed.
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 16, 10), std::string(10, ' '));
  EXPECT_EQ(currentIndex(st.tables, kPlaceTable), "PLZ");
  PlaceRecord now;
  retrieve(st.tables, kPlaceTable, now);
  EXPECT_EQ(getText(now.F1), "50000 ");

  st.settings.showNeighbours = 0;  // switched off: the list stays as it is
  // Fern would list at least itself, so an unchanged bottom row proves that nothing was printed.
  st.placeRecord = place("50005 ", "Fern", 12.0, 50.1);
  listNeighbours(st);
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 19, 14), "50001 Nordrand");
}

TEST(ListNeighbours, PlacesBeyondAnyRealPositionHaveNone) {
  MapRig rig;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // The copies are made before any extreme value is set, so each record ends up with just one: top
  // and bottom in latitude, west in longitude.
  PlaceRecord top = place("60000 ", "Oben", 10.0, 50.0), bottom = top, west = top;
  top.F4 = kMax;
  bottom.F4 = kMin;
  west.F3 = kMin;
  setText(bottom.F1, "60001 ");
  setText(west.F1, "60002 ");
  prepare(rig, {top, bottom, west, place("60003 ", "Normal", 10.0, 50.0)});
  ProgramState& st = *rig.st;
  for (const PlaceRecord& odd : {top, bottom, west}) {
    SCOPED_TRACE(getText(odd.F1));
    st.placeRecord = odd;
    setIndex(st.tables, kPlaceTable, "PLZ");
    seekEq(st.tables, kPlaceTable, getText(odd.F1));
    // Adding 0.3 degrees to the largest 64-bit value, or subtracting it from the smallest, would
    // overflow. Such a place gets an empty list, without even itself, and the table still returns
    // to its row.
    listNeighbours(st);  // no overflow of the window's sums (the sanitizer pass watches)
    EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 19, 12), std::string(12, ' '));
    PlaceRecord now;
    retrieve(st.tables, kPlaceTable, now);
    EXPECT_EQ(getText(now.F1), getText(odd.F1));
  }
  // An ordinary place beside them lists itself only.
  st.placeRecord = place("60003 ", "Normal", 10.0, 50.0);
  // The west record shares latitude 50.0 with this place, so only its longitude keeps it off the
  // list.
  listNeighbours(st);
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 19, 12), "60003 Normal");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, 18, 12), std::string(12, ' '));
}

// The pointer is drawn by XOR with 12, so a second drawing at the same position undoes the first:
// 2 XOR 12 is 14, and 14 XOR 12 is 2 again. It needs no place in the table, only a pixel.
TEST(PlacePointer, DrawnTwiceRestoresTheScreen) {
  MapRig rig;
  prepare(rig, {});
  const std::vector<uint8_t> before = rig.platform.screen.pixels;
  drawPlacePointer(*rig.st, 180, 247);
  EXPECT_NE(rig.platform.screen.pixels, before);
  EXPECT_EQ(rig.pixel(180, 247), kBackground ^ 12);
  // Column 365 lies right of the map, whose viewport ends at 358, so the pointer's leader must not
  // be clipped to the map.
  EXPECT_EQ(rig.pixel(365, 35), kBackground ^ 12);
  drawPlacePointer(*rig.st, 180, 247);
  EXPECT_EQ(rig.platform.screen.pixels, before);
}

}  // namespace
}  // namespace vemo
