// vemo-plz's reading and writing: the rows of a table of record cases (delimiters,
// rounding steps, 4-digit codes on a 5-digit table, no position, the byte order mark,
// CR, LF and CR LF, NUL, quotes and separators in CSV), the list text as UTF-8, the
// settings file, the summary, the place table's errors, dBASE tables, and the counts
// against the import's for the same list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "lists/asciilist.h"
#include "lists/plzmatch.h"
#include "map_rig.h"
#include "platform/cp437.h"
#include "plz/addresslist.h"
#include "plz/output.h"

namespace vemo::plz {
namespace {

namespace fs = std::filesystem;
using vemo::testing::MapRig;
using vemo::testing::place;
using vemo::testing::readFile;
using vemo::testing::TempDir;
using vemo::testing::writeFile;

const std::string kDefaultSet = ";" + std::string(15, ' ');  // the program's default

// A five-digit table: a place without position, one that only rounding reaches, and
// names with umlauts, a comma and quotes.
PlzTable fiveDigitTable() {
  PlzTable t;
  t.rows = {place("01067", "Dresden", 13.7383, 51.0509),
            place("20095", "Hamburg", 9.993, 53.5507),
            place("01070", "Ohnelage", 0, 0),
            place("80331", cp("München"), 11.5755, 48.1374),
            place("01640", "Coswig", 13.5831, 51.132),
            place("01600", "Sechzehn", 13.0, 51.0),
            place("06108", "Halle, \"Saale\"", 11.9688, 51.4825)};
  indexPlzTable(t);
  return t;
}

// What the writer wrote, read back from a file in memory.
struct Captured {
  int fd = ::memfd_create("vemo-plz-test", 0);
  Output out{fd};
  ~Captured() { ::close(fd); }
  std::string text() {
    out.flush();
    std::string s(static_cast<size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(fd, s.data(), s.size(), 0), static_cast<ssize_t>(s.size()));
    return s;
  }
};

struct ListRun {
  std::string output;
  Tally tally;
};

ListRun lookUp(const PlzTable& table, std::string_view list, const std::string& delimiters,
               int round, Format format = Format::Csv) {
  Captured captured;
  ListRun run;
  RowWriter writer(captured.out, format, table);
  writer.begin();
  TextListLookup lookup({delimiters, round}, table, &writer, run.tally);
  lookup.feed(list.data(), list.size());
  lookup.finish();
  writer.end();
  run.output = captured.text();
  return run;
}

// The CSV rows without the header, joined by "|" in place of CR LF.
std::string rowsOf(const std::string& csv) {
  std::string rows = csv.substr(csv.find("\r\n") + 2), joined;
  for (size_t at; (at = rows.find("\r\n")) != std::string::npos; rows.erase(0, at + 2))
    joined += (joined.empty() ? "" : "|") + rows.substr(0, at);
  EXPECT_EQ(rows, "") << "a row without its CR LF";
  return joined;
}

TEST(PlzRows, RecordCases) {
  const PlzTable table = fiveDigitTable();
  const std::string semicolons(16, ';');
  const struct {
    std::string list, delimiters;
    int round;
    const char* rows;
  } cases[] = {
      // Both hits of a line, each with its field number; the word of five letters too.
      {"Kunde 80331;Hauptstr. 5;20095;Hamburg", kDefaultSet, 0,
       "1,1,Kunde,not a code,,,,|1,2,80331,exact,80331,München,11.5755,48.1374|"
       "1,5,20095,exact,20095,Hamburg,9.9930,53.5507"},
      {"01067,20095", "," + std::string(15, ' '), 0,  // the set from the settings
       "1,1,01067,exact,01067,Dresden,13.7383,51.0509|1,2,20095,exact,20095,Hamburg,9.9930,53."
       "5507"},
      {"\t01067\t\t80331", "\t" + std::string(15, '\t'), 0,
       "1,2,01067,exact,01067,Dresden,13.7383,51.0509|1,4,80331,exact,80331,München,11.5755,48."
       "1374"},
      // Rounding steps: none, one, two; a step that finds nothing new.
      {"01641", kDefaultSet, 0, "1,1,01641,not found,,,,"},
      {"01641", kDefaultSet, 1, "1,1,01641,rounded,01640,Coswig,13.5831,51.1320"},
      {"01699", kDefaultSet, 1, "1,1,01699,not found,,,,"},
      {"01699", kDefaultSet, 2, "1,1,01699,rounded,01600,Sechzehn,13.0000,51.0000"},
      // A 4-digit code on the 5-digit table: its leading zero was dropped.
      {"1067;1641", kDefaultSet, 1,
       "1,1,1067,exact,01067,Dresden,13.7383,51.0509|1,2,1641,rounded,01640,Coswig,13.5831,51."
       "1320"},
      // No position, whether found exactly, with the zero or on the way of rounding.
      {"01070;1070;01071", kDefaultSet, 1,
       "1,1,01070,no position,01070,Ohnelage,,|1,2,1070,no position,01070,Ohnelage,,|"
       "1,3,01071,no position,01070,Ohnelage,,"},
      // Records without a field of a code's length, empty lines included.
      {"Meier;Hauptstraße 5\n\n01067", kDefaultSet, 0,
       "1,1,Meier,not a code,,,,|2,,,no code,,,,|3,1,01067,exact,01067,Dresden,13.7383,51.0509"},
      {"Bäckerei;Am Weg 1", kDefaultSet, 0, "1,,,no code,,,,"},
      // The byte order mark; CR LF, LF and CR line ends.
      {"\xEF\xBB\xBF"
       "01067",
       kDefaultSet, 0, "1,1,01067,exact,01067,Dresden,13.7383,51.0509"},
      {"01067\r\n20095\n1234\r06108", kDefaultSet, 0,
       "1,1,01067,exact,01067,Dresden,13.7383,51.0509|2,1,20095,exact,20095,Hamburg,9.9930,53."
       "5507|3,1,1234,not found,,,,|4,1,06108,exact,06108,\"Halle, \"\"Saale\"\"\",11.9688,51."
       "4825"},
      // NUL and other control bytes are characters of the field, shown as the program
      // shows them; a byte that is no UTF-8 as its code page 437 character.
      {"01" + std::string(1, '\0') + "67;\x01" + "2345;K\x94ln", kDefaultSet, 0,
       "1,1,01 67,not found,,,,|1,2,☺2345,not found,,,,|1,3,Köln,not a code,,,,"},
      // UTF-8 stands as it is, beside a sequence cut short.
      {"Köln;Söhne;Kö\xC3ln", kDefaultSet, 0,
       "1,1,Köln,not a code,,,,|1,2,Söhne,not a code,,,,|1,3,Kö├ln,not a code,,,,"},
      // Separators and quotes inside a field are quoted for CSV.
      {"a,\"b\";01067", semicolons, 0,
       "1,1,\"a,\"\"b\"\"\",not a code,,,,|1,2,01067,exact,01067,Dresden,13.7383,51.0509"},
      // The country's prefix before a code; a prefix before no code, or one not ours.
      {"D-80331;DE80331;DE-1067;Str.;99999", kDefaultSet, 0,
       "1,1,D-80331,exact,80331,München,11.5755,48.1374|1,2,DE80331,exact,80331,München,11."
       "5755,48.1374|1,3,DE-1067,exact,01067,Dresden,13.7383,51.0509|1,4,Str.,not a code,,,,|"
       "1,5,99999,not found,,,,"},
      {"D 80331;DE-8033;D80331;A-1010", semicolons, 0,
       "1,1,D 80331,exact,80331,München,11.5755,48.1374|1,2,DE-8033,not found,,,,|"
       "1,3,D80331,not a code,,,,|1,4,A-1010,not a code,,,,"},
      {"", kDefaultSet, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const ListRun run = lookUp(table, c.list, c.delimiters, c.round);
    EXPECT_EQ(run.output.substr(0, run.output.find("\r\n") + 2),
              "record,field,text,outcome,plz,name,longitude,latitude\r\n");
    EXPECT_EQ(rowsOf(run.output), c.rows);
  }
}

TEST(PlzRows, TsvAndGeoJson) {
  const PlzTable table = fiveDigitTable();
  const std::string list = "01067;01070;Bahnhof\n06108\n";
  EXPECT_EQ(lookUp(table, list, kDefaultSet, 0, Format::Tsv).output,
            "record\tfield\ttext\toutcome\tplz\tname\tlongitude\tlatitude\n"
            "1\t1\t01067\texact\t01067\tDresden\t13.7383\t51.0509\n"
            "1\t2\t01070\tno position\t01070\tOhnelage\t\t\n"
            "2\t1\t06108\texact\t06108\tHalle, \"Saale\"\t11.9688\t51.4825\n");
  // Only rows with a position become features.
  EXPECT_EQ(lookUp(table, list, kDefaultSet, 0, Format::GeoJson).output,
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"properties\":{\"record\":1,\"field\":1,\"text\":\"01067\","
            "\"outcome\":\"exact\",\"plz\":\"01067\",\"name\":\"Dresden\"},\"geometry\":{\"type\":"
            "\"Point\",\"coordinates\":[13.7383,51.0509]}},\n"
            "{\"type\":\"Feature\",\"properties\":{\"record\":2,\"field\":1,\"text\":\"06108\","
            "\"outcome\":\"exact\",\"plz\":\"06108\",\"name\":\"Halle, \\\"Saale\\\"\"},"
            "\"geometry\":{\"type\":\"Point\",\"coordinates\":[11.9688,51.4825]}}\n]}\n");
  EXPECT_EQ(lookUp(table, "", kDefaultSet, 0, Format::GeoJson).output,
            "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n");
}

TEST(PlzRows, ListTextAndDegrees) {
  const struct {
    std::string bytes;
    const char* utf8;
  } texts[] = {
      {"Köln", "Köln"},                          // UTF-8 stays
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // so does a character past U+FFFF
      {"K\x94ln", "Köln"},                       // code page 437
      {"\xC3", "├"},                             // a sequence cut short
      {"\xED\xA0\x80", "φáÇ"},                   // a surrogate is no character
      {"\xC0\xAF", "└»"},                        // nor an overlong form
      {std::string("\0\t\r\n\x7f", 5), " ○♪◙⌂"},
  };
  for (const auto& t : texts) {
    std::string out;
    appendListText(out, t.bytes);
    EXPECT_EQ(out, t.utf8) << t.bytes;
  }
  const std::pair<int64_t, const char*> degrees[] = {{137383, "13.7383"},
                                                     {5, "0.0005"},
                                                     {0, "0.0000"},
                                                     {-12345, "-1.2345"},
                                                     {1800000, "180.0000"}};
  for (const auto& [value, text] : degrees) EXPECT_EQ(fixedDegrees(value), text);
}

// The output block: pieces of every short length, numbers, pieces larger than the block
// (1 MiB), and pieces written in place across its end, in order.
TEST(PlzOutput, PiecesOfEveryLengthInOrder) {
  Captured captured;
  std::string expected;
  const std::string bytes(2600000, 'x');
  for (size_t n = 0; n <= 130; ++n) {
    std::string piece;
    for (size_t i = 0; i < n; ++i) piece += static_cast<char>('a' + (i * 7 + n) % 26);
    captured.out.put(piece);
    captured.out.put('|');
    expected += piece + "|";
  }
  for (uint64_t n : {uint64_t{0}, uint64_t{7}, uint64_t{1234567890}, ~uint64_t{0}}) {
    captured.out.putNumber(n);
    expected += std::to_string(n);
  }
  captured.out.put(bytes);
  captured.out.put(std::string_view(bytes).substr(0, 1300000));
  expected += bytes + bytes.substr(0, 1300000);
  for (uint64_t n = 0; n < 200000; ++n) {  // 1.3 MB of pieces such as "123,ab|"
    const std::string_view text = std::string_view("abcdefgh").substr(0, n % 9);
    char* at = captured.out.room(Output::kDigits + 2 + text.size());
    ASSERT_NE(at, nullptr);
    at = std::to_chars(at, at + Output::kDigits, n).ptr;
    *at++ = ',';
    at = Output::copy(at, text);
    *at++ = '|';
    captured.out.took(at);
    expected += std::to_string(n) + "," + std::string(text) + "|";
  }
  EXPECT_EQ(captured.out.room(bytes.size()), nullptr) << "room for more than the block";
  EXPECT_EQ(captured.text(), expected);
}

TEST(PlzSettings, FromTheSettingsFileOrTheDefaults) {
  TempDir dir;
  const std::string d = dir.path().string();
  EXPECT_EQ(listSettingsOf(settingsIn(d)).delimiterSet, kDefaultSet);
  EXPECT_EQ(listSettingsOf(settingsIn(d)).roundSteps, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "C1.PDT")) << "the tool made a settings file";
  ProgramSettings s = defaultSettings();
  setText(s.delimiterText, ",\t");
  s.roundPlz = 1;
  const SettingsBytes bytes = encodeSettings(s);
  writeFile(dir.path() / "c1.pdt", std::string_view(bytes.data(), bytes.size()));  // any case
  const ListSettings read = listSettingsOf(settingsIn(d));
  EXPECT_EQ(read.delimiterSet, ",\t" + std::string(14, ' '));
  EXPECT_EQ(read.roundSteps, 1);
  // A short file keeps what it has: here not even the delimiters.
  writeFile(dir.path() / "c1.pdt", "abc");
  EXPECT_EQ(listSettingsOf(settingsIn(d)).delimiterSet, kDefaultSet);
  fs::remove(dir.path() / "c1.pdt");
  fs::create_directory(dir.path() / "C1.PDT");
  EXPECT_THROW(settingsIn(d), ListFailed);

  EXPECT_EQ(delimiterSetOf(","), "," + std::string(15, ' '));
  EXPECT_EQ(delimiterSetOf(std::string(20, ';')), std::string(16, ';'));
}

// A row a record: every field of the line under field1 ... as many as the widest line
// has, then the record's best hit; the same from a file and from a pipe, which is read
// through a temporary file.
TEST(PlzRecords, TextListsJoinBackWhetherFileOrPipe) {
  const PlzTable table = fiveDigitTable();
  const std::string list =
      "\xEF\xBB\xBFKrause;Str. 5;99999;1641;01641\r\nMeier;D-80331\n\nx;01070;\"a,b\"\r";
  const char* rows =
      "Krause,Str.,5,99999,1641,01641,rounded,01640,Coswig,13.5831,51.1320|"
      "Meier,D-80331,,,,,exact,80331,München,11.5755,48.1374|"
      ",,,,,,no code,,,,|"
      "x,01070,\"\"\"a,b\"\"\",,,,no position,01070,Ohnelage,,";
  TempDir dir;
  writeFile(dir.path() / "liste.txt", list);
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a file");
    int fd = ::open((dir.path() / "liste.txt").c_str(), O_RDONLY);
    int ends[2] = {-1, -1};
    if (pipe) {
      ASSERT_EQ(::pipe(ends), 0);
      ASSERT_EQ(::write(ends[1], list.data(), list.size()), static_cast<ssize_t>(list.size()));
      ::close(ends[1]);
      ::close(fd);
      fd = ends[0];
    }
    Captured captured;
    RowWriter writer(captured.out, Format::Csv, table);
    Tally tally;
    lookUpTextRecords(fd, "liste.txt", {std::string(kDefaultSet), 1}, table, writer, tally);
    writer.end();
    ::close(fd);
    const std::string out = captured.text();
    EXPECT_EQ(out.substr(0, out.find("\r\n")),
              "field1,field2,field3,field4,field5,field6,outcome,plz,name,longitude,latitude");
    EXPECT_EQ(rowsOf(out), rows);
    EXPECT_EQ(tally.records, 4u);
    EXPECT_EQ(tally.rounded, 2u);
    EXPECT_EQ(tally.notFound, 1u);
    EXPECT_EQ(tally.noCode, 1u);
  }
}

TEST(PlzSummary, TheResultWindowsLinesThenTheOtherCounts) {
  Tally t;
  t.records = 9, t.exact = 3, t.noPosition = 1, t.notFound = 2, t.noCode = 4, t.notACode = 5;
  EXPECT_EQ(summaryText(t),
            "gefunden:  3\ngerundet:  0\nno position: 1\nnot found: 2\nnot a code: 5\nno code: "
            "4\nrecords: 9\n");
  t.exact = 0;  // the window shows no numbers before a first hit
  EXPECT_EQ(summaryText(t).substr(0, 20), "gefunden:\ngerundet:\n");
}

std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ListFailed& e) {
    return e.message;
  }
  return "";
}

