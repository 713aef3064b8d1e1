// Row-by-row moves of the table store while other things happen on the same file:
// several handles scanning the same table in the same order, writes through another
// handle ahead of and on the current row, checkpoints and seeks between moves, moves on
// from a seek.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/tablestore.h"
#include "fixtures.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

class TableStoreScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = (dir / "C1.MDB").string();
    createDatabase(db, {"DORTE", "DLand"});
    open(store, db, "DORTE", Layout::Place, 1);
    // Stored order A..G; postal code order A, C, B1, B2, B3, E, D, G, F.
    for (auto [plz, name] : std::vector<std::pair<const char*, const char*>>{
             {"10000 ", "A"},
             {"30000 ", "B1"},
             {"20000 ", "C"},
             {"50000 ", "D"},
             {"40000 ", "E"},
             {"70000 ", "F"},
             {"60000 ", "G"},
             {"30000 ", "B2"},
             {"30000 ", "B3"},
         })
      insert(store, 1, place(plz, name));
    checkpoint(store);
  }
  void TearDown() override { closeAll(store); }

  static PlaceRecord place(const char* plz, const std::string& name) {
    PlaceRecord r;
    setText(r.F1, plz);
    setText(r.F2, name);
    setText(r.F7, "");
    setText(r.F8, "");
    return r;
  }
  std::string name(int handle) {
    PlaceRecord r;
    retrieve(store, handle, r);
    return trimmedText(r.F2);
  }
  // The names from the current row to the end.
  std::vector<std::string> rest(int handle) {
    std::vector<std::string> seen;
    for (; !eof(store, handle); moveNext(store, handle)) seen.push_back(name(handle));
    return seen;
  }

  testing::TempDir dir;
  std::string db;
  TableStore store;
};

using Names = std::vector<std::string>;

TEST_F(TableStoreScanTest, HandlesOnTheSameOrderMoveIndependently) {
  open(store, db, "DORTE", Layout::Place, 2);
  for (const char* index : {"", "PLZ"}) {
    setIndex(store, 1, index);
    setIndex(store, 2, index);
    Names one, two;
    moveFirst(store, 1);
    moveFirst(store, 2);
    moveNext(store, 2);
    // Alternating moves, the second handle one row ahead.
    while (!eof(store, 1) || !eof(store, 2)) {
      if (!eof(store, 1)) one.push_back(name(1));
      if (!eof(store, 2)) two.push_back(name(2));
      moveNext(store, 1);
      moveNext(store, 2);
    }
    Names all = *index ? Names{"A", "C", "B1", "B2", "B3", "E", "D", "G", "F"}
                       : Names{"A", "B1", "C", "D", "E", "F", "G", "B2", "B3"};
    EXPECT_EQ(one, all) << index;
    EXPECT_EQ(two, Names(all.begin() + 1, all.end())) << index;
  }
}

TEST_F(TableStoreScanTest, ScanSeesWritesOfAnotherHandle) {
  open(store, db, "DORTE", Layout::Place, 2);
  setIndex(store, 1, "PLZ");
  setIndex(store, 2, "PLZ");
  moveFirst(store, 1);
  moveNext(store, 1);
  ASSERT_EQ(name(1), "C");
  // Ahead of handle 1: B2 renamed, E deleted, a new row between D and G.
  seekEq(store, 2, "30000 ");
  moveNext(store, 2);
  PlaceRecord r = place("30000 ", "B2 neu");
  update(store, 2, r);
  seekEq(store, 2, "40000 ");
  deleteCurrent(store, 2);
  insert(store, 2, place("55555 ", "N"));
  // On handle 1's current row.
  seekEq(store, 2, "20000 ");
  update(store, 2, place("20000 ", "C neu"));
  EXPECT_EQ(name(1), "C neu");
  EXPECT_EQ(rest(1), (Names{"C neu", "B1", "B2 neu", "B3", "D", "N", "G", "F"}));
}

TEST_F(TableStoreScanTest, OwnWritesCheckpointsAndSeeksBetweenMoves) {
  // Stored order: a checkpoint and a write to another table between moves.
  open(store, db, "DLand", Layout::MapPoint, 2);
  moveFirst(store, 1);
  moveNext(store, 1);
  checkpoint(store);
  moveNext(store, 1);
  EXPECT_EQ(name(1), "C");
  insert(store, 2, MapPoint{});
  moveNext(store, 1);
  deleteCurrent(store, 1);
  moveNext(store, 1);
  EXPECT_EQ(rest(1), (Names{"E", "F", "G", "B2", "B3"}));
  // A scan from the first row across the gap the delete left, ended by a checkpoint and
  // by a scan of another handle in the same order.
  open(store, db, "DORTE", Layout::Place, 3);
  for (int interrupt = 0; interrupt < 2; ++interrupt) {
    moveFirst(store, 1);
    for (int i = 0; i < 3; ++i) moveNext(store, 1);
    if (interrupt == 0) checkpoint(store);
    if (interrupt == 1) moveFirst(store, 3);
    EXPECT_EQ(rest(1), (Names{"E", "F", "G", "B2", "B3"})) << interrupt;
  }

  // Index order: a delete inside a run of equal keys, a seek, an update of the key.
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "30000 ");
  deleteCurrent(store, 1);
  moveNext(store, 1);
  EXPECT_EQ(name(1), "B2");
  seekGe(store, 1, "25");
  moveNext(store, 1);
  EXPECT_EQ(name(1), "B3");
  PlaceRecord r = place("10000 ", "B3 vorn");
  update(store, 1, r);
  EXPECT_EQ(rest(1), (Names{"B3 vorn", "C", "B2", "E", "G", "F"}));
}

TEST_F(TableStoreScanTest, MovesAfterASeekGoOnInTheOrder) {
  insert(store, 1, place("30000 ", "B4"));
  setIndex(store, 1, "PLZ");
  seekEq(store, 1, "30000");
  EXPECT_EQ(rest(1), (Names{"B1", "B2", "B3", "B4", "E", "D", "G", "F"}));
  seekGe(store, 1, "35");
  EXPECT_EQ(rest(1), (Names{"E", "D", "G", "F"}));
  seekEq(store, 1, "70000 ");
  moveNext(store, 1);
  EXPECT_TRUE(eof(store, 1));
  seekEq(store, 1, "35000 ");
  EXPECT_TRUE(eof(store, 1));
  moveNext(store, 1);
  EXPECT_TRUE(eof(store, 1));
}

}  // namespace
}  // namespace vemo
