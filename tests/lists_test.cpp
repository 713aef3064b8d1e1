// The list imports: cutting lines into fields, the lookup of a postal code (rounding,
// the code lengths and the leading-zero rule of the bundled table, places without a
// position), the screen against drawing every hit one after another, the hit counters
// (two imports, cancelling, a kill in the middle), and the ASCII command end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "lists/asciilist.h"
#include "lists/plzmatch.h"
#include "map_rig.h"
#include "platform/cp437.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/viewport.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::MapRig;
using testing::place;

constexpr uint8_t kFilePlaces = 5, kFileHighlighted = 14;

std::vector<std::string> fields(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> out;
  cutFields(text, delimiters, [&](std::string_view f) { out.emplace_back(f); });
  return out;
}

// The setting ";" padded with blanks to 30, as stored; the set is its first 16.
const std::string kSemicolon = ";" + std::string(15, ' ');

TEST(FieldCutter, DelimiterAndFieldCases) {
  using V = std::vector<std::string>;
  const struct {
    std::string text, delimiters;
    V expected;
  } cases[] = {
      {"1234;Berlin Mitte;O-1234", kSemicolon, {"1234", "Berlin", "Mitte", "O-1234"}},
      {"  1234  ;x", std::string(16, ';'), {"1234", "x"}},  // blanks around a code
      {"12 34;", std::string(16, ';'), {"12 34"}},          // inner blanks stay
      {"\n\n;;;;\r\n", kSemicolon, {}},                     // empty lines, delimiters only
      {"12?34;5", "?;" + std::string(14, ' '), {"12", "34", "5"}},
      {"1234\r5678\n9012\r\n3456", kSemicolon, {"1234", "5678", "9012", "3456"}},
      {"\xEF\xBB\xBF"
       "1234;5678",
       kSemicolon,
       {"1234", "5678"}},  // byte order mark
      {"\xEF\xBB"
       "1;2",
       kSemicolon,
       {"\xEF\xBB"
        "1",
        "2"}},                                     // not a whole mark
      {"1234567;123456", kSemicolon, {"123456"}},  // longer than any code: dropped
      // A delimiter at every place of eight bytes; one beyond ASCII; more than four bytes
      // that end a field (the set's four, CR and LF).
      {"1;12;123;1234;12345;123456;7",
       kSemicolon,
       {"1", "12", "123", "1234", "12345", "123456", "7"}},
      {"abcdefg\x80"
       "12345\x80"
       "0\x80",
       std::string(16, '\x80'),
       {"12345", "0"}},
      {"ab,cd.ef/gh:1234\n12",
       ",./:" + std::string(12, ':'),
       {"ab", "cd", "ef", "gh", "1234", "12"}},
      {std::string("12\0"
                   "4;\x81"
                   "234",
                   9),
       kSemicolon,
       {std::string("12\0"
                    "4",
                    4),
        "\x81"
        "234"}},
      {std::string(100000, 'x') + ";1234" + std::string(100000, ' ') + "\n5678",
       kSemicolon,
       {"1234", "5678"}},
      {"", kSemicolon, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fields(c.text, c.delimiters), c.expected) << c.text.substr(0, 40);
  // Fed in pieces of one byte, the same fields come out.
  FieldCutter cutter(kSemicolon);
  V pieces;
  const std::string text = "\xEF\xBB\xBF 1234 ;Berlin\r\n5678";
  for (char ch : text) cutter.feed(&ch, 1, [&](std::string_view f) { pieces.emplace_back(f); });
  cutter.finish([&](std::string_view f) { pieces.emplace_back(f); });
  EXPECT_EQ(pieces, (V{"1234", "Berlin", "5678"}));
}

// Where each field stands: "line.field=text" for every field handed on and "line$" for
// every line end, the text cut whole and a byte at a time.
TEST(FieldCutter, LineAndFieldNumbers) {
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"Kunde 80331;Hauptstr. 5;20095;Hamburg", "1.1=Kunde 1.2=80331 1.4=5 1.5=20095 1$"},
      {"a\r\nb\nc\rd", "1.1=a 1$ 2.1=b 2$ 3.1=c 3$ 4.1=d 4$"},  // CR LF, LF, CR, none
      {"a\n\n\r\n", "1.1=a 1$ 2$ 3$"},                          // empty lines count
      {"\xEF\xBB\xBF;;x\n", "1.3=x 1$"},                        // the mark is no byte
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB", "1.1=\xEF\xBB 1$"},  // the start of a mark alone is text
      {"", ""},
      {"1234567;12\r\r\n", "1.2=12 1$ 2$"},
  };
  for (const auto& c : cases) {
    for (bool bytewise : {false, true}) {
      SCOPED_TRACE(c.text + (bytewise ? " byte-wise" : ""));
      std::vector<std::string> seen;
      FieldCutter cutter(";" + std::string(15, ' '));
      auto onField = [&](std::string_view f) {
        seen.push_back(std::to_string(cutter.line()) + "." + std::to_string(cutter.field()) + "=" +
                       std::string(f));
      };
      auto onLineEnd = [&] { seen.push_back(std::to_string(cutter.line()) + "$"); };
      if (bytewise)
        for (char ch : c.text) cutter.feed(&ch, 1, onField, onLineEnd);
      else
        cutter.feed(c.text.data(), c.text.size(), onField, onLineEnd);
      cutter.finish(onField, onLineEnd);
      std::string joined;
      for (const std::string& s : seen) joined += (joined.empty() ? "" : " ") + s;
      EXPECT_EQ(joined, c.expected);
    }
  }
}

