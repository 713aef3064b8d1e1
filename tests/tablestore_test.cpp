// The table store on a small database built by each test: orders, seeks, moves, the
// name folding of the "ORT" and "MThema" indexes, writes, error numbers and durability.
#include "data/tablestore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "data/errornumbers.h"
#include "data/namekey.h"
#include "fixtures.h"
#include "platform/cp437.h"
#include "platform/errors.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;

// Builds a place row the way the store holds it: the code is passed with its trailing blank, the
// name goes through cp(), so an expected name with umlauts has to go through cp() too. The default
// coordinates are nonzero, which keeps rows made without coordinates apart from the two
// unpositioned rows of the fixture.
PlaceRecord place(std::string_view plz, std::string_view utf8Name, int64_t lon = 100000,
                  int64_t lat = 500000) {
  PlaceRecord r;
  setText(r.F1, plz);
  setText(r.F2, cp(utf8Name));
  r.F3 = lon;
  r.F4 = lat;
  setText(r.F7, "");
  setText(r.F8, "");
  return r;
}

// Each test gets a fresh directory with both databases, and handle 1 open on DORTE. The help
// database is created but left unopened. The order of the members matters: the store is destroyed
// before the directory that holds its files.
class TableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = (dir / "C1.MDB").string();
    help = (dir / "VEMO3HLP.MDB").string();
    createDatabase(db, {"DORTE", "DLand"});
    createDatabase(help, {"HelpText"});
    open(store, db, "DORTE", Layout::Place, 1);
    // Stored order is the order of this list, which matches none of the indexes, so a test can
    // tell them apart. Two rows share the code 08606, two have zero coordinates, and "Aachen
    // unfixiert" is stored ahead of the shorter "Aachen".
    for (const PlaceRecord& r : {
             place("10115 ", "Berlin", 134053, 525200),
             place("80331 ", "München", 115755, 481372),
             place("01067 ", "Dresden", 137373, 510509),
             place("90402 ", "Nürnberg", 110775, 494527),
             place("08606 ", "Ölsnitz", 0, 0),
             place("08606 ", "Oelsnitz Ort", 123456, 503000),
             place("88662 ", "Überlingen", 91711, 477672),
             place("99998 ", "Aachen unfixiert", 0, 0),
             place("52062 ", "Aachen", 60839, 507753),
         })
      insert(store, 1, r);
    // Commits the rows. Tests that copy the file, count its rows or open it through a connection
    // of their own see committed data only, and an open write transaction would lock them out.
    checkpoint(store);
  }
  // Also runs after tests that have called closeAll themselves, so a second call on an emptied
  // store has to be harmless.
  void TearDown() override { closeAll(store); }

  // Reads a fresh copy at each call, so a write through any handle shows up at once. Without a
  // current row the retrieve raises 85, which several tests provoke through this helper.
  PlaceRecord current(int handle = 1) {
    PlaceRecord r;
    retrieve(store, handle, r);
    return r;
  }
  // Keeps the trailing blank of the code, unlike currentName, so the expected codes are written
  // with six characters.
  std::string currentPlz(int handle = 1) { return getText(current(handle).F1); }
  std::string currentName(int handle = 1) { return trimmedText(current(handle).F2); }

  testing::TempDir dir;
  std::string db, help;
  TableStore store;
};

TEST_F(TableStoreTest, PlzOrderEndsAndStarts) {
  setIndex(store, 1, "PLZ");
  EXPECT_EQ(currentIndex(store, 1), "PLZ");
  moveFirst(store, 1);
  EXPECT_EQ(currentPlz(), "01067 ");
  std::vector<std::string> order;
  while (!eof(store, 1)) {
    order.push_back(currentPlz());
    moveNext(store, 1);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"01067 ", "08606 ", "08606 ", "10115 ", "52062 ",
                                             "80331 ", "88662 ", "90402 ", "99998 "}));
  // The map loop wraps around: moveNext past the end, then moveFirst.
  EXPECT_TRUE(eof(store, 1));
  // Past the end is a position of its own: one step back lands on the last row, not on the one
  // before it. Before the first row works the same way, with bof set and eof clear, and one step
  // forward returns to the first row.
  movePrevious(store, 1);
  EXPECT_EQ(currentPlz(), "99998 ");
  moveFirst(store, 1);
  movePrevious(store, 1);
  EXPECT_TRUE(bof(store, 1));
  EXPECT_FALSE(eof(store, 1));
  moveNext(store, 1);
  EXPECT_EQ(currentPlz(), "01067 ");
  moveLast(store, 1);
  EXPECT_EQ(currentPlz(), "99998 ");
}

