// The colour dialog "Farben": OK stores value - 1 of each field, cancel changes nothing,
// help stores first, the preview block follows a changed value, and the text colour
// becomes the map font's colour.
#include "map/colourdialog.h"

#include <gtest/gtest.h>

#include "places_rig.h"

namespace vemo {
namespace {

using testing::PlacesRig;

// The dialog's window frame: columns 12-69, rows 6-21.
constexpr int kLeft = 12, kTop = 6;

std::string tabs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "key Tab\n";
  return s;
}

// From field 1, field f is f - 1 Tabs on.
std::string toField(int from, int to) {
  return tabs(to - from);
}

ProgramSettings colours() {
  ProgramSettings s = defaultSettings();
  s.colourPlaces = 0;
  s.colourPlacesHighlighted = 4;
  s.colourFilePlaces = 5;
  s.colourFilePlacesHighlighted = 14;
  s.colourBorders = 8;
  s.colourLand = 7;
  s.colourSea = 9;
  s.colourRivers = 1;
  s.colourRoads = 12;
  s.colourText = 0;
  return s;
}

TEST(ColourDialog, OkStoresEveryFieldAsItsValueLessOne) {
  // Field 1 one up, field 7 (Meer) to 16, field 10 (Text) to 1, then OK (field 11).
  PlacesRig rig("key Right\n" + toField(1, 7) + "key End\n" + toField(7, 10) + "key Home\n" +
                toField(10, 11) + "key Enter\n");
  rig.st->settings = colours();
  rig.st->font.textColour = 3;
  colourDialog(*rig.st);
  ProgramSettings expected = colours();
  expected.colourPlaces = 1;
  expected.colourSea = 15;
  expected.colourText = 0;
  EXPECT_EQ(encodeSettings(rig.st->settings), encodeSettings(expected));
  EXPECT_EQ(rig.st->font.textColour, 0);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(ColourDialog, TheTextColourBecomesTheFontColour) {
  PlacesRig rig(toField(1, 10) + "key Right\nkey Right\n" + toField(10, 11) + "key Enter\n");
  rig.st->settings = colours();
  colourDialog(*rig.st);
  EXPECT_EQ(rig.st->settings.colourText, 2);
  EXPECT_EQ(rig.st->font.textColour, 2);
}

TEST(ColourDialog, CancelLeavesEveryColourAndTheNextPreview) {
  // Meer up twice, cancel (field 12); the dialog again, then OK.
  PlacesRig rig(toField(1, 7) + "key Right\nkey Right\n" + toField(7, 12) + "key Enter\n" +
                toField(1, 11) + "key Enter\n");
  rig.st->settings = colours();
  colourDialog(*rig.st);
  EXPECT_EQ(encodeSettings(rig.st->settings), encodeSettings(colours()));
  colourDialog(*rig.st);
  // The preview of Meer (row 7) in the last picture of the dialog shows colour 9.
  const testing::ScreenShot& last = rig.recorder.shots.back();
  EXPECT_EQ(last.text.at(kLeft + 1 + 53, kTop + 1 + 7).attr, 0x79);
  EXPECT_EQ(encodeSettings(rig.st->settings), encodeSettings(colours()));
}

TEST(ColourDialog, PreviewFollowsTheValueAndSamplesShowEveryColour) {
  PlacesRig rig(toField(1, 7) + "key Right\nkey Right\nkey Right\n" + toField(7, 12) +
                "key Enter\n");
  rig.st->settings = colours();
  colourDialog(*rig.st);
  const testing::ScreenShot& last = rig.recorder.shots.back();
  EXPECT_EQ(last.text.at(kLeft + 1 + 53, kTop + 1 + 7).attr, 0x7C);  // 9 + 3
  EXPECT_EQ(last.text.at(kLeft + 1 + 53, kTop + 1 + 7).ch, 0xDB);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(last.text.at(kLeft + 1 + 35 + c, kTop + 1).attr, 0x70 | c);
    EXPECT_EQ(last.text.at(kLeft + 1 + 35 + c, kTop + 1 + 11).attr, 0x70 | c);
  }
  EXPECT_EQ(last.at(kLeft, kTop, 22, 7, 11), "Meer       ");
}

TEST(ColourDialog, HelpStoresTheValuesBeforeTheHelpText) {
  // Land down one, help (field 13; the viewer closes with Esc), then cancel.
  PlacesRig rig(toField(1, 6) + "key Left\n" + toField(6, 13) + "key Enter\nkey Esc\n" +
                toField(1, 12) + "key Enter\n");
  rig.openHelp({"Farben"});
  rig.st->settings = colours();
  colourDialog(*rig.st);
  EXPECT_EQ(rig.st->settings.colourLand, 6);
  EXPECT_NE(rig.recorder.firstShowing("Hilfe zum Thema"), nullptr);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(ColourDialog, ColoursOutsideTheSixteenStartWithinThem) {
  PlacesRig rig(toField(1, 11) + "key Enter\n");
  rig.st->settings = colours();
  rig.st->settings.colourSea = 200;  // 200 & 15 = 8
  colourDialog(*rig.st);
  EXPECT_EQ(rig.st->settings.colourSea, 8);
}

}  // namespace
}  // namespace vemo