// The outcome of the shared lookup and the row it names, on a four-digit table (with a
// place without position, a code only rounding reaches and one stored with the country's
// prefix) and on a five-digit one.
TEST(PlzLookup, OutcomesAndRows) {
  using O = PlzOutcome;
  PlzTable four, five;
  four.rows = {place("1230", "Nullort", 10.0, 50.0),  place("3000", "Ohnelage", 9.0, 0.0),
               place("5600", "Hundert", 11.0, 51.0),  place("1230", "Zweite", 12.0, 52.0),
               place("O-1234", "Ostort", 13.0, 53.0), place("D-8000", "Altform", 11.5, 48.1)};
  five.rows = {place("01067", "Dresden", 13.7, 51.0), place("20095", "Hamburg", 10.0, 53.5),
               place("01070", "Ohnelage", 9.0, 0.0)};
  indexPlzTable(four);
  indexPlzTable(five);
  const struct {
    const PlzTable& table;
    const char* text;
    int round;
    O outcome;
    int row;
  } cases[] = {
      {four, "1230", 0, O::Exact, 0},          {four, " 1230 ", 0, O::Exact, 0},
      {four, "1234", 0, O::NotFound, kNoRow},  {four, "1234", 1, O::Rounded, 0},
      {four, "5678", 1, O::NotFound, kNoRow},  {four, "5678", 2, O::Rounded, 2},
      {four, "5678", 30000, O::Rounded, 2},    {four, "3000", 0, O::NoPosition, 1},
      {four, "3001", 1, O::NoPosition, 1},     {four, "O-1234", 0, O::Exact, 4},
      {four, "D-8000", 0, O::Exact, 5},        {four, "D-5600", 0, O::Exact, 2},
      {four, "D-5678", 2, O::Rounded, 2},      {five, "DE-01067", 0, O::Exact, 0},
      {four, "12345", 1, O::Skipped, kNoRow},  {four, "123", 1, O::Skipped, kNoRow},
      {four, "", 0, O::Skipped, kNoRow},       {four, "1230567", 0, O::Skipped, kNoRow},
      {four, "1230", -1, O::NotFound, kNoRow},  // a negative "runden" seeks nothing
      {five, "01067", 0, O::Exact, 0},         {five, "1067", 0, O::Exact, 0},
      {five, "1070", 0, O::NoPosition, 2},     {five, "1071", 1, O::NoPosition, 2},
      {five, "Kunde", 0, O::NotFound, kNoRow}, {five, "20095", 0, O::Exact, 1},
      {five, "2009", 0, O::NotFound, kNoRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " runden " + std::to_string(c.round));
    const PlzMatch m = lookUpPlz(c.table, c.text, c.round);
    EXPECT_EQ(m.outcome, c.outcome);
    EXPECT_EQ(m.row, c.row);
  }
}