TEST_F(TableStoreTest, SeeksOnPostalCodes) {
  setIndex(store, 1, "PLZ");
  // A partial code works as a lower bound. "9" passes 88662 and stops at 90402, the smallest code
  // not below it; "99999" lies above the last code, 99998, and so ends at eof.
  seekGe(store, 1, "9");
  EXPECT_EQ(currentPlz(), "90402 ");
  seekGe(store, 1, "8");
  EXPECT_EQ(currentPlz(), "80331 ");
  seekGe(store, 1, "99999");
  EXPECT_TRUE(eof(store, 1));
  seekEq(store, 1, "80331 ");
  EXPECT_EQ(currentName(), cp("München"));
  seekEq(store, 1, "80331");  // a shorter key is compared blank-padded
  EXPECT_FALSE(eof(store, 1));
  seekEq(store, 1, "80332 ");
  EXPECT_TRUE(eof(store, 1));
  // A failed seek gives up the row found before it, so reading raises 85 instead of returning the
  // old row, München.
  EXPECT_EQ(errorOf([&] { current(); }), 85);
}

// The new row is stored tenth, after both other rows with 08606, so it comes third in the run. An
// equality seek has to land on the first row of the run for the moves to reach all three.
TEST_F(TableStoreTest, EqualKeysKeepInsertionOrderBothWays) {
  setIndex(store, 1, "PLZ");
  insert(store, 1, place("08606 ", "Third"));
  seekEq(store, 1, "08606 ");
  EXPECT_EQ(currentName(), cp("Ölsnitz"));
  moveNext(store, 1);
  EXPECT_EQ(currentName(), "Oelsnitz Ort");
  moveNext(store, 1);
  EXPECT_EQ(currentName(), "Third");
  movePrevious(store, 1);
  EXPECT_EQ(currentName(), "Oelsnitz Ort");
}

TEST_F(TableStoreTest, FixedPointValuesStayExact) {
  // Stored order is needed here: moveLast then finds the row just inserted, while by postal code
  // the new rows would share one key.
  setIndex(store, 1, "");
  // The last value lies far beyond 2^53 and is no multiple of 128, the spacing of doubles at that
  // size, so a detour through floating point would change it.
  for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{134053}, int64_t{-1799999},
                    int64_t{922337203685477580}}) {
    PlaceRecord r = place("12345 ", "Fix", v, -v);
    r.F5 = -32768;
    r.F6 = 32767;
    insert(store, 1, r);
    moveLast(store, 1);
    PlaceRecord back = current();
    EXPECT_EQ(back.F3, v);
    EXPECT_EQ(back.F4, -v);
    EXPECT_EQ(back.F5, -32768);
    EXPECT_EQ(back.F6, 32767);
  }
  setIndex(store, 1, "BREITE");
  // The rows just added don't get in the way: their F4 is -v, so it is at most 1 or else 1799999.
  // Between 494527 (Nürnberg) and 507753 (Aachen) the first latitude from 500000 up is 503000.
  seekGe(store, 1, int64_t{500000});
  EXPECT_EQ(currentName(), "Oelsnitz Ort");  // latitude 50.3
  seekEq(store, 1, int64_t{510509});
  EXPECT_EQ(currentName(), "Dresden");
  // One unit above Dresden's 510509 there must be no match: the key is compared exactly, without a
  // tolerance.
  seekEq(store, 1, int64_t{510510});
  EXPECT_TRUE(eof(store, 1));
}