TEST(PlzPlaceTable, MissingDamagedOrWithoutDorte) {
  TempDir dir;
  PlzTable t;
  const std::string missing = (dir.path() / "C1.MDB").string();
  EXPECT_NE(failureOf([&] { loadPlaceTable(missing, t); }).find("Datei nicht gefunden (error 53)"),
            std::string::npos);
  writeFile(missing, std::string(8192, 'x'));
  EXPECT_NE(failureOf([&] { loadPlaceTable(missing, t); }).find("(error 88)"), std::string::npos);
  fs::remove(missing);
  createDatabase(missing, {"DLand"});
  EXPECT_NE(failureOf([&] { loadPlaceTable(missing, t); }).find("Tabelle nicht gefunden"),
            std::string::npos);
}

void writeDbf(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& rows) {
  DBFHandle h = DBFCreate(path.c_str());
  ASSERT_NE(h, nullptr);
  DBFAddField(h, "NAME", FTString, 20, 0);
  DBFAddField(h, "PLZ", FTString, 8, 0);
  for (size_t r = 0; r < rows.size(); ++r) {
    DBFWriteStringAttribute(h, static_cast<int>(r), 0, rows[r].first.c_str());
    DBFWriteStringAttribute(h, static_cast<int>(r), 1, rows[r].second.c_str());
  }
  DBFClose(h);
}