// Codes of five digits are found by their number, any other through the hash table: for
// every byte value at every position of a few codes, the lookup names the first row that
// holds those very six bytes, whichever way it was found.
TEST(CodeTable, EveryByteNearFiveDigitCodesFindsTheFirstRowWithIt) {
  std::vector<PlaceRecord> rows = {
      place("01067", "Dresden", 13.7, 51.0), place("99999", "Neun", 10.0, 50.0),
      place("00000", "Null", 10.0, 0.0),     place("0106:", "Doppelpunkt", 10.0, 50.0),
      place("010671", "Sechs", 10.0, 50.0),  place("01067", "Zweite", 10.0, 52.0),
      place("1067", "Vier", 10.0, 50.0)};
  CodeTable table;
  table.build(rows);
  for (const char* base : {"01067 ", "01070 ", "99999 ", "00000 ", "1067  "}) {
    for (size_t at = 0; at < kCodeLength; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        char code[kCodeLength];
        std::memcpy(code, base, kCodeLength);
        code[at] = static_cast<char>(byte);
        int expected = kNoRow;
        for (size_t i = 0; i < rows.size() && expected == kNoRow; ++i)
          if (std::memcmp(rows[i].F1.data(), code, kCodeLength) == 0)
            expected = static_cast<int>(i);
        bool positioned = false;
        SCOPED_TRACE(std::string(code, kCodeLength));
        ASSERT_EQ(table.find(CodeTable::keyOf(code), positioned), expected);
        if (expected != kNoRow) {
          EXPECT_EQ(positioned, rows[static_cast<size_t>(expected)].F4 != 0);
        }
      }
    }
  }
}

// A four-digit table: 1230 with its neighbour 1234 missing, 5600 (never sought for 5678),
// a place without latitude, a highlighted place and an old-style code.
void fourDigitTable(MapRig& rig) {
  rig.createPlaces({place("1230", "Nullort", 10.0, 50.0, 9), place("5600", "Hundert", 11.0, 51.0),
                    place("3000", "Ohnelage", 9.0, 0.0), place("4000", "Hell", 12.0, 52.0, 9, 1),
                    place("O-1234", "Ostort", 13.0, 53.0)});
  ProgramSettings& s = rig.st->settings;
  s.colourFilePlaces = kFilePlaces;
  s.colourFilePlacesHighlighted = kFileHighlighted;
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  applyMapView(rig.platform.screen, rig.st->view);
}

struct Counts {
  uint64_t exact, rounded;
  bool operator==(const Counts&) const = default;
};

Counts lookUpAll(ListImport& run, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) matchPlz(run, t);
  return {run.exact, run.rounded};
}

TEST(MatchPlz, FourDigitTableWithAndWithoutRounding) {
  const struct {
    int round;
    const char* text;
    Counts expected;
  } cases[] = {
      {0, "1230", {1, 0}},   {1, "1230", {1, 0}},   {0, "1234", {0, 0}},  {1, "1234", {0, 1}},
      {1, "5678", {0, 0}},   {0, " 1230 ", {1, 0}}, {0, "12300", {0, 0}}, {0, "3000", {0, 0}},
      {0, "O-1234", {1, 0}}, {1, "O-1235", {0, 0}}, {0, "0123", {0, 0}},  {0, "", {0, 0}},
      {0, "123", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " runden " + std::to_string(c.round));
    MapRig rig;
    fourDigitTable(rig);
    rig.st->settings.roundPlz = static_cast<int16_t>(c.round);
    ListImport run(*rig.st);
    openImportWindows(run, "Orte aus Datei");
    beginImport(run);
    EXPECT_EQ(lookUpAll(run, {c.text}), c.expected);
  }
}

TEST(MatchPlz, HitsAreMarkedListedAndCountedInTheirColours) {
  MapRig rig;
  fourDigitTable(rig);
  rig.st->settings.roundPlz = 1;
  ListImport run(*rig.st);
  openImportWindows(run, "Orte aus Datei");
  beginImport(run);
  // Two codes of one place in one line count twice.
  cutFields("1234;4000;1230", kSemicolon, [&](std::string_view f) { matchPlz(run, f); });
  paintImport(run, true);
  EXPECT_EQ((Counts{run.exact, run.rounded}), (Counts{2, 1}));
  const auto at = [&](double lon, double lat) {
    const auto p = worldToScreen(rig.st->view, static_cast<float>(lon), static_cast<float>(lat));
    return rig.pixel(p.x, p.y);
  };
  EXPECT_EQ(at(10.0, 50.0), kFilePlaces);
  EXPECT_EQ(at(12.0, 52.0), kFileHighlighted);
  // Places window (columns 46-80, rows 7-29): the newest name in row 19, rounded in red.
  auto nearby = [&](int row) { return testing::textAt(rig.platform, 46, 7, 1, row, 20); };
  EXPECT_EQ(nearby(17), cp("Nullort             "));
  EXPECT_EQ(rig.platform.text.at(48, 8 + 17).attr, 0x74);
  EXPECT_EQ(nearby(18), "Hell                ");
  EXPECT_EQ(nearby(19), "Nullort             ");
  EXPECT_EQ(rig.platform.text.at(48, 8 + 19).attr, 0x70);
  // Result window (columns 46-80, rows 29-34).
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 1, 12), "gefunden:  2");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 2, 12), "gerundet:  1");
}