TEST_F(TableStoreTest, NameIndexFoldsCaseAndUmlauts) {
  setIndex(store, 1, "ORT");
  struct Case {
    const char* key;  // as typed and upper-cased (a-z only)
    bool exact;
    const char* found;
  } cases[] = {
      {"MüNCHEN", true, "München"}, {"MÜNCHEN", true, "München"}, {"münchen", true, "München"},
      {"BERLIN", true, "Berlin"},   {"berlin", true, "Berlin"},   {"BERL", false, "Berlin"},
      {"NURN", false, "Nürnberg"},  {"ÖLS", false, "Ölsnitz"},    {"OELS", false, "Oelsnitz Ort"},
      {"", false, "Aachen"},
  };
  // An umlaut folds to its bare vowel, not to two letters. "ÖLS" becomes OLS and passes OELSNITZ
  // ORT to reach Ölsnitz, while "OELS" stops at Oelsnitz Ort. The empty key is below every name
  // and gives the first row, "Aachen", which sorts before its longer namesake.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.exact)
      seekEq(store, 1, cp(c.key));
    else
      seekGe(store, 1, cp(c.key));
    ASSERT_FALSE(eof(store, 1));
    EXPECT_EQ(currentName(), cp(c.found));
  }
  seekGe(store, 1, "ZZZZ");
  EXPECT_TRUE(eof(store, 1));
}

TEST_F(TableStoreTest, EveryNameSortsUnderItsLetter) {
  setIndex(store, 1, "ORT");
  // Walks the rows of one letter: seek to the letter, then move on until the initial differs. This
  // works only while nameInitial and the index fold names alike; otherwise an umlaut name would
  // end the walk early or be missed. Rows with F3 of 0 are passed over without ending it, so 'O'
  // yields Oelsnitz Ort but not Ölsnitz.
  auto positionedUnder = [&](char letter) {
    std::vector<std::string> names;
    seekGe(store, 1, std::string(1, letter));
    while (!eof(store, 1)) {
      PlaceRecord r = current();
      if (nameInitial(getText(r.F2)) != letter) break;
      if (r.F3 != 0) names.push_back(trimmedText(r.F2));
      moveNext(store, 1);
    }
    return names;
  };
  EXPECT_EQ(positionedUnder('A'), (std::vector<std::string>{"Aachen"}));
  EXPECT_EQ(positionedUnder('O'), (std::vector<std::string>{"Oelsnitz Ort"}));
  EXPECT_EQ(positionedUnder('U'), (std::vector<std::string>{cp("Überlingen")}));
  EXPECT_EQ(positionedUnder('N'), (std::vector<std::string>{cp("Nürnberg")}));
  // With no name under Q the seek lands on Überlingen, whose initial U ends the walk before
  // anything is collected.
  EXPECT_TRUE(positionedUnder('Q').empty());
  EXPECT_EQ(nameInitial(cp("ßtadt")), 'S');
  // A name that starts with a digit has the initial 0, which equals no letter, so it belongs to
  // none of the groups.
  EXPECT_EQ(nameInitial("1. Ort"), 0);
}

TEST_F(TableStoreTest, UpdateOfKeyFieldKeepsTheRow) {
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "10115 ");
  PlaceRecord r = current();
  setText(r.F1, "99999 ");
  // The row now sorts last, behind 99998, and stays current although its key has changed.
  update(store, 1, r);
  EXPECT_EQ(currentPlz(), "99999 ");
  EXPECT_EQ(currentName(), "Berlin");
  // Moves go on from the row's new place in the order.
  moveNext(store, 1);
  EXPECT_TRUE(eof(store, 1));
  // The first step back returns from past the end to the changed row itself, the second reaches
  // its new neighbour 99998.
  movePrevious(store, 1);
  movePrevious(store, 1);
  EXPECT_EQ(currentPlz(), "99998 ");
  // A changed name moves the row in the name order too.
  setIndex(store, 1, "ORT");
  seekEq(store, 1, "BERLIN");
  r = current();
  setText(r.F2, "Zwickau");
  update(store, 1, r);
  seekGe(store, 1, "Z");
  EXPECT_EQ(currentPlz(), "99999 ");
}

