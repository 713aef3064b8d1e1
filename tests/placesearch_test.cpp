// The place search: which index a key is sought in for tables of 4- and 5-digit codes,
// what showPlace puts under the "zeigen" frame, its leader line drawn and removed by XOR,
// keys that find nothing, and the search dialog's loop with the menu's return to the
// place that was current before.
#include "places/placesearch.h"

#include <gtest/gtest.h>

#include "places/numbertext.h"
#include "places/placesmenu.h"
#include "places_rig.h"
#include "platform/cp437.h"

namespace vemo {
namespace {

using testing::place;
using testing::PlacesRig;
using testing::ScreenShot;

TEST(SearchIndex, ByPostalCodeOrByNameForFourAndFiveDigitTables) {
  const struct {
    const char* key;
    bool zeroCodes;  // the table holds codes beginning with 0
    SearchIndex index;
  } cases[] = {
      {"2000", false, SearchIndex::Plz},
      {"1234", false, SearchIndex::Plz},
      {"O-1234", false, SearchIndex::Plz},
      {"W-2000", false, SearchIndex::Plz},
      {"OY-MITTELBERG", false, SearchIndex::Plz},
      {"BERLIN", false, SearchIndex::Ort},
      {"", false, SearchIndex::Ort},
      {"0123", false, SearchIndex::Ort},
      {"0", false, SearchIndex::Ort},
      {"9", false, SearchIndex::Plz},
      {"-5", false, SearchIndex::Ort},
      {"01067", true, SearchIndex::Plz},
      {"0", true, SearchIndex::Plz},
      {"0123", true, SearchIndex::Plz},
      {"80331", true, SearchIndex::Plz},
      {"0A", true, SearchIndex::Ort},
      {"01067 DRESDEN", true, SearchIndex::Ort},
      {"BERLIN", true, SearchIndex::Ort},
      {"", true, SearchIndex::Ort},
      {"O-1234", true, SearchIndex::Plz},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.zeroCodes ? " (5-digit)" : " (4-digit)"));
    EXPECT_EQ(searchIndexFor(c.key, c.zeroCodes), c.index);
  }
}

TEST(SearchText, UpperCaseForAToZOnlyAndBlanksRemoved) {
  EXPECT_EQ(preparedSearchText("  berlin  "), "BERLIN");
  EXPECT_EQ(preparedSearchText(cp("münchen")), cp("MüNCHEN"));
  EXPECT_EQ(preparedSearchText(std::string(20, ' ')), "");
  EXPECT_EQ(preparedSearchText("o-1234"), "O-1234");
}

// The classic table: 4-digit codes and O-codes, in PLZ order Zeta before Aachen so that
// the two orders give different first places.
void classicTable(PlacesRig& rig) {
  rig.createPlaces({place("1000  ", "Zeta", 13.4, 52.5), place("5100  ", "Aachen", 6.1, 50.8),
                    place("2000  ", "Hamburg", 10.0, 53.55),
                    place("O-1234", "Irgendwo", 12.0, 51.0), place("3000  ", "Nirgends", 0.0, 0.0),
                    place("4000  ", "Fern", 16.0, 56.0), place("6000  ", "Berlin", 13.4, 52.5)});
}

void todaysTable(PlacesRig& rig) {
  rig.createPlaces({place("10115 ", "Berlin", 13.3888, 52.5170),
                    place("01067 ", "Dresden", 13.7383, 51.0509),
                    place("01069 ", "Dresden", 13.7383, 51.0509),
                    place("80331 ", cp("München"), 11.5755, 48.1374),
                    place("08523 ", "Plauen", 12.1383, 50.4973)});
}

// A pixel on the pointer's horizontal leader, left of the place panel.
constexpr int kLeaderX = 350, kLeaderY = 35;

struct Shown {
  std::string plz, name, status;
  bool line = false;
};

// The place panel's three lines and the leader under the "zeigen" frame, if it was shown.
bool shownPlace(const PlacesRig& rig, Shown& out) {
  const ScreenShot* s = rig.recorder.firstShowing("zeigen");
  if (!s) return false;
  out.plz = s->at(46, 2, 2, 0, 6);
  out.name = s->at(46, 2, 2, 1, 20);
  out.status = trimBlanks(s->at(46, 2, 2, 2, 30));
  out.line = s->pixel(kLeaderX, kLeaderY) != rig.pixel(kLeaderX, kLeaderY);
  return true;
}

std::vector<uint8_t> mapPixels(const PlacesRig& rig) {
  std::vector<uint8_t> v;
  for (int y = 16; y <= 478; ++y)
    for (int x = 2; x <= 358; ++x) v.push_back(rig.pixel(x, y));
  return v;
}

// Draws something on the map for the leader line to cross.
void paintMap(PlacesRig& rig) {
  applyMapView(rig.platform.screen, rig.st->view, 2);
  for (int y = 20; y < 470; y += 3)
    for (int x = 4; x < 356; x += 5)
      rig.platform.screen.pixels[static_cast<size_t>(y * kScreenWidth + x)] = 9;
}