// The bundled table: 5-digit codes, so 5-digit fields are looked up, and a 4-digit field
// whose leading zero a spreadsheet dropped is found as exact.
TEST(MatchPlz, BundledTableFiveDigitsAndTheLeadingZero) {
  const fs::path bundled = fs::path(VEMO_RUN_DIR) / "C1.MDB";
  ASSERT_TRUE(fs::exists(bundled)) << "no bundled data";
  const struct {
    int round;
    const char* text;
    Counts expected;
    const char* name;  // of the place hit
  } cases[] = {
      {0, "01067", {1, 0}, "Dresden"}, {0, "1067", {1, 0}, "Dresden"},
      {0, "80331", {1, 0}, "München"}, {0, "1641", {0, 0}, ""},
      {1, "1641", {0, 1}, nullptr},    {1, "01641", {0, 1}, nullptr},
      {0, "1234", {0, 0}, ""},         {0, "O-1067", {0, 0}, ""},
      {0, "010670", {0, 0}, ""},
  };
  MapRig rig;
  fs::copy_file(bundled, "C1.MDB");
  open(rig.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " runden " + std::to_string(c.round));
    rig.st->settings.roundPlz = static_cast<int16_t>(c.round);
    ListImport run(*rig.st);
    openImportWindows(run, "Orte aus Datei");
    beginImport(run);
    EXPECT_TRUE(run.table.leadingZero);
    setText(rig.st->placeRecord.F2, "");
    EXPECT_EQ(lookUpAll(run, {c.text}), c.expected);
    paintImport(run, true);  // the hit's place is current as of the frame
    if (c.name) {
      EXPECT_EQ(trimmedText(rig.st->placeRecord.F2), cp(c.name));
    }
    closeWindow(rig.st->kit, run.resultWindow);
  }
}

// The screen after an import equals the screen of drawing every hit one after another,
// each with its circle, fill, scroll, name and counts: here with large overlapping
// markers of two colours hit in a mixed order.
TEST(ListImportScreen, EqualsDrawingEveryHitInFileOrder) {
  MapRig rig;
  rig.createPlaces({place("1000", "A", 10.00, 50.00, 9), place("1001", "B", 10.05, 50.00, 9, 1),
                    place("1002", "C", 10.10, 50.02, 9), place("1003", "D", 10.02, 50.05, 9, 1),
                    place("1004", "E", 10.50, 50.50, 9)});
  ProgramState& st = *rig.st;
  st.settings.colourFilePlaces = kFilePlaces;
  st.settings.colourFilePlacesHighlighted = kFileHighlighted;
  st.view.west = 9.8f, st.view.east = 10.4f, st.view.north = 50.3f, st.view.south = 49.8f;
  recentre(st.view);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  applyMapView(rig.platform.screen, st.view);
  const std::vector<std::string> list{"1000", "1001", "1000", "1000", "1002", "1003", "1001",
                                      "1000", "9999", "1004", "1003", "1003", "1002", "1000",
                                      "1001", "1000", "1002", "1003", "1000", "1000", "1001",
                                      "1004", "1000", "1002", "1001"};
  const Screen before = rig.platform.screen;
  const TextScreen beforeText = rig.platform.text;
  const std::vector<Window> windows(st.kit.windows.begin(), st.kit.windows.end());

  ListImport run(st);
  openImportWindows(run, "Orte aus Datei");
  beginImport(run);
  for (const std::string& code : list) matchPlz(run, code);
  paintImport(run, true);
  const std::vector<uint8_t> importPixels = rig.platform.screen.pixels;
  const std::string importText = rig.textCells();

  // Again, literally: a seek for every code and every step drawn at once.
  rig.platform.screen = before;
  rig.platform.text = beforeText;
  std::copy(windows.begin(), windows.end(), st.kit.windows.begin());
  ListImport shell(st);
  openImportWindows(shell, "Orte aus Datei");
  setIndex(st.tables, kPlaceTable, "PLZ");
  int exact = 0;
  PlaceRecord r;
  for (const std::string& code : list) {
    seekEq(st.tables, kPlaceTable, code);
    if (eof(st.tables, kPlaceTable)) continue;
    retrieve(st.tables, kPlaceTable, r);
    const uint8_t colour = r.F5 ? kFileHighlighted : kFilePlaces;
    const float lon = fixedToSingle(r.F3), lat = fixedToSingle(r.F4);
    worldCircle(rig.platform.screen, lon, lat, static_cast<float>(r.F6) / 90.0f, colour);
    worldPaint(rig.platform.screen, lon, lat, colour, colour);
    scrollWindow(st.kit, kNearbyWindow, 1, 0);
    printText(st.kit, kNearbyWindow, 1, 19, 0x70, getText(r.F2));
    printText(st.kit, shell.resultWindow, 11, 1, 0x70, " " + std::to_string(++exact));
    printText(st.kit, shell.resultWindow, 11, 2, 0x74, " 0");
  }
  EXPECT_TRUE(importPixels == rig.platform.screen.pixels);
  EXPECT_EQ(importText, rig.textCells());
  // The case is not trivial: markers of the two colours overlap.
  EXPECT_GT(run.exact, 20u);
}

