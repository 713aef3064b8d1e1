// The DBF reader on tables written with shapelib's writer (fields, live records, the
// end mark, bad headers, a file that shrinks while it is read), a table written by
// shapelib's dbfcreate and dbfadd tools, and "DBF-Datei anzeigen" end to end: counts,
// the field choice's cancel, an empty table, and bad tables with their messages.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <fstream>
#include <iterator>

#include "lists/dbf/dbfreader.h"
#include "lists/dbflist.h"
#include "map_rig.h"
#include "platform/cp437.h"
#include "platform/draw.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::MapRig;
using testing::place;

using Rows = std::vector<std::vector<std::string>>;

// An ASSERT failure in here returns from this helper alone, so the calling test still runs on. Row
// indexes become record numbers counted from 0, and `deleted` uses the same numbering. With no
// rows the result is a table of header and fields.
void writeDbf(const std::string& path, const std::vector<std::pair<const char*, int>>& fields,
              const Rows& rows, const std::vector<int>& deleted = {}) {
  DBFHandle h = DBFCreate(path.c_str());
  ASSERT_NE(h, nullptr);
  for (const auto& [name, width] : fields) DBFAddField(h, name, FTString, width, 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t f = 0; f < rows[r].size(); ++f)
      DBFWriteStringAttribute(h, static_cast<int>(r), static_cast<int>(f), rows[r][f].c_str());
  // Marking comes after the writes because a record must exist before its flag can be set. The
  // flagged record keeps its place and still counts in the header.
  for (int r : deleted) DBFMarkRecordDeleted(h, r, 1);
  // Closing writes out the last record and the final header, so the file must not be read back
  // before this.
  DBFClose(h);
}

// Binary mode keeps the 0x1A end mark and line ends as they are on disk. A file that can't be
// opened gives an empty string.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a caller opens it again.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::vector<std::pair<const char*, int>> kFields{{"NAME", 10}, {"PLZ", 5}};
const Rows kRows{{"Eins", "01067"}, {"Zwei", "80331"}, {"Drei", " 1067"}, {"Vier", "99999"}};

// Every live record's PLZ field, read 1, 2, ... until the reader says there is no more.
std::vector<std::string> plzOf(const std::string& path, int* closeResult = nullptr) {
  std::vector<std::string> out;
  const int f = freeDbfFileNumber();
  EXPECT_EQ(OpenDBF(f, path, 3, 4), 0);
  std::string record, text;
  // The number counts live records, not places in the file: with the second of four records
  // deleted, n = 2 yields the third.
  for (double n = 1;; n += 1) {
    const int rc = ReadRecordDBF(f, n, record);
    if (rc != 0) {
      EXPECT_EQ(rc, kDbfNoRecord);
      break;
    }
    EXPECT_EQ(FieldTextDBF(f, 0, "PLZ", record, text), 0);
    out.push_back(text);
  }
  const int closed = CloseDBF(f, 0);
  if (closeResult) *closeResult = closed;
  return out;
}

class DbfReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::path(::testing::TempDir()) / ("vemo_dbf_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "liste.dbf").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(DbfReader, FieldsStatusAndLiveRecords) {
  // The 1 counts from 0 and so marks "Zwei". The live records are then 1 Eins, 2 Drei and 3 Vier.
  writeDbf(path_, kFields, kRows, {1});
  const int f = freeDbfFileNumber();
  ASSERT_EQ(OpenDBF(f, path_, 3, 4), 0);
  EXPECT_EQ(OpenDBF(f, path_, 3, 4), kDbfInUse);
  DbfStatus s;
  ASSERT_EQ(StatusDBF(f, s), 0);
  EXPECT_EQ(s.fields, 2);
  // The deleted record is included here, although reading passes over it.
  EXPECT_EQ(s.records, 4u);
  // One byte for the deletion flag plus the field widths: 1 + 10 + 5 = 16.
  EXPECT_EQ(s.recordLength, 16);
  EXPECT_EQ(s.updated.size(), 8u);
  std::string name;
  char type = 0;
  int length = 0, decimals = 0;
  ASSERT_EQ(FieldInfoDBF(f, 2, name, type, length, decimals), 0);
  EXPECT_EQ(name, "PLZ");
  EXPECT_EQ(type, 'C');
  EXPECT_EQ(length, 5);
  // Fields count from 1, so 3 is the first number past this two-field table.
  EXPECT_EQ(FieldInfoDBF(f, 3, name, type, length, decimals), kDbfBadField);
  std::string record, text;
  ASSERT_EQ(ReadRecordDBF(f, 2, record), 0);  // record 2 of the file is deleted
  EXPECT_EQ(FieldTextDBF(f, 0, "NAME", record, text), 0);
  // The text keeps the field's full width: four letters and six blanks make 10.
  EXPECT_EQ(text, "Drei      ");
  EXPECT_EQ(FieldTextDBF(f, 0, "ORT", record, text), kDbfNoSuchField);
  ASSERT_EQ(ReadRecordDBF(f, 1, record), 0);  // going back starts again
  EXPECT_EQ(FieldTextDBF(f, 0, "NAME", record, text), 0);
  EXPECT_EQ(text, "Eins      ");
  // The header says four records, but only three are live, so the fourth live one doesn't exist.
  EXPECT_EQ(ReadRecordDBF(f, 4, record), kDbfNoRecord);
  EXPECT_EQ(CloseDBF(f, 0), 0);
  EXPECT_EQ(CloseDBF(f, 0), kDbfNotOpen);
  EXPECT_EQ(plzOf(path_), (std::vector<std::string>{"01067", " 1067", "99999"}));
}

TEST_F(DbfReader, WithAndWithoutTheEndMark) {
  writeDbf(path_, kFields, kRows);
  std::string bytes = readBytes(path_);
  ASSERT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(plzOf(path_).size(), 4u);
  // Without the mark the file ends right after the last record, at 97 + 4 * 16 = 161 bytes. The
  // record count in the header still gives all four.
  bytes.pop_back();
  writeBytes(path_, bytes);
  EXPECT_EQ(plzOf(path_).size(), 4u);
}

TEST_F(DbfReader, BadFilesAreNotOpened) {
  writeDbf(path_, kFields, kRows);
  const std::string good = readBytes(path_);
  // Each patch works on a fresh copy of the good file, so defects don't add up from case to case.
  auto patched = [&](size_t at, std::initializer_list<int> values) {
    std::string b = good;
    size_t i = at;
    for (int v : values) b[i++] = static_cast<char>(v);
    return b;
  };
  // A 32-byte file header, 32 bytes for each of two fields and one closing byte make 97. Bytes 4,
  // 8 and 10 start the record count, header length and record length, low byte first. The good
  // file has 97 + 64 + 1 = 162 bytes, so a count of 5 fails: it needs 97 + 80 = 177.
  const int headerLength = 32 + 2 * 32 + 1;
  const struct {
    const char* what;
    std::string bytes;
    int open;
  } cases[] = {
      {"a text file", "PLZ\r\n01067\r\n80331\r\n", kDbfNotDbase},
      {"an empty file", "", kDbfNotDbase},
      {"a header only", good.substr(0, 20), kDbfNotDbase},
      {"more records than the file holds", patched(4, {5}), kDbfNotDbase},
      {"a truncated last record", good.substr(0, good.size() - 3), kDbfNotDbase},
      {"a record shorter than its fields", patched(10, {10, 0}), kDbfNotDbase},
      {"a header longer than the file", patched(8, {0xFF, 0x7F}), kDbfNotDbase},
      {"a field table past the header", patched(8, {headerLength - 33, 0}), kDbfNotDbase},
      {"no end of the field table", patched(headerLength - 1, {'X'}), kDbfNotDbase},
      {"an unknown version", patched(0, {0x42}), kDbfNotDbase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path_, c.bytes);
    const int f = freeDbfFileNumber();
    EXPECT_EQ(OpenDBF(f, path_, 3, 4), c.open);
    EXPECT_EQ(freeDbfFileNumber(), f);  // nothing stays open
  }
  // A missing file has its own code, distinct from a file that opens but isn't a valid table.
  EXPECT_EQ(OpenDBF(1, (dir_ / "fehlt.dbf").string(), 3, 4), kDbfCannotOpen);
}