// The counter alone is written: the row keeps every other column, the handle its place
// in the order, and a row that is not there is reported, not made.
TEST_F(TableStoreTest, HitCounterUpdateWritesOnlyTheCounter) {
  setIndex(store, 1, "ORT");
  seekEq(store, 1, "DRESDEN");
  const PlaceRecord dresden = current();
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "10115 ");
  FixedText<10> counter;
  setText(counter, " 42");
  // The row is addressed by its rowId while the handle stands on Berlin. The handle must not be
  // moved to Dresden: the next row after 10115 is still 52062.
  EXPECT_TRUE(updateHitCounter(store, 1, dresden.rowId, counter));
  EXPECT_EQ(currentPlz(), "10115 ");
  moveNext(store, 1);
  EXPECT_EQ(currentPlz(), "52062 ");
  EXPECT_FALSE(updateHitCounter(store, 1, 9999, counter));
  checkpoint(store);
  setIndex(store, 1, "ORT");
  seekEq(store, 1, "DRESDEN");
  const PlaceRecord now = current();
  EXPECT_EQ(now.F7, counter);
  EXPECT_TRUE(now.F1 == dresden.F1 && now.F2 == dresden.F2 && now.F3 == dresden.F3 &&
              now.F4 == dresden.F4 && now.F5 == dresden.F5 && now.F6 == dresden.F6 &&
              now.F8 == dresden.F8 && now.rowId == dresden.rowId);
  EXPECT_EQ(errorOf([&] { updateHitCounter(store, 3, dresden.rowId, counter); }), 52);
}

TEST_F(TableStoreTest, DeleteLeavesNoCurrentRowUntilAMove) {
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "10115 ");
  deleteCurrent(store, 1);
  EXPECT_EQ(errorOf([&] { current(); }), 85);
  EXPECT_EQ(errorOf([&] { deleteCurrent(store, 1); }), 85);
  // The place of the deleted row is remembered, so one move reaches its successor 52062 without
  // skipping it. Deleting the first row works the same way backwards: no row lies before the gap,
  // so the move ends at bof.
  moveNext(store, 1);
  EXPECT_EQ(currentPlz(), "52062 ");
  seekGe(store, 1, "10115 ");
  EXPECT_EQ(currentPlz(), "52062 ");
  seekEq(store, 1, "01067 ");
  deleteCurrent(store, 1);
  movePrevious(store, 1);
  EXPECT_TRUE(bof(store, 1));
}