void writeList(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

void useScript(MapRig& rig, const std::string& script) {
  rig.display = HeadlessDisplay(script);
  rig.display.attach(rig.platform.screen, rig.platform.text);
}

// The list command on the only .txt file of the working directory, confirmed.
void importOnly(MapRig& rig, bool confirm = true) {
  useScript(rig, "key Alt+D\nkey Enter\nkey Enter\n" + std::string(confirm ? "key Enter\n" : ""));
  importAsciiList(*rig.st);
}

void setAllCounters(TableStore& t, const char* value) {
  setIndex(t, kPlaceTable, "");
  PlaceRecord r;
  for (moveFirst(t, kPlaceTable); !eof(t, kPlaceTable); moveNext(t, kPlaceTable)) {
    retrieve(t, kPlaceTable, r);
    setText(r.F7, value);
    update(t, kPlaceTable, r);
  }
  checkpoint(t);
}

TEST(HitCounters, SecondImportCountsOnlyItsOwnHits) {
  MapRig rig;
  fourDigitTable(rig);
  rig.st->settings.countHits = 1;
  writeList("a.txt", "1230;4000\r\n1230\r\n");
  importOnly(rig);
  EXPECT_EQ(testing::counterOf(rig.st->tables, "1230"), " 2        ");
  EXPECT_EQ(testing::counterOf(rig.st->tables, "4000"), " 1        ");
  EXPECT_EQ(testing::counterOf(rig.st->tables, "5600"), std::string(10, ' '));
  fs::remove("a.txt");
  writeList("b.txt", "4000\n");
  importOnly(rig);
  EXPECT_EQ(testing::counterOf(rig.st->tables, "1230"), std::string(10, ' '));
  EXPECT_EQ(testing::counterOf(rig.st->tables, "4000"), " 1        ");
}

TEST(HitCounters, CancellingOrStatistikOffKeepsTheLastCounters) {
  MapRig rig;
  fourDigitTable(rig);
  setAllCounters(rig.st->tables, " 7");
  rig.st->settings.countHits = 1;
  useScript(rig, "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  importAsciiList(*rig.st);  // cancelled in the file selector
  EXPECT_EQ(testing::counterOf(rig.st->tables, "1230"), " 7        ");
  rig.st->settings.countHits = 0;
  writeList("a.txt", "1230\n");
  importOnly(rig);
  EXPECT_EQ(testing::counterOf(rig.st->tables, "1230"), " 7        ");
}

TEST(AsciiImport, EndsWithTheWindowsRestoredAndTheCurrentPlaceSoughtAgain) {
  MapRig rig;
  fourDigitTable(rig);
  setIndex(rig.st->tables, kPlaceTable, "PLZ");
  seekEq(rig.st->tables, kPlaceTable, "5600");
  retrieve(rig.st->tables, kPlaceTable, rig.st->placeRecord);
  writeList("liste.txt", "1230;4000\n");
  importOnly(rig);
  EXPECT_EQ(trimmedText(rig.st->placeRecord.F1), "5600");
  moveNext(rig.st->tables, kPlaceTable);  // browsing goes on after the current place
  PlaceRecord next;
  retrieve(rig.st->tables, kPlaceTable, next);
  EXPECT_EQ(trimmedText(next.F1), "O-1234");
  EXPECT_FALSE(windowOpen(rig.st->kit, 2));
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 3, -1, 26), cp("═in der Gegend sind auch:═"));
  EXPECT_EQ(rig.st->textLines.size(), kTextLineCount);
}

