// "C1.MDB" and "VEMO3HLP.MDB" as schemas another SQLite tool could leave: tables,
// columns and indexes missing, extra or of other types, values of every type (NULLs,
// huge numbers, long and short texts), duplicate rows. Opening and reading works or ends
// in a critical error of a known number, and where the place table opens, each of its
// orders visits every row exactly once, backward as forward. Built and read in memory.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <algorithm>

#include "table_walk.h"

namespace {

// makeTable picks from these by an index of 0 to 5, so that range must follow the length of the
// list. The "" entry declares a column without a type.
const char* const kTypes[] = {"BLOB", "TEXT", "INTEGER", "REAL", "", "NUMERIC"};

// Binds one value of a drawn kind; 5 and 6 both give a blob. The column's declared type may still
// convert it on storing: the text "12" becomes the number 12 in an INTEGER column.
void bindValue(FuzzedDataProvider& in, sqlite3_stmt* stmt, int column) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      sqlite3_bind_null(stmt, column);
      break;
    case 1:
      sqlite3_bind_int64(stmt, column, in.ConsumeIntegral<int64_t>());
      break;
    case 2:
      sqlite3_bind_int64(stmt, column, in.ConsumeIntegralInRange<int64_t>(-2000000, 2000000));
      break;
    case 3:
      sqlite3_bind_double(stmt, column, in.ConsumeFloatingPoint<double>());
      break;
    case 4: {
      std::string t = in.ConsumeRandomLengthString(12);
      // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the string is gone
      // before the statement is stepped.
      sqlite3_bind_text(stmt, column, t.data(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      std::string b = in.ConsumeRandomLengthString(12);
      sqlite3_bind_blob(stmt, column, b.data(), int(b.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// The columns of an index go into the SQL unquoted, so one entry can name several, as "THEMA_KEY,
// ZEILE" does.
struct TableShape {
  const char* name;
  std::vector<const char*> columns;
  std::vector<std::pair<const char*, const char*>> indexes;  // name, columns
};

// Makes the table and fills it; with `rowIds`, the rowid of each row stored goes there.
void makeTable(FuzzedDataProvider& in, sqlite3* db, const TableShape& shape,
               std::vector<int64_t>* rowIds = nullptr) {
  if (in.ConsumeIntegralInRange(0, 15) == 0) return;  // the table is missing
  std::vector<std::string> cols;
  for (const char* c : shape.columns)
    if (in.ConsumeIntegralInRange(0, 31) != 0) cols.push_back(c);
  if (in.ConsumeBool()) cols.push_back("EXTRA");
  if (cols.empty()) cols.push_back("F0");
  std::string sql = std::string("CREATE TABLE \"") + shape.name + "\" (";
  for (size_t i = 0; i < cols.size(); ++i)
    sql += (i ? ", " : "") + cols[i] + " " + kTypes[in.ConsumeIntegralInRange<size_t>(0, 5)];
  sql += ");";
  for (const auto& [index, on] : shape.indexes) {
    int pick = in.ConsumeIntegralInRange(0, 7);
    if (pick == 0) continue;  // the index is missing
    std::string columns =
        pick == 1 ? cols[in.ConsumeIntegralInRange<size_t>(0, cols.size() - 1)] : std::string(on);
    sql +=
        std::string("CREATE INDEX \"") + index + "\" ON \"" + shape.name + "\" (" + columns + ");";
  }
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return;
  std::string insert = std::string("INSERT INTO \"") + shape.name + "\" VALUES (";
  for (size_t i = 0; i < cols.size(); ++i) insert += i ? ", ?" : "?";
  insert += ")";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return;
  const int rows = in.ConsumeIntegralInRange(0, 40);
  for (int r = 0; r < rows && in.remaining_bytes() > 0; ++r) {
    if (r == 0 || !in.ConsumeBool()) {  // else the row repeats the last one
      sqlite3_clear_bindings(stmt);
      for (size_t c = 0; c < cols.size(); ++c) bindValue(in, stmt, int(c) + 1);
    }
    if (sqlite3_step(stmt) == SQLITE_DONE && rowIds)
      rowIds->push_back(sqlite3_last_insert_rowid(db));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

// The bytes of the database as a file would hold them.
std::string imageOf(sqlite3* db) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  std::string image(reinterpret_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0);
  sqlite3_free(bytes);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vemo::fuzz::plainSqliteMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  FuzzedDataProvider in(data, size);
  // The schema is built in memory and its file image read from there.
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::vector<int64_t> ids;  // every rowid of the place table, in order
  makeTable(in, db,
            {"DORTE",
             {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "ORT_KEY"},
             {{"PLZ", "F1"}, {"ORT", "ORT_KEY"}, {"BREITE", "F4"}}},
            &ids);
  makeTable(
      in, db,
      {"HelpText", {"THEMA", "ZEILE", "HELPMSG", "THEMA_KEY"}, {{"MThema", "THEMA_KEY, ZEILE"}}});
  makeTable(in, db, {"DLand", {"LAENGE", "BREITE", "TYP"}, {}});
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const std::string image = imageOf(db);
  sqlite3_close(db);

  // The order of the place table walked and sought in, chosen by the input: a run takes
  // one order rather than all four, so that the runs go to the schemas, each order of
  // which is then taken over the runs. It visits every row once, both ways.
  const size_t order = in.ConsumeIntegralInRange<size_t>(0, std::size(fuzz::kPlaceOrders) - 1);
  fuzz::readEverything(image, &ids, {&fuzz::kPlaceOrders[order], 1});
  return 0;
}