TEST_F(TableStoreTest, StoredOrderOfMapPointsAndTableNameCase) {
  open(store, db, "DLAND", Layout::MapPoint, 2);
  // The lowest unused number is given out: 3 while 1 and 2 are open, and 2 again once that handle
  // is closed.
  EXPECT_EQ(nextFreeHandle(store), 3);
  moveFirst(store, 2);
  // An empty table is at both ends at once, unlike a table with rows, where stepping before the
  // first row leaves eof clear.
  EXPECT_TRUE(eof(store, 2));
  EXPECT_TRUE(bof(store, 2));
  for (int i = 0; i < 5; ++i) {
    MapPoint p;
    // LAENGE falls while BREITE rises, so rows sorted by LAENGE would come back reversed and could
    // not pass for stored order.
    p.LAENGE = 90000 - i;
    p.BREITE = i;
    setText(p.TYP, i == 0 ? "1" : "0");
    insert(store, 2, p);
  }
  close(store, 2);
  EXPECT_EQ(nextFreeHandle(store), 2);
  open(store, db, "dland", Layout::MapPoint, 2);
  std::vector<int64_t> seen;
  for (moveFirst(store, 2); !eof(store, 2); moveNext(store, 2)) {
    MapPoint p;
    retrieve(store, 2, p);
    seen.push_back(p.BREITE);
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(currentIndex(store, 2), "");
}

TEST_F(TableStoreTest, HelpTopicsInLineOrder) {
  open(store, help, "HelpText", Layout::HelpLine, 3);
  auto line = [](const char* topic, int16_t n, const char* text) {
    HelpLine h;
    setText(h.THEMA, topic);
    h.ZEILE = n;
    setText(h.HELPMSG, text);
    return h;
  };
  for (const HelpLine& h :
       {line("OrtSuchen", 2, "zwei"), line("Farben", 1, "F"), line("OrtSuchen", 3, "XXXXX"),
        line("OrtSuchen", 1, "eins"), line("Ortaussuchen", 1, "A")})
    insert(store, 3, h);
  // Orders by the folded topic and then by ZEILE, so the lines stored as 2, 3, 1 are read as 1, 2,
  // 3.
  setIndex(store, 3, "MThema");
  seekGe(store, 3, "OrtSuchen");
  std::vector<std::string> lines;
  HelpLine h;
  while (!eof(store, 3)) {
    retrieve(store, 3, h);
    if (trimmedText(h.THEMA) != "OrtSuchen") break;
    lines.push_back(trimmedText(h.HELPMSG));
    moveNext(store, 3);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "XXXXX"}));
  seekEq(store, 3, "ORTSUCHEN");
  moveNext(store, 3);
  moveNext(store, 3);
  movePrevious(store, 3);
  retrieve(store, 3, h);
  EXPECT_EQ(trimmedText(h.HELPMSG), "zwei");
  movePrevious(store, 3);
  movePrevious(store, 3);
  retrieve(store, 3, h);
  EXPECT_EQ(trimmedText(h.THEMA), "Ortaussuchen");  // folded, "ORTA" sorts before "ORTS"
  seekGe(store, 3, "Zzz");
  EXPECT_TRUE(eof(store, 3));
}