TEST(AsciiImport, ProgressIsShownAtMostAboutSixtyTimesASecond) {
  MapRig rig;
  fourDigitTable(rig);
  {
    std::ofstream list("gross.txt", std::ios::binary);
    for (int i = 0; i < 300000; ++i) list << "Kunde;" << (i % 2 ? "1230" : "4000") << ";Ort\r\n";
  }
  const auto start = std::chrono::steady_clock::now();
  importOnly(rig);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  // One frame every 16 ms at most, and one before each of the four waits for a key.
  EXPECT_LE(rig.display.presents(), ms / 16 + 1 + 4);
  EXPECT_GE(rig.display.presents(), 2);
}

TEST(AsciiImport, EmptyFileShowsTheLabelsWithoutNumbers) {
  MapRig rig;
  fourDigitTable(rig);
  writeList("leer.txt", "");
  EXPECT_THROW(importOnly(rig, false), ScriptEnded);  // waits for OK
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 1, 14), "gefunden:     ");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 2, 14), "gerundet:     ");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 7, 0, -1, 15),
            "Orte aus Datei" + std::string(cp("═")));
}

// An error half way through the counters (a full disk, say) ends in the error report,
// which closes the tables: none of the new counters reaches the file.
TEST(HitCounters, AnErrorInTheMiddleLeavesAllTheOldCounters) {
  MapRig rig;
  fourDigitTable(rig);
  setAllCounters(rig.st->tables, " 7");
  rig.st->settings.countHits = 1;
  ListImport run(*rig.st);
  beginImport(run);
  for (const char* code : {"1230", "4000", "1230"}) matchPlz(run, code);
  EXPECT_THROW(writeHitCounters(run,
                                [](int row) {
                                  if (row == 2) raiseError(kErrDiskFull);
                                }),
               CriticalError);
  closeAll(rig.st->tables);
  open(rig.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  for (const char* code : {"1230", "5600", "3000", "4000", "O-1234"})
    EXPECT_EQ(testing::counterOf(rig.st->tables, code), " 7        ") << code;
}

// A run killed at any moment of writing the counters leaves all the old ones; once the
// write has returned, all the new ones. The database is sound either way.
TEST(HitCounters, AKillInTheMiddleLeavesAllOldOrAllNew) {
  MapRig rig;
  fourDigitTable(rig);
  setAllCounters(rig.st->tables, " 7");
  closeAll(rig.st->tables);
  rig.st->settings.countHits = 1;
  // Rows in stored order: 1230, 5600, 3000, 4000, O-1234; the list hits 1230 and 4000
  // and every row's counter changes.
  for (int killAt : {0, 2, 4, -1}) {
    SCOPED_TRACE(killAt);
    fs::copy_file("C1.MDB", "kill.MDB", fs::copy_options::overwrite_existing);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      open(rig.st->tables, "kill.MDB", "DORTE", Layout::Place, kPlaceTable);
      ListImport run(*rig.st);
      beginImport(run);
      for (const char* code : {"1230", "4000", "1230"}) matchPlz(run, code);
      writeHitCounters(run, [&](int row) {
        if (row == killAt) raise(SIGKILL);
      });
      raise(SIGKILL);  // after the commit
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    TableStore t;
    open(t, "kill.MDB", "DORTE", Layout::Place, kPlaceTable);
    const bool done = killAt < 0;
    EXPECT_EQ(testing::counterOf(t, "1230"), done ? " 2        " : " 7        ");
    EXPECT_EQ(testing::counterOf(t, "4000"), done ? " 1        " : " 7        ");
    EXPECT_EQ(testing::counterOf(t, "5600"), done ? std::string(10, ' ') : " 7        ");
    EXPECT_EQ(testing::counterOf(t, "O-1234"), done ? std::string(10, ' ') : " 7        ");
    closeAll(t);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("kill.MDB", &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
  }
}

}  // namespace
}  // namespace vemo
