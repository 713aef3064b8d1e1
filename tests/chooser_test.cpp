// The alphabetical chooser: the list for a letter by folded initial (umlaut names under
// their base letter, the scan going on past them), places without position left out, a
// letter with more places than the shared list's usual length, OK showing the chosen
// place by name, cancel, and the menu's return to the place before.
#include "places/chooser.h"

#include <gtest/gtest.h>

#include "places/placesmenu.h"
#include "places_rig.h"
#include "platform/cp437.h"

namespace vemo {
namespace {

using testing::place;
using testing::PlacesRig;

// The chooser's window frame: columns 10-70, rows 4-19.
constexpr int kLeft = 10, kTop = 4;

void lettersTable(PlacesRig& rig) {
  rig.createPlaces(
      {place("52062 ", "Aachen", 6.08, 50.77), place("59227 ", "Ahlen", 0.0, 0.0),
       place("86150 ", "Augsburg", 10.9, 48.37), place("10115 ", "Berlin", 13.39, 52.52),
       place("46045 ", "Oberhausen", 6.85, 51.47), place("08606 ", cp("Ölsnitz"), 12.17, 50.41),
       place("49074 ", cp("Osnabrück"), 8.05, 52.27),
       place("88662 ", cp("Überlingen"), 9.16, 47.77), place("89073 ", "Ulm", 9.99, 48.4),
       place("87700 ", "Oy-Mittelberg", 10.42, 47.65), place("99999 ", "1. Mai", 10.0, 50.0)});
  setIndex(rig.st->tables, kPlaceTable, "ORT");
}

std::vector<std::string> listed(const PlacesRig& rig, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(trimBlanks(rig.st->textLines[static_cast<size_t>(i)]));
  return names;
}

TEST(NameList, ByFoldedInitialWithPositionOnly) {
  const struct {
    char letter;
    std::vector<std::string> names;
  } cases[] = {
      {'A', {"Aachen", "Augsburg"}},
      {'B', {"Berlin"}},
      {'O', {"Oberhausen", cp("Ölsnitz"), cp("Osnabrück"), "Oy-Mittelberg"}},
      {'U', {cp("Überlingen"), "Ulm"}},
      {'Q', {}},
      {'Z', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    PlacesRig rig;
    lettersTable(rig);
    rig.st->textLines[601] = "old";
    const int n = fillNameList(*rig.st, c.letter);
    ASSERT_EQ(n, static_cast<int>(c.names.size()));
    EXPECT_EQ(listed(rig, n), c.names);
    for (size_t i = static_cast<size_t>(n); i < rig.st->textLines.size(); ++i)
      EXPECT_EQ(rig.st->textLines[i], "") << i;
    // each entry: a blank and the name's 20 stored characters
    if (n > 0) {
      EXPECT_EQ(rig.st->textLines[0].size(), 21u);
    }
  }
}

TEST(Chooser, OpensWithTheAPlacesAndShowReplacesTheList) {
  // B (one Right, then the show button), then cancel.
  PlacesRig rig("key Right\nkey Tab\nkey Enter\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  lettersTable(rig);
  bool chosen = true;
  std::string name = "x";
  choosePlace(*rig.st, chosen, name);
  EXPECT_FALSE(chosen);
  const testing::ScreenShot* a = rig.recorder.firstShowing("Aussuchen");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->at(kLeft, kTop, 9, 1, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(a->at(kLeft, kTop, 1, 4, 22), " Aachen     Augsburg  ");
  const testing::ScreenShot& last = rig.recorder.shots.back();
  EXPECT_EQ(last.at(kLeft, kTop, 1, 4, 22), " Berlin               ");
  EXPECT_EQ(rig.recorder.firstShowing("zeigen"), nullptr);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(Chooser, OkShowsTheChosenPlaceByNameWithItsLeaderLine) {
  // O (14 Rights), show, the fourth name (Oy-Mittelberg, a name with "-" in its third
  // place), OK, a key to end the display.
  std::string script;
  for (int i = 0; i < 14; ++i) script += "key Right\n";
  script +=
      "key Tab\nkey Enter\nkey Tab\nkey Right\nkey Right\nkey Right\nkey Tab\nkey Enter\nkey a\n";
  PlacesRig rig(script);
  lettersTable(rig);
  bool chosen = false;
  std::string name;
  choosePlace(*rig.st, chosen, name);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(name, "Oy-Mittelberg");
  const testing::ScreenShot* shown = rig.recorder.firstShowing("zeigen");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->at(46, 2, 2, 1, 13), "Oy-Mittelberg");
  EXPECT_NE(shown->pixel(350, 35), rig.pixel(350, 35));
  EXPECT_EQ(trimmedText(rig.st->placeRecord.F2), "Oy-Mittelberg");
  EXPECT_EQ(rig.st->textLines.size(), kTextLineCount);
}

TEST(Chooser, OkOnAnEmptyListShowsTheFirstPlaceInNameOrder) {
  // Q has no places: OK shows the first name of the table.
  std::string script;
  for (int i = 0; i < 16; ++i) script += "key Right\n";
  script += "key Tab\nkey Enter\nkey Tab\nkey Tab\nkey Enter\nkey a\n";
  PlacesRig rig(script);
  lettersTable(rig);
  bool chosen = false;
  std::string name = "x";
  choosePlace(*rig.st, chosen, name);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(name, "");
  EXPECT_EQ(trimmedText(rig.st->placeRecord.F2), "1. Mai");
}

TEST(Chooser, ALetterWithMoreNamesThanTheSharedListHoldsListsAndScrollsToAll) {
  // 1,500 positioned B places: the list holds all of them and End reaches the last.
  PlacesRig rig("key Tab\nkey Tab\nkey End\nkey Tab\nkey Enter\nkey a\n");
  createDatabase("C1.MDB", {"DORTE"});
  open(rig.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  for (int i = 0; i < 1500; ++i) {
    char name[21];
    std::snprintf(name, sizeof name, "Ab%04d", i);
    insert(rig.st->tables, kPlaceTable, place("12345 ", name, 10.0, 50.0));
  }
  bool chosen = false;
  std::string name;
  choosePlace(*rig.st, chosen, name);
  EXPECT_EQ(name, "Ab1499");
  EXPECT_NE(rig.recorder.firstShowing(" Ab1499"), nullptr);
  EXPECT_EQ(rig.st->textLines.size(), kTextLineCount);
  setIndex(rig.st->tables, kPlaceTable, "ORT");
  EXPECT_EQ(fillNameList(*rig.st, 'A'), 1500);
}

TEST(ChooserMenu, CancelReturnsToThePlaceBefore) {
  PlacesRig rig("key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  lettersTable(rig);
  setIndex(rig.st->tables, kPlaceTable, "PLZ");
  seekEq(rig.st->tables, kPlaceTable, "49074 ");
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);
  choosePlaceFromMenu(*rig.st);
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(getText(row.F1), "49074 ");
  EXPECT_EQ(currentIndex(rig.st->tables, kPlaceTable), "PLZ");
}

TEST(ChooserMenu, HelpOpensTheChooserAgainFromA) {
  // B shown, help (closed with Esc), then OK on the first name: Aachen.
  PlacesRig rig(
      "key Right\nkey Tab\nkey Enter\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\nkey Esc\n"
      "key Tab\nkey Tab\nkey Tab\nkey Enter\nkey a\n");
  lettersTable(rig);
  rig.openHelp({"Ortaussuchen"});
  choosePlaceFromMenu(*rig.st);
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(trimmedText(row.F2), "Aachen");
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

}  // namespace
}  // namespace vemo