TEST(ShowPlace, FindsTheFirstRowAtOrAfterTheKeyInTheChosenIndex) {
  const struct {
    const char* key;
    bool fiveDigit;
    const char* plz;  // nullptr: nothing shown
    const char* name;
    const char* status;
    bool line;
  } cases[] = {
      {"1000", false, "1000  ", "Zeta", "", true},
      {"O-1234", false, "O-1234", "Irgendwo", "", true},
      {"1999", false, "2000  ", "Hamburg", "", true},
      {"BERL", false, "6000  ", "Berlin", "", true},
      {"", false, "5100  ", "Aachen", "", true},
      {"0123", false, "5100  ", "Aachen", "", true},  // by name: no code begins with 0
      {"ZZZZ", false, nullptr, nullptr, nullptr, false},
      {"P-1", false, nullptr, nullptr, nullptr, false},
      {"3000", false, "3000  ", "Nirgends", "nicht fixiert", false},
      {"4000", false, "4000  ", "Fern", "nord\x94stlich", false},
      {"01067", true, "01067 ", "Dresden", "", true},
      {"0", true, "01067 ", "Dresden", "", true},
      {"08", true, "08523 ", "Plauen", "", true},
      {"BERLIN", true, "10115 ", "Berlin", "", true},
      {"M\x81NCHEN", true, "80331 ", "M\x81nchen", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PlacesRig rig("key a\n");
    if (c.fiveDigit)
      todaysTable(rig);
    else
      classicTable(rig);
    paintMap(rig);
    const std::vector<uint8_t> before = mapPixels(rig);
    const PlaceRecord current = rig.st->placeRecord;
    showPlace(*rig.st, c.key);
    Shown shown;
    if (!c.plz) {
      EXPECT_FALSE(shownPlace(rig, shown));
      EXPECT_TRUE(eof(rig.st->tables, kPlaceTable));
      EXPECT_EQ(rig.st->placeRecord.F1, current.F1);
      continue;
    }
    ASSERT_TRUE(shownPlace(rig, shown));
    EXPECT_EQ(shown.plz, c.plz);
    EXPECT_EQ(trimBlanks(shown.name), c.name);
    EXPECT_EQ(shown.status, c.status);
    EXPECT_EQ(shown.line, c.line);
    EXPECT_EQ(trimmedText(rig.st->placeRecord.F2), c.name);
    PlaceRecord row;
    retrieve(rig.st->tables, kPlaceTable, row);
    EXPECT_EQ(row.F1, rig.st->placeRecord.F1);  // the place shown is the current row
    EXPECT_EQ(mapPixels(rig), before);          // the leader line is gone, the map as before
    EXPECT_EQ(testing::textAt(rig.platform, 46, 2, 2, 0, 20), std::string(20, ' '));
  }
}

TEST(ShowPlace, ExclamationMarkShowsTheCurrentRecordWithoutMovingTheTable) {
  PlacesRig rig("key a\n");
  classicTable(rig);
  moveNext(rig.st->tables, kPlaceTable);
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);  // 2000 Hamburg
  showPlace(*rig.st, "!");
  Shown shown;
  ASSERT_TRUE(shownPlace(rig, shown));
  EXPECT_EQ(shown.plz, "2000  ");
  EXPECT_EQ(shown.status, "");
  EXPECT_FALSE(shown.line);
  EXPECT_EQ(currentIndex(rig.st->tables, kPlaceTable), "PLZ");
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(trimmedText(row.F2), "Hamburg");
}

TEST(ShowPlace, APlaceOutsideTheWindowGetsItsLineOnceTheWindowHoldsIt) {
  PlacesRig rig("key a\n");
  classicTable(rig);
  rig.st->view.east = 17.0f;
  rig.st->view.north = 57.0f;
  recentre(rig.st->view);
  showPlace(*rig.st, "4000");
  Shown shown;
  ASSERT_TRUE(shownPlace(rig, shown));
  EXPECT_EQ(shown.status, "");
  EXPECT_TRUE(shown.line);
}

TEST(ShowPlace, TheWaitEndsOnAKeyNotOnAMouseButton) {
  PlacesRig rig("click 100 100\nmouse 1 1 0\nkey a\n");
  classicTable(rig);
  showPlace(*rig.st, "2000");
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(SearchDialog, SearchesUntilCancelledAndTheMenuReturnsToThePlaceBefore) {
  // A search for Hamburg, one that finds nothing, then Esc.
  PlacesRig rig("type hamburg\nkey Enter\nkey a\ntype zzzz\nkey Enter\nkey Esc\n");
  classicTable(rig);
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);  // 1000 Zeta
  searchPlaceFromMenu(*rig.st);
  EXPECT_NE(rig.recorder.firstShowing("Hamburg"), nullptr);
  ASSERT_FALSE(eof(rig.st->tables, kPlaceTable));
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(trimmedText(row.F2), "Zeta");
  EXPECT_EQ(currentIndex(rig.st->tables, kPlaceTable), "PLZ");
}

TEST(SearchDialog, TheLastPlaceFoundStaysCurrentAfterCancel) {
  // Ok button by Tab and Enter; cancel button by Tab and Enter.
  PlacesRig rig("type O-1234\nkey Tab\nkey Enter\nkey a\nkey Tab\nkey Tab\nkey Enter\n");
  classicTable(rig);
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);
  searchPlaceFromMenu(*rig.st);
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(getText(row.F1), "O-1234");
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(SearchDialog, LongTypedTextControlKeysAndUmlautsStayWithinTheField) {
  // Hamburg and 33 more characters, an umlaut, a control key and a function key.
  PlacesRig rig(
      "type hamburgxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xc3\xa4\nkey Ctrl+A\nkey F3\n"
      "key Enter\nkey a\nkey Esc\n");
  classicTable(rig);
  searchPlaceFromMenu(*rig.st);
  // The field keeps its first 20 characters; the search finds the first name after them.
  EXPECT_NE(rig.recorder.firstShowing("hamburgxxxxxxxxxxxxx"), nullptr);
  EXPECT_NE(rig.recorder.firstShowing("Irgendwo"), nullptr);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

}  // namespace
}  // namespace vemo
