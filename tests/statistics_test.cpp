// The PLZ-group statistics: the subgroups of a group with their first place and counter
// sums (empty counters as 0, sums past 16 bits shown in full), O-codes and typed lower
// case, the empty group, the characters the group field takes, and the ways out.
#include "places/statistics.h"

#include <gtest/gtest.h>

#include "places_rig.h"

namespace vemo {
namespace {

using testing::place;
using testing::PlacesRig;

PlaceRecord counted(const char* plz, const char* name, const char* counter) {
  PlaceRecord r = place(plz, name, 10.0, 50.0);
  setText(r.F7, counter);
  return r;
}

void countedTable(PlacesRig& rig) {
  rig.createPlaces({counted("2000  ", "Hamburg", "3"), counted("2001  ", "Hamburg 1", "1"),
                    counted("2100  ", "Harburg", ""), counted("O-1000", "Berlin Ost", "2"),
                    counted("O-1020", "Berlin Mitte", "5"), counted("O-1100", "Pankow", "x"),
                    counted("3000  ", "Hannover", " 7"), counted("8000  ", "M\x81nchen", "600000"),
                    counted("8001  ", "M\x81nchen 1", "700000"), counted("9000  ", "N", "-2")});
}

// The three texts of subgroup d, the sum without its leading blank.
struct Line {
  std::string plz, name, sum;
};
Line line(PlacesRig& rig, int d) {
  return {rig.st->textLines[static_cast<size_t>(d)],
          trimBlanks(rig.st->textLines[static_cast<size_t>(d + 10)]),
          trimBlanks(rig.st->textLines[static_cast<size_t>(d + 20)])};
}

TEST(GroupSums, SubgroupsWithFirstPlaceAndSum) {
  const struct {
    const char* group;
    std::vector<std::pair<int, Line>> lines;  // every other subgroup is blank
  } cases[] = {
      {"2", {{0, {"2000  ", "Hamburg", "4"}}, {1, {"2100  ", "Harburg", "0"}}}},
      {"O-1", {{0, {"O-1000", "Berlin Ost", "7"}}, {1, {"O-1100", "Pankow", "0"}}}},
      {"",
       {{2, {"2000  ", "Hamburg", "4"}},
        {3, {"3000  ", "Hannover", "7"}},
        {8, {"8000  ", "M\x81nchen", "1300000"}},
        {9, {"9000  ", "N", "-2"}}}},
      {"7", {}},
      {"O-", {{1, {"O-1000", "Berlin Ost", "7"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    PlacesRig rig;
    countedTable(rig);
    rig.st->textLines[30] = "old";
    sumGroupCounters(*rig.st, c.group);
    for (int d = 0; d < 10; ++d) {
      SCOPED_TRACE(d);
      Line expected;
      for (const auto& [index, l] : c.lines)
        if (index == d) expected = l;
      const Line got = line(rig, d);
      EXPECT_EQ(got.plz, expected.plz);
      EXPECT_EQ(got.name, expected.name);
      EXPECT_EQ(got.sum, expected.sum);
    }
    EXPECT_EQ(rig.st->textLines[30], "");
  }
}

TEST(GroupSums, MillionsOfHitsAreNotCutTo16Bits) {
  PlacesRig rig;
  rig.createPlaces({counted("01067 ", "Dresden", "9999999999"),
                    counted("01069 ", "Dresden", "9999999999"),
                    counted("01097 ", "Dresden", "1E300")});
  sumGroupCounters(*rig.st, "01");
  EXPECT_EQ(rig.st->textLines[20], " 9000000000000000");  // held at the largest exact sum
  sumGroupCounters(*rig.st, "010");
  EXPECT_EQ(rig.st->textLines[26], " 19999999998");
  EXPECT_EQ(rig.st->textLines[29], " 9000000000000000");
}

// The result window: columns 17-62, rows 8-25; row d + 1 of its interior.
std::string resultRow(const testing::ScreenShot& s, int d) {
  return s.at(17, 8, 0, d + 1, 44);
}
std::string padded(std::string text) {
  text.resize(44, ' ');
  return text;
}

TEST(Statistics, TypedGroupWithLowerCaseAndOnlyItsCharactersShowsTheResult) {
  // "xo-1!" gives O-1: x and ! cannot be typed; Enter in the field is OK; Enter closes.
  PlacesRig rig("type xo-1!\nkey Enter\nkey Enter\n");
  countedTable(rig);
  seekEq(rig.st->tables, kPlaceTable, "3000  ");
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);
  showGroupStatistics(*rig.st);
  const testing::ScreenShot* s = rig.recorder.firstShowing("Pankow");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(resultRow(*s, 0), padded(" O-1000 Berlin Ost                 7"));
  EXPECT_EQ(resultRow(*s, 1), padded(" O-1100 Pankow                     0"));
  EXPECT_EQ(resultRow(*s, 2), padded(""));
  EXPECT_NE(rig.recorder.firstShowing("Welche Gruppe von PLZ soll gezeigt werden:"), nullptr);
  EXPECT_NE(rig.recorder.firstShowing("Gruppe: o-1"), nullptr);
  // the place before is current again, in PLZ order
  EXPECT_EQ(getText(rig.st->placeRecord.F1), "3000  ");
  PlaceRecord row;
  retrieve(rig.st->tables, kPlaceTable, row);
  EXPECT_EQ(getText(row.F1), "3000  ");
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(Statistics, WideSumsWidenTheColumn) {
  PlacesRig rig("key Tab\nkey Enter\nkey Esc\n");
  countedTable(rig);
  showGroupStatistics(*rig.st);
  const testing::ScreenShot* s = rig.recorder.firstShowing("Hannover");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(resultRow(*s, 8).substr(30, 8), " 1300000");
  EXPECT_EQ(resultRow(*s, 2).substr(30, 8), "       4");
}

TEST(Statistics, EscCancelHelpAndEnterOnThemEndWithoutAResult) {
  for (const char* script : {"type 2\nkey Esc\n", "type 2\nkey Tab\nkey Tab\nkey Enter\n",
                             "type 2\nkey Tab\nkey Tab\nkey Tab\nkey Space\n",
                             "type 2\nkey Tab\nkey Tab\nkey Space\n"}) {
    SCOPED_TRACE(script);
    PlacesRig rig(script);
    countedTable(rig);
    showGroupStatistics(*rig.st);
    EXPECT_EQ(rig.recorder.firstShowing("Hamburg"), nullptr);
    EXPECT_EQ(rig.display.linesLeft(), 0u);
  }
}

}  // namespace
}  // namespace vemo