TEST_F(DbfReader, AFieldOfLengthZeroIsRefusedByFieldInfo) {
  writeDbf(path_, kFields, kRows);
  std::string b = readBytes(path_);
  b[32 + 32 + 16] = 0;  // PLZ: length 0; the record keeps its length
  writeBytes(path_, b);
  const int f = freeDbfFileNumber();
  // Opening succeeds because the fields now need 1 + 10 + 0 = 11 bytes, which fit the record
  // length of 16. The zero length shows up when the field is asked for.
  ASSERT_EQ(OpenDBF(f, path_, 3, 4), 0);
  std::string name;
  char type = 0;
  int length = 0, decimals = 0;
  EXPECT_EQ(FieldInfoDBF(f, 1, name, type, length, decimals), 0);
  EXPECT_EQ(FieldInfoDBF(f, 2, name, type, length, decimals), kDbfBadField);
  EXPECT_EQ(CloseDBF(f, 0), 0);
}

TEST_F(DbfReader, AFileThatShrinksWhileReadEndsReadingAndCloseReportsIt) {
  Rows many;
  for (int i = 0; i < 2000; ++i) many.push_back({"N" + std::to_string(i), "01067"});
  writeDbf(path_, kFields, many);
  const int f = freeDbfFileNumber();
  ASSERT_EQ(OpenDBF(f, path_, 3, 4), 0);
  // The cut comes after opening, so the header check has already passed. At most (200 - 97) / 16 =
  // 6 whole records remain on disk, but blocks read earlier may serve more, so the loop below
  // expects no exact number.
  fs::resize_file(path_, 200);
  std::string record;
  int rc = 0;
  double n = 0;
  while (rc == 0 && n < 3000) rc = ReadRecordDBF(f, n += 1, record);
  EXPECT_EQ(rc, kDbfReadFailed);
  // Closing returns the earlier read error and still releases the file number, as the next check
  // shows.
  EXPECT_EQ(CloseDBF(f, 0), kDbfReadFailed);
  EXPECT_EQ(freeDbfFileNumber(), f);
}

// Runs of fields as views of the reader's blocks: every live record's field once and in
// order, across blocks and deleted records, each run's views read before the next run.
TEST_F(DbfReader, FieldRunsMeetEveryLiveRecordOnce) {
  Rows many;
  std::vector<int> deleted;
  for (int i = 0; i < 20000; ++i) {
    // Values 10000 to 29999 are all different and fill the five-character field, so a lost,
    // doubled or swapped record changes the result.
    many.push_back({"N", std::to_string(10000 + i)});
    if (i % 7 == 3) deleted.push_back(i);
  }
  writeDbf(path_, kFields, many, deleted);
  // The list read record by record is the yardstick for the runs below, so both ways of reading
  // must agree.
  const std::vector<std::string> expected = plzOf(path_);
  ASSERT_EQ(expected.size(), many.size() - deleted.size());
  const int f = freeDbfFileNumber();
  ASSERT_EQ(OpenDBF(f, path_, 3, 4), 0);
  std::vector<std::string> got;
  std::vector<std::string_view> texts;
  double recordNo = 1;
  int rc = 0, runs = 0;
  while (rc == 0) {
    texts.clear();
    const double from = recordNo;
    // `recordNo` goes in as the first live record wanted and comes back advanced by the number of
    // texts delivered. At the end of the table it stays put.
    rc = ReadFieldsDBF(f, recordNo, "PLZ", 4096, texts);
    EXPECT_EQ(recordNo - from, rc == 0 ? static_cast<double>(texts.size()) : 0.0);
    EXPECT_LE(texts.size(), 4096u);
    // The views are copied into strings here because the next run may reuse the block they point
    // into.
    got.insert(got.end(), texts.begin(), texts.end());
    ++runs;
  }
  EXPECT_EQ(rc, kDbfNoRecord);
  // Of 20000 records 2857 are deleted, leaving 17143. Runs cut by the 4096 limit alone would
  // number five, plus the last empty one, so more than six proves that a block's end cut some
  // short.
  EXPECT_GT(runs, static_cast<int>(expected.size() / 4096) + 2);  // some ended at a block's end
  EXPECT_EQ(got, expected);
  EXPECT_EQ(CloseDBF(f, 0), 0);
}