TEST_F(TableStoreTest, ErrorNumbers) {
  fs::path garbage = dir / "garbage.mdb";
  std::ofstream(garbage) << std::string(4096, 'x');
  fs::path noIndex = dir / "noindex.mdb";
  createDatabase(noIndex.string(), {"DORTE"});
  sqlite3* raw = nullptr;
  sqlite3_open(noIndex.c_str(), &raw);
  sqlite3_exec(raw, "DROP INDEX ORT", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  // Another tool's place table without the highlight column, and a view of the name.
  fs::path noColumn = dir / "nocolumn.mdb";
  sqlite3_open(noColumn.c_str(), &raw);
  sqlite3_exec(raw,
               "CREATE TABLE DORTE (F1, F2, F3, F4, F6, F7, F8, ORT_KEY);"
               "CREATE TABLE Land (LAENGE, BREITE, TYP); CREATE VIEW DLand AS SELECT * FROM Land;",
               nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  // A schema format number SQLite does not know: its generic error, a damaged file here.
  fs::path badFormat = dir / "format.mdb";
  fs::copy_file(db, badFormat);
  // Byte 47 is the low byte of the four-byte, big-endian format number in the file header. The
  // copy is otherwise intact, so the open gets past the file's signature before it fails.
  std::fstream(badFormat, std::ios::in | std::ios::out | std::ios::binary).seekp(47).put(9);

  PlaceRecord r;
  MapPoint p;
  struct Case {
    const char* what;
    int expected;
    std::function<void()> run;
  } cases[] = {
      {"missing file", 53,
       [&] { open(store, (dir / "none.mdb").string(), "DORTE", Layout::Place, 5); }},
      {"missing directory", 76,
       [&] { open(store, (dir / "nodir" / "C1.MDB").string(), "DORTE", Layout::Place, 5); }},
      {"not a database", 88, [&] { open(store, garbage.string(), "DORTE", Layout::Place, 5); }},
      {"unsupported file format", 88,
       [&] { open(store, badFormat.string(), "DORTE", Layout::Place, 5); }},
      {"missing table", 82, [&] { open(store, db, "DRoad", Layout::MapPoint, 5); }},
      {"unknown table", 82, [&] { open(store, db, "users; --", Layout::Place, 5); }},
      {"missing index", 83,
       [&] {
         // This open succeeds, since a missing index is noticed when it is selected. Handle 5
         // therefore stays open after the error; the later cases use 6, and the close after the
         // loop needs 5 open.
         open(store, noIndex.string(), "DORTE", Layout::Place, 5);
         setIndex(store, 5, "ORT");
       }},
      {"unknown index", 83, [&] { setIndex(store, 1, "F8"); }},
      {"layout of another table", 84, [&] { open(store, db, "DLand", Layout::Place, 6); }},
      {"missing column", 84, [&] { open(store, noColumn.string(), "DORTE", Layout::Place, 6); }},
      {"a view, not a table", 82,
       [&] { open(store, noColumn.string(), "DLand", Layout::MapPoint, 6); }},
      {"no current row after open", 85, [&] { retrieve(store, 1, r); }},
      {"seek without index", 87,
       [&] {
         setIndex(store, 1, "");
         seekEq(store, 1, "10115 ");
       }},
      {"buffer of another layout", 59, [&] { retrieve(store, 1, p); }},
      {"handle not open", 52, [&] { moveFirst(store, 9); }},
      {"handle in use", 55, [&] { open(store, db, "DORTE", Layout::Place, 1); }},
  };
  // The cases share one store and run in the order listed. The failed opens before "missing index"
  // must leave handle 5 free, or the next one would report 55 instead of its own error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(errorOf(c.run), c.expected);
  }
  EXPECT_FALSE(fs::exists(dir / "none.mdb"));  // a failed open creates nothing
  close(store, 5);
  EXPECT_EQ(errorOf([&] { close(store, 5); }), 52);
}

TEST_F(TableStoreTest, UnreadableFileIsAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  fs::permissions(db, fs::perms::none);
  TableStore other;
  // A second store is needed: handle 1 opened the file before its permissions were taken away,
  // while a new store has to open it by its path.
  EXPECT_EQ(errorOf([&] { open(other, db, "DORTE", Layout::Place, 1); }), 70);
  fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
}

// Another program's write transaction: a write waits for it, also while this store
// reads (a read lock held would make SQLite give up at once); a lock that stays past the
// wait is answered by reserveForWriting, and raised by a write as 70.
TEST_F(TableStoreTest, AWriteWaitsForAnotherProgramsLock) {
  moveFirst(store, 1);  // a read transaction is open
  std::atomic<bool> locked = false;
  std::thread other([&] {
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    // The commit can't finish while the store still holds its read lock; the timeout lets it wait
    // until the update has dropped that lock.
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "BEGIN IMMEDIATE; UPDATE DORTE SET F8 = F8 WHERE rowid = 2", nullptr, nullptr,
                 nullptr);
    locked = true;
    // Holds the write lock long enough for the update in the main thread to run into it. Reading
    // stays possible meanwhile, so current() works before the update.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  });
  while (!locked) std::this_thread::yield();
  PlaceRecord r = current();
  setText(r.F2, "Berlin-Mitte");
  update(store, 1, r);
  checkpoint(store);
  other.join();
  EXPECT_EQ(currentName(), "Berlin-Mitte");

  // currentName has just taken a read lock again. The raw connection below has no busy timeout, so
  // its BEGIN EXCLUSIVE would fail at once.
  releaseReadLocks(store);
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(reserveForWriting(store, 1));
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  ASSERT_TRUE(reserveForWriting(store, 1));
  insert(store, 1, place("12345 ", "Neu"));
  ASSERT_TRUE(tryCheckpoint(store));
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "12345 ");
  EXPECT_EQ(currentName(), "Neu");
}

// Reading leaves a read lock until the program waits for the user: then another
// program can take the file for itself, and the moves go on where they were.
TEST_F(TableStoreTest, NoReadLockIsHeldOnceReleased) {
  setIndex(store, 1, "PLZ");
  moveFirst(store, 1);
  moveNext(store, 1);
  ASSERT_EQ(currentName(), cp("Ölsnitz"));
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  EXPECT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_BUSY);
  releaseReadLocks(store);
  // The refused BEGIN left no transaction open, so the same connection can try again. The COMMIT
  // frees the file before the store reads on.
  EXPECT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_EQ(currentName(), cp("Ölsnitz"));
  moveNext(store, 1);
  EXPECT_EQ(currentName(), "Oelsnitz Ort");  // the next row of the equal code
}