TEST(PlzDbf, TheCodeFieldByNameOrNumber) {
  TempDir dir;
  const PlzTable table = fiveDigitTable();
  const fs::path path = dir.path() / "kunden.dbf";
  writeDbf(path, {{"Meier", "01067"}, {"Schulz", "D-01067"}, {"Weiß", ""}, {"Kurz", " 1641 "}});
  for (const char* field : {"plz", "2"}) {
    SCOPED_TRACE(field);
    Captured captured;
    RowWriter writer(captured.out, Format::Csv, table);
    writer.begin();
    Tally tally;
    DbfList list(path.string(), field);
    list.lookUp(1, table, &writer, tally);
    writer.end();
    EXPECT_EQ(rowsOf(captured.text()),
              "1,2,01067,exact,01067,Dresden,13.7383,51.0509|2,2,D-01067,exact,01067,Dresden,13."
              "7383,51.0509|"
              "3,2,,no code,,,,|4,2,1641,rounded,01640,Coswig,13.5831,51.1320");
    EXPECT_EQ(tally.records, 4u);
  }
  EXPECT_EQ(failureOf([&] { DbfList(path.string(), "ZIP"); }),
            path.string() + " has no field ZIP; its fields are NAME, PLZ");
  EXPECT_NE(failureOf([&] { DbfList(path.string(), "3"); }), "");
  EXPECT_EQ(failureOf([&] { DbfList((dir.path() / "fehlt.dbf").string(), "PLZ"); }),
            "no such file: " + (dir.path() / "fehlt.dbf").string());
  // A table whose records are not all there is refused before anything is read.
  const std::string bytes = readFile(path);
  writeFile(path, bytes.substr(0, bytes.size() - 10));
  EXPECT_NE(failureOf([&] { DbfList(path.string(), "PLZ"); }).find("not a dBASE table"),
            std::string::npos);
}

