// The settings dialog "Einstellungen": what OK writes for each control, the marker size
// that starts at the position of the stored one, cancel and help leaving the record as it
// was, and typed delimiters of any length.
#include "places/settingsdialog.h"

#include <gtest/gtest.h>

#include "places_rig.h"

namespace vemo {
namespace {

using testing::PlacesRig;

ProgramSettings before() {
  ProgramSettings s = defaultSettings();
  s.markerScale = 36;
  s.showNeighbours = 1;
  s.roundPlz = 0;
  s.countHits = 1;
  setText(s.delimiterText, ";");
  return s;
}

ProgramSettings runDialog(const std::string& script) {
  PlacesRig rig(script);
  rig.openHelp({"Parameter"});
  rig.st->settings = before();
  editSettings(*rig.st);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
  return rig.st->settings;
}

TEST(SettingsDialog, MarkerScaleForEveryPosition) {
  const int16_t expected[] = {180, 162, 144, 126, 108, 90, 72, 54, 36};
  for (int v = 1; v <= 9; ++v) EXPECT_EQ(markerScaleForPosition(v), expected[v - 1]) << v;
}

// Field 6 (OK) is five Tabs from the marker size, field 7 (cancel) six, field 8 (help)
// seven.
constexpr const char* kToOk = "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n";

TEST(SettingsDialog, OkWritesEveryControl) {
  const struct {
    std::string keys;
    int16_t markerScale;
    int32_t neighbours;
    int16_t round, count;
    std::string delimiter;
  } cases[] = {
      // untouched: the marker size stays 36 (position 9)
      {"", 36, 1, 0, 1, ";"},
      {"key Home\n", 180, 1, 0, 1, ";"},
      {"key End\n", 36, 1, 0, 1, ";"},
      {"key Left\n", 54, 1, 0, 1, ";"},
      // neighbours off, rounding on, counting off (Space toggles a check box)
      {"key Tab\nkey Space\nkey Tab\nkey Tab\nkey Space\nkey Tab\nkey Space\nkey Shift+Tab\n"
       "key Shift+Tab\nkey Shift+Tab\nkey Shift+Tab\n",
       36, 0, 1, 0, ";"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramSettings s = runDialog(c.keys + kToOk);
    EXPECT_EQ(s.markerScale, c.markerScale);
    EXPECT_EQ(s.showNeighbours, c.neighbours);
    EXPECT_EQ(s.roundPlz, c.round);
    EXPECT_EQ(s.countHits, c.count);
    EXPECT_EQ(getText(s.delimiterText), c.delimiter + std::string(30 - c.delimiter.size(), ' '));
  }
}

TEST(SettingsDialog, DelimiterTakesSixteenCharactersOfAnyKind) {
  // Into the delimiter field, remove the semicolon, type 20 characters with an umlaut and
  // a control key between them, then OK (three Tabs on).
  ProgramSettings s = runDialog(
      "key Tab\nkey Tab\nkey Backspace\ntype ,\xc3\xa4|abcdefghijklmnopq\nkey Ctrl+B\nkey F5\n"
      "key Tab\nkey Tab\nkey Tab\nkey Enter\n");
  // A full field takes each further character into its last cell.
  EXPECT_EQ(getText(s.delimiterText), ",\x84|abcdefghijklq" + std::string(14, ' '));
}

TEST(SettingsDialog, DelimiterOverwritesTheStoredPostalCode) {
  PlacesRig rig(kToOk);
  rig.st->settings = before();
  setText(rig.st->settings.delimiterText, ";                  01067 ");
  editSettings(*rig.st);
  EXPECT_EQ(getText(rig.st->settings.delimiterText), ";" + std::string(29, ' '));
}

TEST(SettingsDialog, CancelAfterChangingEverythingLeavesTheRecordExactly) {
  ProgramSettings s = runDialog(
      "key Left\nkey Tab\nkey Space\nkey Tab\ntype xyz\nkey Tab\nkey Space\nkey Tab\nkey Space\n"
      "key Tab\nkey Tab\nkey Enter\n");
  EXPECT_EQ(encodeSettings(s), encodeSettings(before()));
}

// The number field starts at the position of the stored marker size; a size no position
// gives (a settings file from elsewhere) starts at position 5, and OK then writes 108.
TEST(SettingsDialog, UntouchedOkKeepsEveryMarkerSizeAPositionGives) {
  for (int position = 1; position <= 9; ++position) {
    PlacesRig rig(kToOk);
    rig.st->settings.markerScale = markerScaleForPosition(position);
    editSettings(*rig.st);
    EXPECT_EQ(rig.st->settings.markerScale, markerScaleForPosition(position)) << position;
  }
  for (int other : {0, 100, -36}) {
    PlacesRig rig(kToOk);
    rig.st->settings.markerScale = static_cast<int16_t>(other);
    editSettings(*rig.st);
    EXPECT_EQ(rig.st->settings.markerScale, 108) << other;
  }
}

TEST(SettingsDialog, EscAndKeysDoNotEndTheDialog) {
  ProgramSettings s = runDialog("key Esc\nkey F1\nkey Enter\n" + std::string(kToOk));
  EXPECT_EQ(s.markerScale, 36);
}

TEST(SettingsDialog, HelpThenOkLosesTheValuesChosenBefore) {
  // Position 8 and neighbours off, help (the viewer closes with Esc), then OK untouched.
  ProgramSettings s = runDialog(
      "key Left\nkey Tab\nkey Space\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
      "key Enter\nkey Esc\n" +
      std::string(kToOk));
  EXPECT_EQ(s.markerScale, 36);
  EXPECT_EQ(s.showNeighbours, 1);
}

}  // namespace
}  // namespace vemo