// Returns void because ASSERT_EQ needs that. A failed open leaves this helper but not the test
// that called it.
void rawSql(const std::string& file, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
  sqlite3_close(raw);
}

// A table changed by another SQLite tool: numbers stored as TEXT or REAL are read when
// they are whole numbers, anything else is a damaged database; text keys stored as TEXT
// are found by their bytes; an index of the right name on other columns is refused.
TEST_F(TableStoreTest, ColumnsOfOtherTypesAreReadByTheirValueOrRefused) {
  // Keys are stored as BLOBs padded with blanks, and SQLite holds TEXT and BLOB unequal even with
  // the same bytes, so each WHERE casts its value.
  rawSql(db,
         "UPDATE DORTE SET F3 = '134053', F4 = 525200.0, F1 = CAST(F1 AS TEXT)"
         " WHERE F2 = CAST('Berlin' || '              ' AS BLOB);"
         "UPDATE DORTE SET F3 = '13.7373' WHERE F1 = CAST('01067 ' AS BLOB);"
         "UPDATE DORTE SET F6 = 70000 WHERE F1 = CAST('80331 ' AS BLOB);"
         "UPDATE DORTE SET F4 = x'00' WHERE F1 = CAST('90402 ' AS BLOB);");
  // Raw SQL bypasses the store's folding, so the row has to bring its upper-cased, padded topic
  // along as the fourth value.
  rawSql(help,
         "INSERT INTO HelpText VALUES (printf('%-30s', 'Ortsuchen'), '1', 'Zeile eins', "
         "printf('%-60s', 'ORTSUCHEN'));");
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "10115 ");  // stored as TEXT now
  ASSERT_FALSE(eof(store, 1));
  PlaceRecord berlin = current();
  EXPECT_EQ(trimmedText(berlin.F2), "Berlin");
  EXPECT_EQ(berlin.F3, 134053);
  EXPECT_EQ(berlin.F4, 525200);
  struct Case {
    const char* plz;
    const char* what;
  } refused[] = {{"01067 ", "a fraction as text"},
                 {"80331 ", "a marker size beyond 16 bits"},
                 {"90402 ", "a BLOB for a number"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The key of each refused row is intact, so the seek succeeds; the damage shows only when the
    // columns are read.
    seekEq(store, 1, c.plz);
    ASSERT_FALSE(eof(store, 1));
    EXPECT_EQ(errorOf([&] { current(); }), 88);
  }

  open(store, help, "HelpText", Layout::HelpLine, 3);
  setIndex(store, 3, "MThema");
  seekEq(store, 3, "Ortsuchen");
  ASSERT_FALSE(eof(store, 3));
  HelpLine h;
  retrieve(store, 3, h);
  EXPECT_EQ(h.ZEILE, 1);
  EXPECT_EQ(trimmedText(h.HELPMSG), "Zeile eins");
  close(store, 3);
  // Gives up the locks left by the reads above, which would keep the other connection from
  // changing the schema.
  closeAll(store);

  rawSql(db, "DROP INDEX PLZ; CREATE INDEX PLZ ON DORTE (F2);");
  // The open succeeds although PLZ now covers the name column: the columns of an index are checked
  // when it is selected.
  open(store, db, "DORTE", Layout::Place, 1);
  EXPECT_EQ(errorOf([&] { setIndex(store, 1, "PLZ"); }), 88);
  setIndex(store, 1, "BREITE");  // the others still serve
}