// Written with shapelib's command-line tools (see tests/data/README.md).
TEST(DbfFixture, TableWrittenByDbfaddReads) {
  const std::string path = VEMO_SOURCE_DIR "/tests/data/kunden.dbf";
  const int f = freeDbfFileNumber();
  ASSERT_EQ(OpenDBF(f, path, 3, 4), 0);
  DbfStatus s;
  ASSERT_EQ(StatusDBF(f, s), 0);
  ASSERT_EQ(s.fields, 4);
  std::string name;
  char type = 0;
  int length = 0, decimals = 0;
  std::vector<std::string> names;
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(FieldInfoDBF(f, i, name, type, length, decimals), 0);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"NAME", "STRASSE", "PLZ", "ORT"}));
  CloseDBF(f, 0);
  // The third value has its blank at the end, unlike the leading blank in `kRows`, and comes back
  // unchanged.
  EXPECT_EQ(plzOf(path), (std::vector<std::string>{"01067", "80331", "1067 "}));
}

// --- "DBF-Datei anzeigen" ----------------------------------------------------------------

void useScript(MapRig& rig, const std::string& script) {
  rig.display = HeadlessDisplay(script);
  // The assignment above replaces the whole display, so the new one has to be attached to the
  // rig's screen and text again.
  rig.display.attach(rig.platform.screen, rig.platform.text);
}

void bundledPlaces(MapRig& rig) {
  // `copy_file` throws if the target exists, so this needs a working directory that doesn't hold
  // the database yet.
  fs::copy_file(fs::path(VEMO_RUN_DIR) / "C1.MDB", "C1.MDB");
  open(rig.st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  fillBox(rig.platform.screen, {0, 0, 639, 479}, 2);
  applyMapView(rig.platform.screen, rig.st->view);
}

// The file (the only .dbf of the directory) chosen, then `rest`.
const std::string kChooseFile = "key Alt+D\nkey Enter\nkey Enter\n";
const std::string kChoosePlz = "key Down\nkey Down\nkey Enter\n";  // the third field

TEST(DbfImport, SameCountsAsTheTextListAndTheCounters) {
  ASSERT_TRUE(fs::exists(fs::path(VEMO_RUN_DIR) / "C1.MDB")) << "no bundled data";
  MapRig rig;
  bundledPlaces(rig);
  rig.st->settings.countHits = 1;
  fs::copy_file(VEMO_SOURCE_DIR "/tests/data/kunden.dbf", "kunden.dbf");
  useScript(rig, kChooseFile + "expect DBF-Feld festlegen\n" + kChoosePlz);
  EXPECT_THROW(importDbfList(*rig.st), ScriptEnded);  // the result waits for OK
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 1, 12), "gefunden:  3");
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 2, 12), "gerundet:  0");
  // The 2 fits the rows "01067" and "1067 ", the second without its leading zero.
  EXPECT_EQ(testing::counterOf(rig.st->tables, "01067"), " 2        ");
  EXPECT_EQ(freeDbfFileNumber(), 1);
}

