// Browsing a place table that another SQLite tool changed: equal rows, a postal code
// stored as TEXT or NULL, a code longer than its field. Each step goes on from the very
// row shown, after the neighbour list has walked the table, as the map screen does.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "data/placeseek.h"
#include "map/places_draw.h"
#include "map_rig.h"

namespace vemo {
namespace {

using testing::MapRig;
using testing::place;

void rawSql(const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("C1.MDB", &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One step of the map screen's browse buttons: move, wrap, read, list the neighbours.
int64_t step(ProgramState& st, bool forward) {
  TableStore& t = st.tables;
  if (forward) {
    moveNext(t, kPlaceTable);
    if (eof(t, kPlaceTable)) moveFirst(t, kPlaceTable);
  } else {
    movePrevious(t, kPlaceTable);
    if (bof(t, kPlaceTable)) moveLast(t, kPlaceTable);
  }
  retrieve(t, kPlaceTable, st.placeRecord);
  listNeighbours(st);
  return st.placeRecord.rowId;
}

TEST(BrowseOddRows, VisitsEveryRowOnceInPostalCodeOrder) {
  MapRig rig;
  rig.createPlaces({place("10000 ", "Erster", 10.0, 50.0), place("20000 ", "Gleich", 10.1, 50.1),
                    place("20000 ", "Gleich", 10.1, 50.1), place("30000 ", "Als Text", 10.2, 50.0),
                    place("31000 ", "Ohne Code", 10.0, 50.2), place("40000 ", "Lang", 10.1, 50.0),
                    place("50000 ", "Letzter", 10.2, 50.2)});
  ProgramState& st = *rig.st;
  checkpoint(st.tables);
  close(st.tables, kPlaceTable);
  rawSql(
      "UPDATE DORTE SET F1 = CAST(F1 AS TEXT) WHERE rowid = 4;"
      "UPDATE DORTE SET F1 = NULL WHERE rowid = 5;"
      "UPDATE DORTE SET F1 = CAST('4000000' AS BLOB) WHERE rowid = 6;");
  open(st.tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
  setIndex(st.tables, kPlaceTable, "PLZ");

  // The index order: NULL, then TEXT, then the BLOB codes by their bytes.
  const std::vector<int64_t> order = {5, 4, 1, 2, 3, 6, 7};
  moveFirst(st.tables, kPlaceTable);
  retrieve(st.tables, kPlaceTable, st.placeRecord);
  listNeighbours(st);
  std::vector<int64_t> forward = {st.placeRecord.rowId};
  for (size_t i = 1; i < 2 * order.size(); ++i) forward.push_back(step(st, true));
  std::vector<int64_t> backward;
  for (size_t i = 0; i < order.size(); ++i) backward.push_back(step(st, false));

  std::vector<int64_t> twice = order;
  twice.insert(twice.end(), order.begin(), order.end());
  EXPECT_EQ(forward, twice);
  // From the last row backwards: every row once, back to the last.
  std::vector<int64_t> reversed(order.rbegin() + 1, order.rend());
  reversed.push_back(order.back());
  EXPECT_EQ(backward, reversed);
}

}  // namespace
}  // namespace vemo