TEST(ErrorNumberMapping, SqliteAndFileFailures) {
  struct Case {
    int code, expected;
  } sqlite[] = {{SQLITE_NOTADB, 88}, {SQLITE_CORRUPT, 88},     {SQLITE_FULL, 61},
                {SQLITE_IOERR, 57},  {SQLITE_IOERR_WRITE, 57}, {SQLITE_READONLY, 70},
                {SQLITE_BUSY, 70},   {SQLITE_PERM, 70},        {SQLITE_CANTOPEN, 53},
                {SQLITE_NOMEM, 7},   {SQLITE_CONSTRAINT, 86},  {SQLITE_INTERNAL, 51}},
    files[] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EROFS, 70},
               {ENOSPC, 61}, {EIO, 57},     {EMFILE, 67}, {EISDIR, 64}};
  // Extended codes follow their base code: SQLITE_IOERR_WRITE gives 57 like SQLITE_IOERR.
  // SQLITE_NOMEM is 7 here but 88 in the read mapping below, while SQLITE_FULL is 61 in both.
  for (const Case& c : sqlite) EXPECT_EQ(sqliteErrorNumber(c.code), c.expected) << c.code;
  // Reading a database, out of memory and the generic error come from a malformed file.
  for (int code : {SQLITE_NOMEM, SQLITE_ERROR, SQLITE_IOERR_NOMEM, SQLITE_CORRUPT})
    EXPECT_EQ(sqliteReadErrorNumber(code), 88) << code;
  EXPECT_EQ(sqliteReadErrorNumber(SQLITE_FULL), 61);
  for (const Case& c : files) EXPECT_EQ(fileErrorNumber(c.code), c.expected) << c.code;
}

// Counts through a connection of its own, so uncommitted rows of the store are left out. A failed
// open or query gives -1, which matches no expected count.
int64_t rowsOnDisk(const std::string& file) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(raw, "SELECT count(*) FROM DORTE", -1, &stmt, nullptr);
  int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
  return n;
}

TEST_F(TableStoreTest, ChangesReachTheFileAtCheckpointAndCloseAll) {
  setIndex(store, 1, "PLZ");
  moveFirst(store, 1);
  while (!eof(store, 1)) {  // one command clearing every hit counter
    PlaceRecord r = current();
    setText(r.F7, "");
    update(store, 1, r);
    moveNext(store, 1);
  }
  insert(store, 1, place("12345 ", "Neu"));
  checkpoint(store);
  // Nine rows from SetUp and the one just inserted. The next insert stays uncommitted until
  // closeAll, which brings the count to 11.
  EXPECT_EQ(rowsOnDisk(db), 10);
  insert(store, 1, place("12346 ", "Neuer"));
  closeAll(store);
  EXPECT_EQ(rowsOnDisk(db), 11);
  EXPECT_FALSE(fs::exists(db + "-journal"));
  EXPECT_FALSE(fs::exists(db + "-wal"));
}

TEST_F(TableStoreTest, KilledProgramKeepsEveryCommittedChange) {
  // An SQLite connection must not be carried across a fork, so the parent closes everything first
  // and the child opens a store of its own.
  closeAll(store);
  pid_t child = ::fork();
  if (child == 0) {
    TableStore s;
    open(s, db, "DORTE", Layout::Place, 1);
    insert(s, 1, place("11111 ", "Committed"));
    checkpoint(s);
    for (int i = 0; i < 200; ++i) insert(s, 1, place("22222 ", "Pending"));
    ::_exit(0);  // no closeAll: the open transaction dies with the process
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  open(store, db, "DORTE", Layout::Place, 1);
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "11111 ");
  EXPECT_EQ(currentName(), "Committed");
  seekEq(store, 1, "22222 ");
  EXPECT_TRUE(eof(store, 1));
  // Nine rows from SetUp plus the committed one; the 200 pending rows have left no trace in the
  // file.
  EXPECT_EQ(rowsOnDisk(db), 10);
}

}  // namespace
}  // namespace vemo
