// The place-table editor: the texts of the data screen, what " speichern " stores (an
// untouched coordinate exactly as it was, a changed one as typed), new places, deleting
// with Shift+F10 (nothing for a new place), "fixieren" with the mouse and without one,
// the lookup's index, and every change on disk before the editor goes on.
#include "places/editor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "places_rig.h"
#include "platform/display.h"

namespace vemo {
namespace {

using testing::place;
using testing::PlacesRig;

TEST(EditTexts, CoordinatesCutToSixCharacters) {
  const struct {
    double lon, lat;
    const char *lonText, *latText;
  } cases[] = {
      {13.4053, 52.52, " 13.40", " 52.52"},
      {7.5, 50.0, " 7.5  ", " 50   "},
      {0.0, 0.0, " 0    ", " 0    "},
      {-3.25, 123.4567, "-3.25 ", " 123.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lonText);
    std::array<std::string, 11> texts;
    fillEditTexts(texts, place("10115 ", "Berlin", c.lon, c.lat, 9, 1));
    EXPECT_EQ(texts[1], "10115 ");
    EXPECT_EQ(texts[2], "Berlin              ");
    EXPECT_EQ(texts[3], c.lonText);
    EXPECT_EQ(texts[4], c.latText);
    EXPECT_EQ(texts[5], " 1");
    EXPECT_EQ(texts[6], " 9");
  }
  std::array<std::string, 11> texts;
  fillNewEditTexts(texts);
  EXPECT_EQ(texts[1], std::string(6, ' '));
  EXPECT_EQ(texts[2], std::string(20, ' '));
  for (size_t i = 3; i <= 6; ++i) EXPECT_EQ(texts[i], std::string(6, ' '));
}

void editorTable(PlacesRig& rig) {
  PlaceRecord berlin = place("10115 ", "Berlin", 13.4053, 52.5170, 9);
  setText(berlin.F7, "12");
  setText(berlin.F8, "GN");
  rig.createPlaces({place("01067 ", "Dresden", 13.7383, 51.0509, 8), berlin,
                    place("10117 ", "Berlin Mitte", 13.3889, 52.5170, 3),
                    place("80331 ", "M\x81nchen", 11.5755, 48.1374, 9)});
}

PlaceRecord rowOf(PlacesRig& rig, const char* plz) {
  setIndex(rig.st->tables, kPlaceTable, "PLZ");
  seekEq(rig.st->tables, kPlaceTable, plz);
  PlaceRecord row;
  EXPECT_FALSE(eof(rig.st->tables, kPlaceTable)) << plz;
  if (!eof(rig.st->tables, kPlaceTable)) retrieve(rig.st->tables, kPlaceTable, row);
  return row;
}

int rowCount(PlacesRig& rig) {
  setIndex(rig.st->tables, kPlaceTable, "PLZ");
  int n = 0;
  for (moveFirst(rig.st->tables, kPlaceTable); !eof(rig.st->tables, kPlaceTable);
       moveNext(rig.st->tables, kPlaceTable))
    ++n;
  return n;
}

// Lookup of `key` and " bearbeiten " (one Tab from the text), then `keys` in the data
// screen (focus on the PLZ field), then "   abbruch  " (three Tabs from the text).
std::string editScript(const std::string& key, const std::string& keys) {
  return (key.empty() ? "" : "type " + key + "\n") + "key Tab\nkey Enter\n" + keys +
         "key Tab\nkey Tab\nkey Tab\nkey Enter\n";
}
std::string tabs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "key Tab\n";
  return s;
}
// From field `from` of the data screen to " speichern " (field 8) and Enter.
std::string save(int from) {
  return tabs(8 - from) + "key Enter\n";
}

void runEditor(PlacesRig& rig) {
  editPlaces(*rig.st);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(Editor, SavingUntouchedKeepsEveryValueExactly) {
  PlacesRig rig(editScript("berlin", save(1)));
  editorTable(rig);
  const PlaceRecord before = rowOf(rig, "10115 ");
  runEditor(rig);
  const PlaceRecord after = rowOf(rig, "10115 ");
  EXPECT_EQ(after.F3, 134053);
  EXPECT_EQ(after.F4, 525170);
  EXPECT_EQ(after.F1, before.F1);
  EXPECT_EQ(after.F2, before.F2);
  EXPECT_EQ(after.F5, before.F5);
  EXPECT_EQ(after.F6, before.F6);
  EXPECT_EQ(getText(after.F7), getText(before.F7));
  EXPECT_EQ(getText(after.F8), getText(before.F8));
  EXPECT_EQ(rowCount(rig), 4);
}

TEST(Editor, ChangedFieldsAreStoredAsTyped) {
  const struct {
    std::string keys;  // in the data screen, from the PLZ field
    int64_t lon, lat;
    const char* name;
    int16_t highlight, size;
  } cases[] = {
      // the name made longer: typed at its end
      {"key Tab\ntype -Nord\n" + save(2), 134053, 525170, "Berlin-Nord", 0, 9},
      // a longitude typed anew; a non-numeric latitude gives 0
      {"key Tab\nkey Tab\nkey Home\nkey Delete\nkey Delete\nkey Delete\nkey Delete\nkey Delete\n"
       "key Delete\ntype 13.5\nkey Tab\nkey Home\ntype x\n" +
           save(4),
       135000, 0, "Berlin", 0, 9},
      // highlighted, marker size 3 (Home, Right, Right)
      {tabs(4) + "key Space\nkey Tab\nkey Home\nkey Right\nkey Right\n" + save(6), 134053, 525170,
       "Berlin", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    PlacesRig rig(editScript("berlin", c.keys));
    editorTable(rig);
    runEditor(rig);
    const PlaceRecord after = rowOf(rig, "10115 ");
    EXPECT_EQ(after.F3, c.lon);
    EXPECT_EQ(after.F4, c.lat);
    EXPECT_EQ(trimmedText(after.F2), c.name);
    EXPECT_EQ(after.F5, c.highlight);
    EXPECT_EQ(after.F6, c.size);
  }
}

TEST(Editor, ANewPlaceIgnoresTheTypedTextAndIsFoundByItsCodeAtOnce) {
  // "    neu     " (two Tabs) with a typed text; the fields open empty.
  PlacesRig rig(
      "type berlin\nkey Tab\nkey Tab\nkey Enter\ntype 04109\nkey Tab\ntype Leipzig\n"
      "key Tab\ntype 12.37\nkey Tab\ntype 51.34\n" +
      save(4) +
      "type 04\nkey Tab\nkey Enter\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
      "key Tab\nkey Tab\nkey Enter\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  editorTable(rig);
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);  // Dresden, counter empty
  setText(rig.st->placeRecord.F7, "99");
  runEditor(rig);
  const PlaceRecord leipzig = rowOf(rig, "04109 ");
  EXPECT_EQ(trimmedText(leipzig.F2), "Leipzig");
  EXPECT_EQ(leipzig.F3, 123700);
  EXPECT_EQ(leipzig.F4, 513400);
  EXPECT_EQ(leipzig.F5, 0);
  EXPECT_EQ(leipzig.F6, 1);
  EXPECT_EQ(trimmedText(leipzig.F7), "");
  EXPECT_EQ(rowCount(rig), 5);
  // The lookup of 04 straight after the insert opened Leipzig's data screen.
  EXPECT_NE(rig.recorder.firstShowing("Leipzig             "), nullptr);
  const testing::ScreenShot* empty = rig.recorder.firstShowing("Daten der Orte bearbeiten");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->at(46, 7, 10, 3, 20), std::string(20, ' '));
}

TEST(Editor, ShiftF10DeletesTheEditedPlaceAndNothingForANewOne) {
  {
    PlacesRig rig(editScript("10115", "key Shift+F10\n"));
    editorTable(rig);
    runEditor(rig);
    EXPECT_EQ(rowCount(rig), 3);
    setIndex(rig.st->tables, kPlaceTable, "PLZ");
    seekGe(rig.st->tables, kPlaceTable, "10115");
    PlaceRecord next;
    retrieve(rig.st->tables, kPlaceTable, next);
    EXPECT_EQ(getText(next.F1), "10117 ");
  }
  {
    PlacesRig rig(
        "key Tab\nkey Tab\nkey Enter\nkey Shift+F10\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
    editorTable(rig);
    runEditor(rig);
    EXPECT_EQ(rowCount(rig), 4);
  }
}

TEST(Editor, LookupsByCodeOrNameOrNothing) {
  const struct {
    const char* key;
    const char* shown;  // nullptr: the first dialog opens again
  } cases[] = {
      {"01067", "Dresden"},      {"0", "Dresden"}, {"m\xc3\xbcnchen", "M\x81nchen"},
      {"10116", "Berlin Mitte"}, {"zzz", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The lookup, then cancel in the data screen (eight Tabs) if it opened.
    PlacesRig rig(editScript(c.key, c.shown ? tabs(8) + "key Enter\n" : ""));
    editorTable(rig);
    runEditor(rig);
    const testing::ScreenShot* data = rig.recorder.firstShowing("Daten der Orte bearbeiten");
    if (!c.shown) {
      EXPECT_EQ(data, nullptr);
      continue;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(trimBlanks(data->at(46, 7, 10, 3, 20)), c.shown);
  }
}

TEST(Editor, EnterInTheTextFieldWithATextEndsTheEditor) {
  PlacesRig rig("type berlin\nkey Enter\n");
  editorTable(rig);
  runEditor(rig);
}

// The map pixel of a world point (the home window).
ScreenPoint pixelOf(PlacesRig& rig, double lon, double lat) {
  return worldToScreen(rig.st->view, static_cast<float>(lon), static_cast<float>(lat));
}

TEST(Fixieren, LeftButtonTakesThePositionAndMarksItRightButtonOnlyTakesIt) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left);
    PlacesRig probe;
    const ScreenPoint p = pixelOf(probe, 13.40, 52.52);
    // "fixieren" (field 7, six Tabs from the PLZ), the pointer over Berlin, a click, then
    // cancel in the data screen (two Tabs on) after a look at the texts.
    const std::string click =
        "click " + std::to_string(p.x) + " " + std::to_string(p.y) + (left ? "\n" : " right\n");
    PlacesRig rig(editScript("01067", tabs(6) + "key Enter\nmouse 100 100 0\nmouse " +
                                          std::to_string(p.x) + " " + std::to_string(p.y) + " 0\n" +
                                          click + "mouse 1 1 0\n" + tabs(2) + "key Enter\n"));
    editorTable(rig);
    applyMapView(rig.platform.screen, rig.st->view, 2);
    rig.st->settings.colourPlaces = 4;
    runEditor(rig);
    const std::string lon = trimBlanks(rig.st->editTexts[3]);
    const std::string lat = trimBlanks(rig.st->editTexts[4]);
    EXPECT_NEAR(std::stod(lon), 13.40, 0.03);
    EXPECT_NEAR(std::stod(lat), 52.52, 0.03);
    EXPECT_LE(lon.size(), 5u);
    // the disc of radius Durchmesser (8) x 0.01 degrees is on the map with the left button
    const ScreenPoint mark = pixelOf(rig, std::stod(lon), std::stod(lat));
    EXPECT_EQ(rig.pixel(mark.x, mark.y) == 4, left);
    // "   Abbruch   ": the row is unchanged
    const PlaceRecord dresden = rowOf(rig, "01067 ");
    EXPECT_EQ(dresden.F3, 137383);
    EXPECT_EQ(dresden.F4, 510509);
  }
}

// "fixieren" clicked with the mouse: the button is still down when the window opens and
// is held over some reads; only the next press, over Berlin, ends it.
TEST(Fixieren, TheButtonStillHeldFromTheClickOnFixierenDoesNotEndIt) {
  PlacesRig probe;
  const ScreenPoint p = pixelOf(probe, 13.40, 52.52);
  const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
  // The text button "fixieren": column 2, row 11 of the data screen (columns 46-80 from
  // row 7), pressed and held.
  PlacesRig rig(editScript("01067",
                           "mouse 400 259 0\nmouse 400 259 1\nmouse 400 259 1\n"
                           "mouse 400 259 1\nmouse 300 200 1\nmouse 300 200 0\nmouse " +
                               at + " 0\nclick " + at + "\nmouse 1 1 0\n" + tabs(2) +
                               "key Enter\n"));
  editorTable(rig);
  applyMapView(rig.platform.screen, rig.st->view, 2);
  runEditor(rig);
  EXPECT_NEAR(std::stod(trimBlanks(rig.st->editTexts[3])), 13.40, 0.03);
  EXPECT_NEAR(std::stod(trimBlanks(rig.st->editTexts[4])), 52.52, 0.03);
}

TEST(Fixieren, WithoutAMouseAKeyEndsIt) {
  PlacesRig rig(editScript("01067", tabs(6) + "key Enter\nkey Esc\n" + save(7)), false);
  editorTable(rig);
  runEditor(rig);
  EXPECT_EQ(rowOf(rig, "01067 ").F3, 137383);
}

TEST(Editor, EverySaveIsOnDiskBeforeTheEditorGoesOn) {
  // A name changed and saved; the run ends (killed) in the first dialog.
  PlacesRig rig("type berlin\nkey Tab\nkey Enter\nkey Tab\ntype -Nord\n" + save(2));
  editorTable(rig);
  EXPECT_THROW(editPlaces(*rig.st), ScriptEnded);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2("C1.MDB", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT F2, F3 FROM DORTE WHERE F1 = CAST('10115 ' AS BLOB)", -1, &stmt,
                     nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), 20),
            "Berlin-Nord         ");
  EXPECT_EQ(sqlite3_column_int64(stmt, 1), 134053);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(Editor, AnyTextInEveryFieldMakesAClearRow) {
  // 30 characters with umlauts and control keys into every input field, then save.
  const std::string junk =
      "type \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f-;'\"\\%abcdefghijklmnopqrstuvw\nkey Ctrl+C\nkey F9\n";
  PlacesRig rig(editScript(
      "berlin", junk + "key Tab\n" + junk + "key Tab\n" + junk + "key Tab\n" + junk + save(4)));
  editorTable(rig);
  runEditor(rig);
  EXPECT_EQ(rowCount(rig), 4);
  // Each field full: every further character goes into its last cell; control and
  // function keys change nothing.
  const PlaceRecord changed = rowOf(rig, "10115w");
  EXPECT_EQ(getText(changed.F2), "Berlin\x84\x94\x81\xe1-;'\"\\%abcw");
  EXPECT_EQ(changed.F3, 134000);
  EXPECT_EQ(changed.F4, 525000);
}

}  // namespace
}  // namespace vemo
