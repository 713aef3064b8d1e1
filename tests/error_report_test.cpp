// The critical-error report text and the display detection of start-up.
#include "shell/error_report.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "state/display_detect.h"
#include "state/state.h"

namespace vemo {
namespace {

// Compares report texts and display classes with literal expected values. The ErrorReport tests
// index the lines of errorReportLines by row, mostly through report(), which fills a fresh message
// table for each call. The DisplayDetection tests feed an adapter's answers and a cache to
// detectDisplay, then turn the returned flag word into a class with displayClassOf.
std::vector<std::string> report(int code, std::array<std::string, 4> items) {
  std::vector<std::string> lines(kTextLineCount);
  fillErrorTable(lines);
  return errorReportLines(code, items, lines);
}

TEST(ErrorReport, NamesMenuHistoryNumberAndText) {
  // Only the second item is set and it lands in row 5; rows 6 and 7 stay in place with nothing
  // after the colon.
  auto lines = report(53, {"", "Karte laden", "", ""});
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Kritischer Fehler !!!");
  EXPECT_EQ(lines[5], "zuletzt: Karte laden");
  EXPECT_EQ(lines[6], "davor  : ");
  EXPECT_EQ(lines[7], "davor  : ");
  EXPECT_EQ(lines[8], "Fehlercode:  53");
  EXPECT_EQ(lines[9], "Fehlerbezeichnung: Datei nicht gefunden");
}

TEST(ErrorReport, UnknownNumbersAndSigns) {
  // 62 lies between 53 and 88, which have texts, so a gap in the table must read like a number as
  // high as 250.
  EXPECT_EQ(report(62, {})[9], "Fehlerbezeichnung: unbekannter Fehler");
  EXPECT_EQ(report(250, {})[9], "Fehlerbezeichnung: unbekannter Fehler");
  // The minus takes the place of a blank: 53 is printed after two blanks, -3 after one.
  EXPECT_EQ(report(-3, {})[8], "Fehlercode: -3");
  EXPECT_EQ(report(88, {})[9], cp("Fehlerbezeichnung: Datenbank muß repariert werden."));
}

TEST(ErrorReport, ClaimsTheSaveOnlyWhenItSucceeded) {
  std::vector<std::string> lines(kTextLineCount);
  fillErrorTable(lines);
  auto saved = errorReportLines(61, {}, lines, true);
  auto failed = errorReportLines(61, {}, lines, false);
  EXPECT_EQ(saved[2], "Programms fuehrt. Alle Daten wurden aber auf der");
  EXPECT_EQ(saved[3], "Festplatte gesichert. Zuletzt wurden folgende");
  EXPECT_EQ(failed[2], "Programms fuehrt. Nicht alle Daten konnten auf der");
  EXPECT_EQ(failed[3], "Festplatte gesichert werden. Zuletzt wurden folgende");
  EXPECT_EQ(failed.size(), 10u);
}

TEST(DisplayDetection, ClassesOfEachAdapter) {
  struct Case {
    VideoAdapter adapter;
    uint16_t flags;
    int displayClass;
  };
  // Flags can combine: HerculesVga gives 0x020 | 0x001 = 0x021, and the VGA bit decides, so the
  // class is 8 and not 2.
  const Case cases[] = {
      {VideoAdapter::VgaColour, 0x020, 8}, {VideoAdapter::VgaMono, 0x010, 7},
      {VideoAdapter::EgaColour, 0x008, 5}, {VideoAdapter::EgaMono, 0x004, 1},
      {VideoAdapter::Mcga, 0x080, 0},      {VideoAdapter::Cga, 0x002, 6},
      {VideoAdapter::Hercules, 0x001, 2},  {VideoAdapter::HerculesVga, 0x021, 8},
  };
  for (const auto& c : cases) {
    // Each case needs an empty cache, since a filled one would return the previous adapter's word.
    DisplayDetection cache;
    uint16_t flags = detectDisplay(cache, videoAnswers(c.adapter));
    EXPECT_EQ(flags, c.flags) << static_cast<int>(c.adapter);
    EXPECT_EQ(displayClassOf(flags), c.displayClass) << static_cast<int>(c.adapter);
  }
}

TEST(DisplayDetection, SecondCallReturnsTheCachedWord) {
  DisplayDetection cache;
  EXPECT_EQ(detectDisplay(cache, videoAnswers(VideoAdapter::VgaColour)), 0x020);
  // Cga alone would give 0x002, so 0x020 proves the new answers are ignored.
  EXPECT_EQ(detectDisplay(cache, videoAnswers(VideoAdapter::Cga)), 0x020);
}

TEST(DisplayDetection, ModeTable) {
  EXPECT_EQ(graphicsModeFor(1).rows, 350);
  // The class can change with the mode: 1 becomes 5 and 7 becomes 8, the classes of the colour
  // adapters.
  EXPECT_EQ(graphicsModeFor(1).classAfter, 5);
  EXPECT_EQ(graphicsModeFor(7).classAfter, 8);
  EXPECT_EQ(graphicsModeFor(8).rows, 480);
  EXPECT_TRUE(graphicsModeFor(3).adapterRequired);
  EXPECT_FALSE(graphicsModeFor(6).set);
  EXPECT_EQ(graphicsModeFor(0).classAfter, 0);
}

}  // namespace
}  // namespace vemo