// The tool's two counts are the import's for the same list and settings, on the bundled
// table, with and without "runden" and with the default and another delimiter set.
TEST(PlzCounts, EqualTheImportsOnTheBundledTable) {
  const fs::path bundled = fs::path(VEMO_RUN_DIR) / "C1.MDB";
  ASSERT_TRUE(fs::exists(bundled)) << "no bundled data";
  MapRig rig;
  fs::copy_file(bundled, "C1.MDB");
  open(rig.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  PlzTable table;
  loadPlaceTable("C1.MDB", table);
  const std::string list =
      "\xEF\xBB\xBFKunde 80331;Hauptstr. 5;20095;Hamburg\r\n1067;01641;1641\n99999 O-1234\r"
      "010 67;  01067  ;10115,80331\n\n" +
      std::string(1, '\0') + "1067;80333;8033";
  for (const std::string& set : {kDefaultSet, ",;" + std::string(14, ' '), std::string(16, ';')}) {
    for (int round : {0, 1, 2}) {
      SCOPED_TRACE(set.substr(0, 2) + " runden " + std::to_string(round));
      rig.st->settings.roundPlz = static_cast<int16_t>(round);
      ListImport run(*rig.st);
      openImportWindows(run, "Orte aus Datei");
      beginImport(run);
      cutFields(list, set, [&](std::string_view f) { matchPlz(run, f); });
      closeWindow(rig.st->kit, run.resultWindow);
      const Tally tally = lookUp(table, list, set, round).tally;
      EXPECT_EQ(tally.exact, run.exact);
      EXPECT_EQ(tally.rounded, run.rounded);
      EXPECT_EQ(tally.records, 6u);
    }
  }
}

}  // namespace
}  // namespace vemo::plz