TEST(DbfImport, EscInTheFieldChoiceDrawsNothingAndClosesTheTable) {
  ASSERT_TRUE(fs::exists(fs::path(VEMO_RUN_DIR) / "C1.MDB")) << "no bundled data";
  // Three ways to cancel: Esc, or two Tabs to the button and then Space or Enter.
  for (const char* cancel :
       {"key Esc\n", "key Tab\nkey Tab\nkey Space\n", "key Tab\nkey Tab\nkey Enter\n"}) {
    SCOPED_TRACE(cancel);
    MapRig rig;
    bundledPlaces(rig);
    fs::copy_file(VEMO_SOURCE_DIR "/tests/data/kunden.dbf", "kunden.dbf");
    const std::vector<uint8_t> before = rig.platform.screen.pixels;
    useScript(rig, kChooseFile + cancel);
    importDbfList(*rig.st);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole pixel vectors.
    EXPECT_TRUE(before == rig.platform.screen.pixels);
    EXPECT_EQ(freeDbfFileNumber(), 1);
    EXPECT_EQ(rig.st->textLines.size(), kTextLineCount);
  }
}

TEST(DbfImport, EmptyTableWaitsForOkWithoutNumbers) {
  MapRig rig;
  rig.createPlaces({place("1230", "Nullort", 10.0, 50.0)});
  // PLZ is the third field here too, which `kChoosePlz` relies on.
  writeDbf("leer.dbf", {{"NAME", 10}, {"ORT", 10}, {"PLZ", 5}}, {});
  useScript(rig, kChooseFile + kChoosePlz);
  EXPECT_THROW(importDbfList(*rig.st), ScriptEnded);
  // The label stands with blanks after it, not with a 0.
  EXPECT_EQ(testing::textAt(rig.platform, 46, 29, 1, 1, 14), "gefunden:     ");
}

// A bad table: its message through the message box, then back to the map screen with
// the table closed, the windows as before and the counters untouched.
TEST(DbfImport, BadTablesReportAndLoseNothing) {
  const struct {
    const char* what;
    int patchAt, value;  // -1: a text file
    // A zero field length passes opening and fails later, when the field is used, hence the
    // different message.
    const char* message;
  } cases[] = {
      {"not a dBASE file", -1, 0, "Fehler bei OpenDBF"},
      {"more records than the file holds", 4, 9, "Fehler bei OpenDBF"},
      {"a record shorter than its fields", 10, 4, "Fehler bei OpenDBF"},
      {"a field of length 0", 32 + 32 + 16, 0, "Fehler bei ReturnSTR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapRig rig;
    rig.createPlaces({place("1230", "Nullort", 10.0, 50.0)});
    setIndex(rig.st->tables, kPlaceTable, "PLZ");
    moveFirst(rig.st->tables, kPlaceTable);
    PlaceRecord r;
    retrieve(rig.st->tables, kPlaceTable, r);
    // Starting from 7 makes both an added hit and a reset to zero visible. Both rows below name
    // this place, so a table counted by mistake would change it.
    setText(r.F7, " 7");
    update(rig.st->tables, kPlaceTable, r);
    checkpoint(rig.st->tables);
    rig.st->settings.countHits = 1;
    writeDbf("liste.dbf", kFields, {{"A", "1230"}, {"B", "1230"}});
    std::string b = readBytes("liste.dbf");
    if (c.patchAt < 0)
      b = "PLZ\r\n1230\r\n";
    else
      b[static_cast<size_t>(c.patchAt)] = static_cast<char>(c.value);
    writeBytes("liste.dbf", b);
    const std::string before = rig.textCells();
    // The dump is taken while the message box is up. Enter then closes the box, so the import
    // returns instead of running out of script.
    useScript(rig, kChooseFile + "textdump message.txt\nkey Enter\n");
    importDbfList(*rig.st);
    EXPECT_NE(readBytes("message.txt").find(c.message), std::string::npos);
    EXPECT_EQ(freeDbfFileNumber(), 1);
    EXPECT_EQ(testing::counterOf(rig.st->tables, "1230"), " 7        ");
    EXPECT_EQ(before, rig.textCells());
  }
}

}  // namespace
}  // namespace vemo
