// The indexed table store on SQLite. Each database file is one SQLite connection shared
// by the handles opened on it; each handle is a cursor: a table, an index and a position
// (rowid plus the key of that row). Every move and seek is one indexed lookup with a
// prepared, cached statement; nothing is loaded into memory. A seek or a move forward
// keeps its lookup's statement running, so each further moveNext is one step of it and
// retrieve reads the row the step delivered; any write, checkpoint or other move ends
// it. Writes open a transaction lazily, which checkpoint and closeAll commit, so many row
// changes of one command reach the disk in one flush.
#include "data/tablestore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "data/errornumbers.h"
#include "data/namekey.h"
#include "data/schema.h"
#include "platform/errors.h"

namespace vemo {

namespace {

enum class Op {
  Last,
  Prev,
  PrevEqual,
  LastNull,  // the last row whose first key column is NULL
  Row,
  KeyOf,
  Insert,
  Update,
  UpdateCounter,  // the hit counter F7 alone
  Delete,
  // Running statements for moves forward: every row from the first, the rows with the
  // current key after the current rowid (index orders), the rows after the current key;
  // the seeks, and the rows after those with the key sought (the first key column only).
  RunFrom,
  RunEqualAfter,
  RunAfter,
  RunNotNull,  // the rows after a NULL first key: every row whose first key is not NULL
  SeekEq,
  SeekGe,
  SeekAfter
};

struct Cursor;

struct Connection {
  std::string path;
  sqlite3* db = nullptr;
  int users = 0;
  std::map<std::tuple<const TableDef*, const IndexDef*, Op>, sqlite3_stmt*> statements;
  std::vector<const IndexDef*> indexesFound;  // indexes known to exist in the file
  std::map<sqlite3_stmt*, Cursor*> running;   // running statements and their cursor
};

// A cursor's position and the calls that move it (retrieve, insert, checkpoint, eof, bof
// and currentIndex leave it as it is):
//
//                          open, setIndex, rollback
//                                     |
//                                     v
//                              +-------------+
//                              |  Undefined  |
//                              +-------------+
//    moveFirst, moveLast, seekEq,  |     ^  seekRowId of a missing row,
//    seekGe, seekRowId; moveNext   |     |  update of a row gone meanwhile
//    as moveFirst, movePrevious    |     |
//    as moveLast                   v     |
//   +-----+  moveNext, seekEq,  +-------------+  deleteCurrent   +---------+
//   | Eof |<--------------------|             |----------------->| Deleted |
//   +-----+  seekGe past the    |    OnRow    |<-----------------+---------+
//      |     last row           |             |  moveNext, movePrevious
//      +----------------------->|             |
//        movePrevious as        +-------------+
//        moveLast                  |     ^
//              movePrevious before |     |  moveNext as moveFirst
//              the first row       v     |
//                              +-------------+
//                              |     Bof     |
//                              +-------------+
//
//   * Empty: moveFirst or moveLast, or a move acting as one, on a table without rows.
//     moveFirst, moveLast and the seeks start from every position. From Deleted the
//     moves end as from OnRow: on a row, Eof or Bof. moveNext stays at Eof and Empty,
//     movePrevious at Bof and Empty.
//   * OnRow has two forms: running (`run` set: the running statement's result row is the
//     current row, and its rowid and key are read from it) and settled (`rowid` and `key`
//     hold the row). Only moveFirst, moveNext and the seeks make a running cursor; any
//     write, checkpoint or other move settles it (dropRun, dropAllRuns).
//   * Invariants, asserted in debug builds by checkCursor: a running cursor is OnRow, its
//     statement is of a running kind and the connection's `running` map names this cursor
//     for it; `key` holds one value for each key column of the index (none in stored
//     order). Deleted keeps the deleted row's rowid and key for the next move.
enum class Position { Undefined, OnRow, Deleted, Eof, Bof, Empty };

// A key as stored: a table changed by another tool may hold any type in any column, and
// the moves compare keys of the type the row holds, so that the index order is kept.
struct KeyValue {
  int type = SQLITE_BLOB;  // the stored type of a row's key; seek keys use the index's
  std::string bytes;       // text and BLOB columns
  int64_t number = 0;      // integer columns
  double real = 0;         // a REAL stored in any column
};

struct Cursor {
  Connection* conn = nullptr;
  const TableDef* table = nullptr;
  const IndexDef* index = nullptr;  // nullptr: stored order
  std::vector<ColumnType> keyTypes;
  Position pos = Position::Undefined;
  int64_t rowid = 0;
  std::vector<KeyValue> key;  // key of the current (or just deleted) row
  // While set, this statement's current result row is the cursor's current row, and
  // stepping it delivers the following rows in the cursor's order. The rowid and key
  // above are taken from it only when the run ends, since most steps never need them.
  sqlite3_stmt* run = nullptr;
  Op runOp = Op::RunFrom;
  KeyValue seekKey;  // the key of the last seek, for the rows after those it found
};

}  // namespace

struct TableStoreState {
  BusyQuestion busyQuestion;
  bool asking = false;       // the question is on the screen: the store is not to be used
  uint64_t waitStarted = 0;  // when the current wait for a lock began (steady clock, ms)
  std::map<int, Cursor> cursors;
  std::vector<std::unique_ptr<Connection>> connections;
  // The cursor of the handle used last: a scan asks for it three times a row.
  int lastHandle = 0;
  Cursor* last = nullptr;
  bool readOnly = false;  // files are opened for reading only
};

namespace {

constexpr int kMaxHandle = 255;
// Between two looks at another program's lock.
constexpr int kBusyStepMs = 20;

// An exception the busy question raised (the window closed, the script used up) while
// SQLite waited: it cannot pass through SQLite's frames, so it is kept here and raised
// again when the statement has returned.
std::exception_ptr questionException;

void raiseQuestionException() {
  if (!questionException) return;
  std::rethrow_exception(std::exchange(questionException, nullptr));
}

// Resets a statement when the lookup that used it ends, so that no read stays open.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() { sqlite3_reset(stmt); }
};

// Another program's lock that the user chose not to wait for any longer is no error of
// the file: TablesBusy.
[[noreturn]] void raiseSqlite(int rc) {
  raiseQuestionException();
  if ((rc & 0xff) == SQLITE_BUSY) throw TablesBusy{};
  raiseError(sqliteErrorNumber(rc));
}

// A failure while opening the file or reading its rows.
[[noreturn]] void raiseRead(int rc) {
  raiseQuestionException();
  if ((rc & 0xff) == SQLITE_BUSY) throw TablesBusy{};
  raiseError(sqliteReadErrorNumber(rc));
}

void exec(Connection& c, const char* sql) {
  int rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raiseSqlite(sqlite3_extended_errcode(c.db));
}

// Steps a statement: true with a row, false when done.
bool step(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  rc = sqlite3_extended_errcode(sqlite3_db_handle(stmt));
  sqlite3_reset(stmt);
  raiseRead(rc);
}

std::string quoted(const char* name) {
  return std::string("\"") + name + "\"";
}

std::string orderBy(const IndexDef* index, bool descending, bool oneRow = true) {
  std::string s = " ORDER BY ";
  const char* dir = descending ? " DESC" : "";
  if (index)
    for (int k = 0; k < index->keyCount; ++k) s += std::string(index->keyColumns[k]) + dir + ", ";
  return s + "rowid" + dir + (oneRow ? " LIMIT 1" : "");
}

// The rows after (or before) the current one in an index order take two exact index
// seeks, so that a run of equal keys is never stepped through row by row: the rows with
// an equal key by rowid (equalKey), then those with a greater (smaller) key. Parameters
// ?1..?k are the current key, ?k+1 its rowid.
std::string stepPastSql(const std::string& select, const IndexDef& index, bool forward,
                        bool equalKey, bool oneRow = true) {
  std::string equal, keys, params;
  for (int k = 0; k < index.keyCount; ++k) {
    std::string n = std::to_string(k + 1);
    // IS: a NULL key equals a NULL key.
    equal += std::string(index.keyColumns[k]) + " IS ?" + n + " AND ";
    keys += std::string(k ? ", " : "") + index.keyColumns[k];
    params += (k ? ", ?" : "?") + n;
  }
  const char* cmp = forward ? " > " : " < ";
  if (equalKey)
    return select + " WHERE " + equal + "rowid" + cmp + "?" + std::to_string(index.keyCount + 1) +
           " ORDER BY rowid" + (forward ? "" : " DESC") + (oneRow ? " LIMIT 1" : "");
  return select + " WHERE (" + keys + ")" + cmp + "(" + params + ")" +
         orderBy(&index, !forward, oneRow);
}

// The record's columns, without the hidden key column.
std::vector<const ColumnDef*> recordColumns(const TableDef& t) {
  std::vector<const ColumnDef*> cols;
  for (const ColumnDef& c : t.columns)
    if (c.type != ColumnType::FoldedKey) cols.push_back(&c);
  return cols;
}

// A running statement returns the rowid, the index's key columns, then the record's
// columns, in the cursor's order without a limit.
std::string runSql(const TableDef& t, const IndexDef* index, Op op) {
  std::string select = "SELECT rowid";
  if (index)
    for (int k = 0; k < index->keyCount; ++k) select += std::string(", ") + index->keyColumns[k];
  for (const ColumnDef* c : recordColumns(t)) select += std::string(", ") + c->name;
  select += " FROM " + quoted(t.name);
  if (op == Op::RunFrom) return select + orderBy(index, false, false);
  if (op == Op::SeekEq || op == Op::SeekGe || op == Op::SeekAfter) {
    // A text key is equal whether the row stores its bytes as a BLOB or as TEXT.
    const bool text = index->seekType != ColumnType::Fixed;
    const char* cmp = op == Op::SeekEq   ? (text ? " IN (?1, CAST(?1 AS TEXT))" : " = ?1")
                      : op == Op::SeekGe ? " >= ?1"
                                         : " > ?1";
    return select + " WHERE " + index->keyColumns[0] + cmp + orderBy(index, false, false);
  }
  if (!index) return select + " WHERE rowid > ?1" + orderBy(nullptr, false, false);
  if (op == Op::RunNotNull)
    return select + " WHERE " + index->keyColumns[0] + " IS NOT NULL" +
           orderBy(index, false, false);
  return stepPastSql(select, *index, true, op == Op::RunEqualAfter, false);
}

std::string statementSql(const TableDef& t, const IndexDef* index, Op op) {
  const std::string table = quoted(t.name);
  // Position queries return the rowid first, then the index's key columns.
  std::string select = "SELECT rowid";
  if (index)
    for (int k = 0; k < index->keyCount; ++k) select += std::string(", ") + index->keyColumns[k];
  select += " FROM " + table;
  switch (op) {
    case Op::Last:
      return select + orderBy(index, true);
    case Op::Prev:
      return index ? stepPastSql(select, *index, false, false)
                   : select + " WHERE rowid < ?" + orderBy(nullptr, true);
    case Op::PrevEqual:
      return stepPastSql(select, *index, false, true);
    case Op::LastNull:
      return select + " WHERE " + index->keyColumns[0] + " IS NULL ORDER BY rowid DESC LIMIT 1";
    case Op::KeyOf:
      return select + " WHERE rowid = ?";
    case Op::Row: {
      std::string s = "SELECT ";
      auto cols = recordColumns(t);
      for (size_t i = 0; i < cols.size(); ++i) s += std::string(i ? ", " : "") + cols[i]->name;
      return s + " FROM " + table + " WHERE rowid = ?";
    }
    case Op::Insert: {
      std::string names, values;
      for (size_t i = 0; i < t.columns.size(); ++i) {
        names += std::string(i ? ", " : "") + t.columns[i].name;
        values += i ? ", ?" : "?";
      }
      return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
    }
    case Op::Update: {
      std::string s = "UPDATE " + table + " SET ";
      for (size_t i = 0; i < t.columns.size(); ++i)
        s += std::string(i ? ", " : "") + t.columns[i].name + " = ?";
      return s + " WHERE rowid = ?";
    }
    case Op::UpdateCounter:
      return "UPDATE " + table + " SET F7 = ? WHERE rowid = ?";
    case Op::Delete:
      return "DELETE FROM " + table + " WHERE rowid = ?";
    case Op::RunFrom:
    case Op::RunEqualAfter:
    case Op::RunAfter:
    case Op::RunNotNull:
    case Op::SeekEq:
    case Op::SeekGe:
    case Op::SeekAfter:
      return runSql(t, index, op);
  }
  return {};
}

void ensureTransaction(Connection& c);

void takePosition(Cursor& cur, sqlite3_stmt* stmt);

// Ends the cursor's running statement; its position stays, and the next move looks it
// up afresh.
void dropRun(Cursor& cur) {
  if (!cur.run) return;
  takePosition(cur, cur.run);
  sqlite3_reset(cur.run);
  cur.conn->running.erase(cur.run);
  cur.run = nullptr;
}

// Ends every running statement of the file: before a write, which they must not see
// half done, and before a commit.
void dropAllRuns(Connection& c) {
  for (auto& [stmt, cur] : c.running) {
    takePosition(*cur, stmt);
    sqlite3_reset(stmt);
    cur->run = nullptr;
  }
  c.running.clear();
}

sqlite3_stmt* statement(Cursor& cur, Op op) {
  bool positional = op != Op::Row && op != Op::Insert && op != Op::Update &&
                    op != Op::UpdateCounter && op != Op::Delete;
  const IndexDef* index = positional ? cur.index : nullptr;
  auto id = std::make_tuple(cur.table, index, op);
  auto it = cur.conn->statements.find(id);
  if (it != cur.conn->statements.end()) {
    ensureTransaction(*cur.conn);
    return it->second;
  }
  std::string sql = statementSql(*cur.table, index, op);
  sqlite3_stmt* stmt = nullptr;
  int rc =
      sqlite3_prepare_v3(cur.conn->db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // A column the layout needs is missing from the file's table.
    int code = sqlite3_extended_errcode(cur.conn->db);
    raiseError((code & 0xff) == SQLITE_ERROR ? kErrInvalidColumn : sqliteReadErrorNumber(code));
  }
  cur.conn->statements.emplace(id, stmt);
  ensureTransaction(*cur.conn);
  return stmt;
}

// Every statement runs inside a transaction that the first statement after a commit
// opens: reads then keep their shared lock and page cache between moves instead of
// taking and checking the file again for each one, and writes collect until the next
// checkpoint.
void ensureTransaction(Connection& c) {
  if (!sqlite3_get_autocommit(c.db)) return;
  exec(c, "BEGIN");
}

// The file's write lock: a read transaction held is ended first, as SQLite cannot wait
// for another program's write lock while it holds a read lock (it would deadlock); then
// BEGIN IMMEDIATE waits for that lock up to the busy time-out. Returns the SQLite result
// (SQLITE_BUSY when another program kept its lock).
int reserve(Connection& c) {
  dropAllRuns(c);
  if (sqlite3_txn_state(c.db, nullptr) == SQLITE_TXN_READ) exec(c, "COMMIT");
  if (!sqlite3_get_autocommit(c.db)) return SQLITE_OK;
  const int rc = sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(c.db);
}

// Before a write: the write lock, or the error raised.
void beginWriting(Connection& c) {
  if (int rc = reserve(c)) raiseSqlite(rc);
}

void commit(Connection& c) {
  dropAllRuns(c);
  // A failed write may have rolled the transaction back already (disk full, I/O error).
  if (sqlite3_get_autocommit(c.db)) return;
  if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  const int rc = sqlite3_extended_errcode(c.db);
  // A commit that another program's lock kept from finishing stays open: rolled back,
  // so that the changes reported as failed never reach the file later.
  if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
  raiseSqlite(rc);
}

// SQLite's busy handler: waits for another program's lock up to kBusyWaitMs, then asks
// the store's question whether to wait as long again. 0 gives up.
int waitForLock(void* store, int count) {
  TableStoreState& s = *static_cast<TableStoreState*>(store);
  const auto now = [] {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
  if (s.asking) return 0;
  try {
    if (count == 0) {
      s.waitStarted = now();
      if (s.busyQuestion.waiting) s.busyQuestion.waiting();
    }
    if (now() - s.waitStarted >= static_cast<uint64_t>(kBusyWaitMs)) {
      if (!s.busyQuestion.retry) return 0;
      s.asking = true;
      const bool again = s.busyQuestion.retry();
      s.asking = false;
      if (!again) return 0;
      s.waitStarted = now();
    }
  } catch (...) {
    s.asking = false;
    questionException = std::current_exception();
    return 0;
  }
  sqlite3_sleep(kBusyStepMs);
  return 1;
}

void closeConnection(TableStoreState& s, Connection* c) {
  dropAllRuns(*c);
  for (auto& [id, stmt] : c->statements) sqlite3_finalize(stmt);
  c->statements.clear();
  sqlite3_close(c->db);
  std::erase_if(s.connections, [c](const auto& p) { return p.get() == c; });
}

[[maybe_unused]] bool isRunningOp(Op op) {
  switch (op) {
    case Op::RunFrom:
    case Op::RunEqualAfter:
    case Op::RunAfter:
    case Op::RunNotNull:
    case Op::SeekEq:
    case Op::SeekGe:
    case Op::SeekAfter:
      return true;
    default:
      return false;
  }
}

// Debug builds: the cursor's invariants hold and, after a call, the cursor is in one of
// the positions the call may leave (an empty list: any position).
void checkCursor([[maybe_unused]] const Cursor& cur,
                 [[maybe_unused]] std::initializer_list<Position> allowed = {}) {
#ifndef NDEBUG
  assert(cur.key.size() == (cur.index ? static_cast<size_t>(cur.index->keyCount) : 0u));
  if (cur.run) {
    assert(cur.pos == Position::OnRow);
    assert(isRunningOp(cur.runOp));
    auto it = cur.conn->running.find(cur.run);
    assert(it != cur.conn->running.end() && it->second == &cur);
  }
  assert(allowed.size() == 0 ||
         std::find(allowed.begin(), allowed.end(), cur.pos) != allowed.end());
#endif
}

Cursor& cursorOf(TableStoreState& s, int handle) {
  if (s.last && s.lastHandle == handle) return *s.last;
  auto it = s.cursors.find(handle);
  if (it == s.cursors.end()) raiseError(kErrBadFileNumber);
  s.lastHandle = handle;
  s.last = &it->second;
  return it->second;
}

bool hasRow(sqlite3* db, const char* sql, const char* a, const char* b) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    raiseRead(sqlite3_extended_errcode(db));
  sqlite3_bind_text(stmt, 1, a, -1, SQLITE_STATIC);
  if (b) sqlite3_bind_text(stmt, 2, b, -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  bool found = rc == SQLITE_ROW;
  int err = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  sqlite3_finalize(stmt);
  if (err != SQLITE_OK) raiseRead(err);
  return found;
}

// A page cache that holds the whole file, up to kMaxPageCacheKiB: a scan through an index
// visits the table's pages in no particular order, and with SQLite's default of 2 MiB a
// large table would read most pages again and again.
constexpr int64_t kMaxPageCacheKiB = 1 << 20;  // 1 GiB

// Returns SQLite's result: the pragma reads the schema, and so waits for another
// program's lock like any statement.
int setPageCache(sqlite3* db, const std::string& path) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) return SQLITE_OK;
  const int64_t kib =
      std::min<int64_t>(static_cast<int64_t>(bytes / 1024) + 1024, kMaxPageCacheKiB);
  // A negative size counts KiB; the cache fills only as pages are read.
  const std::string sql = "PRAGMA cache_size = -" + std::to_string(kib);
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A regular file this process may read.
bool readableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// The URI that opens a file on a read-only mount as immutable: SQLite then takes no lock
// and looks for no journal, neither of which it could on such a mount.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

Connection& connectionFor(TableStoreState& s, std::string_view file, bool readOnlyTable) {
  std::string path = std::filesystem::absolute(std::string(file)).lexically_normal().string();
  for (auto& c : s.connections)
    if (c->path == path) return *c;
  const bool readOnly = readOnlyTable || s.readOnly;
  int err = fileAccessErrorNumber(path, !readOnly);
  if (readOnly && err != 0 && readableFile(path)) err = 0;
  if (err) raiseError(err);
  sqlite3* db = nullptr;
  // A store and its connections belong to one thread: no locking around every call.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  if (readOnly) {
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) {
      name = immutableUri(path);
      flags |= SQLITE_OPEN_URI;
    }
  }
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    rc = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close(db);
    raiseRead(rc);
  }
  sqlite3_busy_handler(db, waitForLock, &s);
  // Any other failure shows in the next statement, as a fault of the file.
  if ((setPageCache(db, path) & 0xff) == SQLITE_BUSY) {
    sqlite3_close(db);
    raiseRead(SQLITE_BUSY);
  }
  auto c = std::make_unique<Connection>();
  c->path = path;
  c->db = db;
  s.connections.push_back(std::move(c));
  return *s.connections.back();
}

// Whether the file has the table (a view is none) or its column. Names are compared as
// SQLite compares them, letter case aside (ASCII). What is not there is SQLITE_ERROR;
// SQLite reads the schema first, once a connection, and its failure is a fault of the
// file.
bool hasTableColumn(Connection& c, const char* table, const char* column) {
  const int rc = sqlite3_table_column_metadata(c.db, "main", table, column, nullptr, nullptr,
                                               nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_ERROR) raiseRead(rc);
  return rc == SQLITE_OK;
}

// A table and its columns are checked with sqlite3_table_column_metadata, which compiles
// no statement, and an index's keys read with the PRAGMA statement itself: the
// table-valued forms (pragma_table_info(?) and the like) compile a virtual table on every
// use and made most of opening a small file.
void checkTable(Connection& c, const TableDef& t) {
  // The schema table is always there: asking for it reads the schema, so that a file
  // SQLite cannot read fails here rather than passing as a missing table.
  if (!hasTableColumn(c, "sqlite_master", nullptr)) raiseRead(sqlite3_extended_errcode(c.db));
  if (!hasTableColumn(c, t.name, nullptr)) raiseError(kErrTableNotFound);
  for (const ColumnDef& col : t.columns)
    if (!hasTableColumn(c, t.name, col.name)) raiseError(kErrInvalidColumn);
}

// The key columns of the index, in key order.
std::vector<std::string> indexKeys(Connection& c, const IndexDef& index) {
  const std::string sql = "PRAGMA main.index_info(" + quoted(index.name) + ")";
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
    raiseRead(sqlite3_extended_errcode(c.db));
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
  std::vector<std::pair<int, std::string>> keys;  // seqno, column name
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
    keys.emplace_back(sqlite3_column_int(raw, 0), name ? name : "");
  }
  if (rc != SQLITE_DONE) raiseRead(sqlite3_extended_errcode(c.db));
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> names;
  for (auto& [seqno, name] : keys) names.push_back(std::move(name));
  return names;
}

// An index of ours is in the file on its table; one of that name on other columns would
// give another order: a damaged file.
void checkIndex(Connection& c, const TableDef& t, const IndexDef& def) {
  if (!hasRow(c.db,
              "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE "
              "AND tbl_name = ? COLLATE NOCASE",
              def.name, t.name))
    raiseError(kErrIndexNotFound);
  const std::vector<std::string> keys = indexKeys(c, def);
  bool same = keys.size() == static_cast<size_t>(def.keyCount);
  for (size_t k = 0; same && k < keys.size(); ++k)
    same = sqlite3_stricmp(keys[k].c_str(), def.keyColumns[k]) == 0;
  if (!same) raiseError(kErrDatabaseDamaged);
}

// Reads the rowid and key of a position query's row into the cursor, each key value of
// the type the row holds.
void takePosition(Cursor& cur, sqlite3_stmt* stmt) {
  cur.pos = Position::OnRow;
  cur.rowid = sqlite3_column_int64(stmt, 0);
  for (size_t k = 0; k < cur.key.size(); ++k) {
    int col = static_cast<int>(k) + 1;
    KeyValue& key = cur.key[k];
    key.type = sqlite3_column_type(stmt, col);
    if (key.type == SQLITE_TEXT || key.type == SQLITE_BLOB) {
      const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      key.bytes.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    } else if (key.type == SQLITE_INTEGER) {
      key.number = sqlite3_column_int64(stmt, col);
    } else if (key.type == SQLITE_FLOAT) {
      key.real = sqlite3_column_double(stmt, col);
    }
  }
}

// Runs a position query; on no row the cursor takes `otherwise`.
void position(Cursor& cur, sqlite3_stmt* stmt, Position otherwise) {
  StatementUse use{stmt};
  if (step(stmt))
    takePosition(cur, stmt);
  else
    cur.pos = otherwise;
}

// Binds the current key, each value with its stored type. NULL sorts before every
// value; in the query for greater keys (`nullAsLowest`, a NULL after the first key
// column) it becomes minus infinity, which every value but NULL exceeds, since nothing
// compares greater than NULL itself.
void bindKeyAfterCurrent(Cursor& cur, sqlite3_stmt* stmt, bool withRowid,
                         bool nullAsLowest = false) {
  int i = 1;
  for (size_t k = 0; k < cur.key.size(); ++k, ++i) {
    const KeyValue& key = cur.key[k];
    switch (key.type) {
      case SQLITE_TEXT:
        sqlite3_bind_text(stmt, i, key.bytes.data(), static_cast<int>(key.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, i, key.bytes.data(), static_cast<int>(key.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
      case SQLITE_INTEGER:
        sqlite3_bind_int64(stmt, i, key.number);
        break;
      case SQLITE_FLOAT:
        sqlite3_bind_double(stmt, i, key.real);
        break;
      default:
        if (nullAsLowest)
          sqlite3_bind_double(stmt, i, -std::numeric_limits<double>::infinity());
        else
          sqlite3_bind_null(stmt, i);
        break;
    }
  }
  if (withRowid) sqlite3_bind_int64(stmt, i, cur.rowid);
}

bool stepRun(Cursor& cur);

// Starts a running statement for the cursor and steps it to its first row; a statement
// running for another cursor on the same table and order is taken from it.
sqlite3_stmt* claimRun(Cursor& cur, Op op) {
  sqlite3_stmt* stmt = statement(cur, op);
  auto it = cur.conn->running.find(stmt);
  if (it != cur.conn->running.end()) dropRun(*it->second);
  cur.run = stmt;
  cur.runOp = op;
  cur.conn->running.emplace(stmt, &cur);
  return stmt;
}

void bindSeekKey(sqlite3_stmt* stmt, const KeyValue& key, bool text) {
  if (text)
    sqlite3_bind_blob(stmt, 1, key.bytes.data(), static_cast<int>(key.bytes.size()),
                      SQLITE_TRANSIENT);
  else
    sqlite3_bind_int64(stmt, 1, key.number);
}

bool startRun(Cursor& cur, Op op) {
  sqlite3_stmt* stmt = claimRun(cur, op);
  if (op == Op::SeekEq || op == Op::SeekGe || op == Op::SeekAfter)
    bindSeekKey(stmt, cur.seekKey, cur.index->seekType != ColumnType::Fixed);
  else if (op != Op::RunFrom && op != Op::RunNotNull)
    bindKeyAfterCurrent(cur, stmt, !cur.index || op == Op::RunEqualAfter, op == Op::RunAfter);
  return stepRun(cur);
}

// Steps the running statement: true with the cursor on the next row; false, with the
// run ended, when the statement has no more rows.
bool stepRun(Cursor& cur) {
  int rc = sqlite3_step(cur.run);
  if (rc == SQLITE_ROW) {
    cur.pos = Position::OnRow;
    return true;
  }
  rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(cur.conn->db);
  // No row to take the position from: an ended run leaves the cursor past its end.
  sqlite3_reset(cur.run);
  cur.conn->running.erase(cur.run);
  cur.run = nullptr;
  if (rc != SQLITE_OK) raiseRead(rc);
  return false;
}

// moveFirst and moveNext in the cursor's order. In an index order the rows after the
// current one are those with an equal key and a greater rowid, then those with a greater
// key: two runs, each starting with one exact index seek.
void moveForward(Cursor& cur, bool first) {
  if (first) {
    dropRun(cur);
    if (!startRun(cur, Op::RunFrom)) cur.pos = Position::Empty;
    return;
  }
  if (cur.run) {
    Op op = cur.runOp;
    // Past the rows a seek found, the order goes on from the last of them.
    if (op == Op::SeekEq) takePosition(cur, cur.run);
    if (stepRun(cur)) return;
    if (op == Op::SeekEq) {
      if (startRun(cur, Op::RunEqualAfter)) return;
    } else if (op != Op::RunEqualAfter) {
      cur.pos = Position::Eof;
      return;
    }
  } else if (cur.index && startRun(cur, Op::RunEqualAfter)) {
    return;
  }
  // NULL sorts first, and nothing compares greater than NULL: the rows after a NULL key
  // are all those whose key is not NULL.
  const bool nullKey = cur.index && cur.key[0].type == SQLITE_NULL;
  if (!startRun(cur, nullKey ? Op::RunNotNull : Op::RunAfter)) cur.pos = Position::Eof;
}

// moveLast and movePrevious: one lookup each, the previous row in an index order being
// the one with an equal key and a smaller rowid, else the last with a smaller key.
void moveBackward(Cursor& cur, bool last) {
  dropRun(cur);
  if (!last && cur.index) {
    sqlite3_stmt* equal = statement(cur, Op::PrevEqual);
    bindKeyAfterCurrent(cur, equal, true);
    position(cur, equal, Position::Deleted);
    if (cur.pos == Position::OnRow) return;
  }
  sqlite3_stmt* stmt = statement(cur, last ? Op::Last : Op::Prev);
  if (!last) bindKeyAfterCurrent(cur, stmt, !cur.index);
  position(cur, stmt, Position::Bof);
  // NULL keys sort first but compare as less than nothing: they come after the others.
  if (!last && cur.index && cur.pos == Position::Bof && cur.key[0].type != SQLITE_NULL)
    position(cur, statement(cur, Op::LastNull), Position::Bof);
  if (last && cur.pos == Position::Bof) cur.pos = Position::Empty;
}

const IndexDef& seekIndex(const Cursor& cur) {
  if (!cur.index) raiseError(kErrNullIndex);
  return *cur.index;
}

void seek(Cursor& cur, Op op, std::string_view key) {
  dropRun(cur);
  const IndexDef& index = seekIndex(cur);
  if (index.seekType == ColumnType::Fixed) raiseError(kErrBadCall);
  std::string bytes = index.seekType == ColumnType::FoldedKey
                          ? foldedNameKey(key, static_cast<size_t>(index.seekWidth))
                          : std::string(key.substr(0, static_cast<size_t>(index.seekWidth)));
  bytes.resize(static_cast<size_t>(index.seekWidth), ' ');
  cur.seekKey.bytes = std::move(bytes);
  if (!startRun(cur, op)) cur.pos = Position::Eof;
  checkCursor(cur, {Position::OnRow, Position::Eof});
}

void seek(Cursor& cur, Op op, int64_t key) {
  dropRun(cur);
  const IndexDef& index = seekIndex(cur);
  if (index.seekType != ColumnType::Fixed) raiseError(kErrBadCall);
  cur.seekKey.number = key;
  if (!startRun(cur, op)) cur.pos = Position::Eof;
  checkCursor(cur, {Position::OnRow, Position::Eof});
}

// Column access for the record layouts.
template <size_t N>
void bindText(sqlite3_stmt* stmt, int col, const FixedText<N>& text) {
  sqlite3_bind_blob(stmt, col, text.data(), static_cast<int>(N), SQLITE_TRANSIENT);
}
template <size_t N>
void bindFolded(sqlite3_stmt* stmt, int col, const FixedText<N>& text, int width) {
  std::string key = foldedNameKey(std::string_view(text.data(), N), static_cast<size_t>(width));
  sqlite3_bind_blob(stmt, col, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
// Result columns are read through their values: the connections are opened without
// mutexes (multi-thread mode), where SQLite makes no difference between protected and
// unprotected values, and so a column costs one call of the statement interface rather
// than one for its type and one more for its value. A scan reads three to eight columns
// a row, and those calls are a good part of its time.
sqlite3_value* resultValue(sqlite3_stmt* stmt, int col) {
  return sqlite3_column_value(stmt, col);
}
template <size_t N>
void readText(sqlite3_stmt* stmt, int col, FixedText<N>& text) {
  sqlite3_value* v = resultValue(stmt, col);
  const char* p = static_cast<const char*>(sqlite3_value_blob(v));
  const size_t n = p ? static_cast<size_t>(sqlite3_value_bytes(v)) : 0;
  text.fill(' ');
  for (size_t i = 0; i < N && i < n; ++i) text[i] = p[i];
}
// A number of a table changed by another tool may be stored as an INTEGER, a REAL or a
// TEXT: each is taken when it is a whole number held exactly ("137373", 137373.0), and
// NULL is 0. Anything else (a fraction, a BLOB, a number beyond the range) cannot be read
// as the layout says: the database must be repaired.
bool wholeNumberOfText(std::string_view t, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i == t.size()) return false;
  uint64_t magnitude = 0;
  size_t digits = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
    unsigned d = static_cast<unsigned>(t[i] - '0');
    if (magnitude > (uint64_t{1} << 63) / 10 || magnitude * 10 + d > (uint64_t{1} << 63))
      return false;
    magnitude = magnitude * 10 + d;
  }
  if (digits == 0) return false;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && t[i] == '0';) ++i;  // "137373.00" is whole
  if (i != t.size()) return false;
  if (!negative && magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return false;
  out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// A number stored as anything but an INTEGER: rare, and kept out of the scans' way.
[[gnu::cold, gnu::noinline]] int64_t readStoredNumber(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return 0;
    case SQLITE_FLOAT: {
      const double v = sqlite3_value_double(value);
      // 2^63 is the first double beyond the range; every double below it is exact.
      if (v == std::floor(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
        return static_cast<int64_t>(v);
      break;
    }
    case SQLITE_TEXT: {
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
      int64_t v = 0;
      if (p && wholeNumberOfText({p, static_cast<size_t>(sqlite3_value_bytes(value))}, v)) return v;
      break;
    }
    default:
      break;
  }
  raiseError(kErrDatabaseDamaged);
}

int64_t readWholeNumber(sqlite3_stmt* stmt, int col) {
  sqlite3_value* value = resultValue(stmt, col);
  if (sqlite3_value_type(value) == SQLITE_INTEGER) [[likely]]
    return sqlite3_value_int64(value);
  return readStoredNumber(value);
}

int16_t readInt16(sqlite3_stmt* stmt, int col) {
  const int64_t v = readWholeNumber(stmt, col);
  if (v < INT16_MIN || v > INT16_MAX) raiseError(kErrDatabaseDamaged);
  return static_cast<int16_t>(v);
}

// Binds the record's columns from parameter 1 on, the hidden key last; returns the next.
int bindRecord(sqlite3_stmt* s, const PlaceRecord& r) {
  bindText(s, 1, r.F1);
  bindText(s, 2, r.F2);
  sqlite3_bind_int64(s, 3, r.F3);
  sqlite3_bind_int64(s, 4, r.F4);
  sqlite3_bind_int(s, 5, r.F5);
  sqlite3_bind_int(s, 6, r.F6);
  bindText(s, 7, r.F7);
  bindText(s, 8, r.F8);
  bindFolded(s, 9, r.F2, kPlaceNameKeyWidth);
  return 10;
}
int bindRecord(sqlite3_stmt* s, const MapPoint& r) {
  sqlite3_bind_int64(s, 1, r.LAENGE);
  sqlite3_bind_int64(s, 2, r.BREITE);
  bindText(s, 3, r.TYP);
  return 4;
}
int bindRecord(sqlite3_stmt* s, const HelpLine& r) {
  bindText(s, 1, r.THEMA);
  sqlite3_bind_int(s, 2, r.ZEILE);
  bindText(s, 3, r.HELPMSG);
  bindFolded(s, 4, r.THEMA, kHelpTopicKeyWidth);
  return 5;
}

// Reads the record's columns from result column `c` on.
void readRecord(sqlite3_stmt* s, int c, PlaceRecord& r) {
  readText(s, c, r.F1);
  readText(s, c + 1, r.F2);
  r.F3 = readWholeNumber(s, c + 2);
  r.F4 = readWholeNumber(s, c + 3);
  r.F5 = readInt16(s, c + 4);
  r.F6 = readInt16(s, c + 5);
  readText(s, c + 6, r.F7);
  readText(s, c + 7, r.F8);
}
void readRecord(sqlite3_stmt* s, int c, MapPoint& r) {
  r.LAENGE = readWholeNumber(s, c);
  r.BREITE = readWholeNumber(s, c + 1);
  readText(s, c + 2, r.TYP);
}
void readRecord(sqlite3_stmt* s, int c, HelpLine& r) {
  readText(s, c, r.THEMA);
  r.ZEILE = readInt16(s, c + 1);
  readText(s, c + 2, r.HELPMSG);
}

template <typename R>
constexpr Layout layoutOf() {
  if constexpr (std::is_same_v<R, PlaceRecord>) return Layout::Place;
  if constexpr (std::is_same_v<R, MapPoint>) return Layout::MapPoint;
  return Layout::HelpLine;
}

// A buffer of another layout than the table's has the wrong record length.
template <typename R>
Cursor& cursorFor(TableStore& store, int handle) {
  Cursor& cur = cursorOf(*store.state, handle);
  if (cur.table->layout != layoutOf<R>()) raiseError(kErrBadRecordLength);
  return cur;
}

Cursor& onRow(Cursor& cur) {
  if (cur.pos != Position::OnRow) raiseError(kErrNoCurrentRecord);
  return cur;
}

// The rowid of the current row: a running statement returns it first. Every running
// statement carries it, so that reading it costs a column, not a lookup.
int64_t rowIdOf(const Cursor& cur) {
  if (cur.pos != Position::OnRow) return 0;
  return cur.run ? sqlite3_column_int64(cur.run, 0) : cur.rowid;
}

template <typename R>
void retrieveRow(TableStore& store, int handle, R& out) {
  Cursor& cur = onRow(cursorFor<R>(store, handle));
  checkCursor(cur);
  if constexpr (std::is_same_v<R, PlaceRecord>) out.rowId = rowIdOf(cur);
  if (cur.run) {
    // The running statement stands on the current row: rowid and key columns first.
    readRecord(cur.run, 1 + static_cast<int>(cur.key.size()), out);
    return;
  }
  sqlite3_stmt* stmt = statement(cur, Op::Row);
  StatementUse use{stmt};
  sqlite3_bind_int64(stmt, 1, cur.rowid);
  if (!step(stmt)) raiseError(kErrNoCurrentRecord);  // the row was deleted under another handle
  readRecord(stmt, 0, out);
}

template <typename R>
void updateRow(TableStore& store, int handle, const R& row) {
  Cursor& cur = onRow(cursorFor<R>(store, handle));
  beginWriting(*cur.conn);
  {
    sqlite3_stmt* stmt = statement(cur, Op::Update);
    StatementUse use{stmt};
    int next = bindRecord(stmt, row);
    sqlite3_bind_int64(stmt, next, cur.rowid);
    step(stmt);
  }
  // The row keeps its place as current; its key may have changed, and later moves
  // continue from the new key.
  if (cur.index)
    position(
        cur,
        [&] {
          sqlite3_stmt* stmt = statement(cur, Op::KeyOf);
          sqlite3_bind_int64(stmt, 1, cur.rowid);
          return stmt;
        }(),
        Position::Undefined);
  checkCursor(cur, {Position::OnRow, Position::Undefined});
}

template <typename R>
void insertRow(TableStore& store, int handle, const R& row) {
  Cursor& cur = cursorFor<R>(store, handle);
  beginWriting(*cur.conn);
  sqlite3_stmt* stmt = statement(cur, Op::Insert);
  StatementUse use{stmt};
  bindRecord(stmt, row);
  step(stmt);
}

}  // namespace

TableStore::TableStore() : state(std::make_unique<TableStoreState>()) {}

TableStore::~TableStore() {
  try {
    closeAll(*this);
  } catch (...) {
    // A store going away cannot report; its last commit failed and is rolled back.
  }
}

namespace {

void openTable(TableStore& store, std::string_view file, std::string_view table, Layout layout,
               int handle, bool readOnly) {
  TableStoreState& s = *store.state;
  if (handle < 1 || handle > kMaxHandle) raiseError(kErrBadFileNumber);
  if (s.cursors.count(handle)) raiseError(kErrFileAlreadyOpen);
  const TableDef* def = findTable(table);
  if (!def) raiseError(kErrTableNotFound);
  Connection& conn = connectionFor(s, file, readOnly);
  try {
    checkTable(conn, *def);
  } catch (...) {
    if (conn.users == 0) closeConnection(s, &conn);
    throw;
  }
  if (def->layout != layout) {
    if (conn.users == 0) closeConnection(s, &conn);
    raiseError(kErrInvalidColumn);
  }
  Cursor cur;
  cur.conn = &conn;
  cur.table = def;
  ++conn.users;
  s.cursors.emplace(handle, std::move(cur));
}

}  // namespace

void open(TableStore& store, std::string_view file, std::string_view table, Layout layout,
          int handle) {
  openTable(store, file, table, layout, handle, false);
}

void openReadOnly(TableStore& store, std::string_view file, std::string_view table, Layout layout,
                  int handle) {
  openTable(store, file, table, layout, handle, true);
}

void openForReadingOnly(TableStore& store) {
  store.state->readOnly = true;
}

int nextFreeHandle(const TableStore& store) {
  int h = 1;
  while (store.state->cursors.count(h)) ++h;
  return h;
}

void close(TableStore& store, int handle) {
  TableStoreState& s = *store.state;
  Cursor& cur = cursorOf(s, handle);
  Connection* conn = cur.conn;
  dropRun(cur);
  if (s.lastHandle == handle) s.last = nullptr;
  s.cursors.erase(handle);
  if (--conn->users > 0) return;
  try {
    commit(*conn);
  } catch (...) {
    closeConnection(s, conn);
    throw;
  }
  closeConnection(s, conn);
}

void closeAll(TableStore& store) {
  TableStoreState& s = *store.state;
  int error = 0;
  bool busy = false;
  for (auto& c : s.connections) {
    try {
      commit(*c);
    } catch (const CriticalError& e) {
      if (!error) error = e.code;
    } catch (const TablesBusy&) {
      busy = true;
    }
  }
  for (auto& c : s.connections) dropAllRuns(*c);
  s.last = nullptr;
  s.cursors.clear();
  while (!s.connections.empty()) closeConnection(s, s.connections.back().get());
  if (error) raiseError(error);
  if (busy) throw TablesBusy{};
}

void setIndex(TableStore& store, int handle, std::string_view index) {
  Cursor& cur = cursorOf(*store.state, handle);
  const IndexDef* def = nullptr;
  if (!index.empty()) {
    def = findIndex(*cur.table, index);
    if (!def) raiseError(kErrIndexNotFound);
    auto& found = cur.conn->indexesFound;
    if (std::find(found.begin(), found.end(), def) == found.end()) {
      checkIndex(*cur.conn, *cur.table, *def);
      found.push_back(def);
    }
  }
  dropRun(cur);
  cur.index = def;
  cur.keyTypes.clear();
  if (def) {
    for (int k = 0; k < def->keyCount; ++k)
      for (const ColumnDef& c : cur.table->columns)
        if (std::string_view(c.name) == def->keyColumns[k]) cur.keyTypes.push_back(c.type);
  }
  cur.key.assign(cur.keyTypes.size(), KeyValue{});
  cur.pos = Position::Undefined;
  checkCursor(cur, {Position::Undefined});
}

std::string currentIndex(const TableStore& store, int handle) {
  const Cursor& cur = cursorOf(*store.state, handle);
  return cur.index ? cur.index->name : "";
}

void moveFirst(TableStore& store, int handle) {
  Cursor& cur = cursorOf(*store.state, handle);
  moveForward(cur, true);
  checkCursor(cur, {Position::OnRow, Position::Empty});
}

void moveLast(TableStore& store, int handle) {
  Cursor& cur = cursorOf(*store.state, handle);
  moveBackward(cur, true);
  checkCursor(cur, {Position::OnRow, Position::Empty});
}

void moveNext(TableStore& store, int handle) {
  Cursor& cur = cursorOf(*store.state, handle);
  switch (cur.pos) {
    case Position::OnRow:
    case Position::Deleted:
      moveForward(cur, false);
      break;
    case Position::Undefined:
    case Position::Bof:
      moveForward(cur, true);
      break;
    case Position::Eof:
    case Position::Empty:
      break;
  }
  checkCursor(cur, {Position::OnRow, Position::Eof, Position::Empty});
}

void movePrevious(TableStore& store, int handle) {
  Cursor& cur = cursorOf(*store.state, handle);
  switch (cur.pos) {
    case Position::OnRow:
    case Position::Deleted:
      moveBackward(cur, false);
      break;
    case Position::Undefined:
    case Position::Eof:
      moveBackward(cur, true);
      break;
    case Position::Bof:
    case Position::Empty:
      break;
  }
  checkCursor(cur, {Position::OnRow, Position::Bof, Position::Empty});
}

bool eof(const TableStore& store, int handle) {
  Position p = cursorOf(*store.state, handle).pos;
  return p == Position::Eof || p == Position::Empty;
}

bool bof(const TableStore& store, int handle) {
  Position p = cursorOf(*store.state, handle).pos;
  return p == Position::Bof || p == Position::Empty;
}

void seekEq(TableStore& store, int handle, std::string_view key) {
  seek(cursorOf(*store.state, handle), Op::SeekEq, key);
}
void seekEq(TableStore& store, int handle, int64_t key) {
  seek(cursorOf(*store.state, handle), Op::SeekEq, key);
}
void seekGe(TableStore& store, int handle, std::string_view key) {
  seek(cursorOf(*store.state, handle), Op::SeekGe, key);
}
void seekGe(TableStore& store, int handle, int64_t key) {
  seek(cursorOf(*store.state, handle), Op::SeekGe, key);
}

int64_t currentRowId(const TableStore& store, int handle) {
  return rowIdOf(cursorOf(*store.state, handle));
}

bool seekRowId(TableStore& store, int handle, int64_t rowId) {
  Cursor& cur = cursorOf(*store.state, handle);
  dropRun(cur);
  sqlite3_stmt* stmt = statement(cur, Op::KeyOf);
  sqlite3_bind_int64(stmt, 1, rowId);
  position(cur, stmt, Position::Undefined);
  checkCursor(cur, {Position::OnRow, Position::Undefined});
  return cur.pos == Position::OnRow;
}

void retrieve(TableStore& store, int handle, PlaceRecord& out) {
  retrieveRow(store, handle, out);
}
void retrieve(TableStore& store, int handle, MapPoint& out) {
  retrieveRow(store, handle, out);
}
void retrieve(TableStore& store, int handle, HelpLine& out) {
  retrieveRow(store, handle, out);
}
void update(TableStore& store, int handle, const PlaceRecord& row) {
  updateRow(store, handle, row);
}
void update(TableStore& store, int handle, const MapPoint& row) {
  updateRow(store, handle, row);
}
void update(TableStore& store, int handle, const HelpLine& row) {
  updateRow(store, handle, row);
}
void insert(TableStore& store, int handle, const PlaceRecord& row) {
  insertRow(store, handle, row);
}
void insert(TableStore& store, int handle, const MapPoint& row) {
  insertRow(store, handle, row);
}
void insert(TableStore& store, int handle, const HelpLine& row) {
  insertRow(store, handle, row);
}

// The deleted row's key stays with the handle: moveNext goes on with the row after it,
// movePrevious with the row before it; until then there is no current row.
void deleteCurrent(TableStore& store, int handle) {
  Cursor& cur = onRow(cursorOf(*store.state, handle));
  beginWriting(*cur.conn);
  sqlite3_stmt* stmt = statement(cur, Op::Delete);
  StatementUse use{stmt};
  sqlite3_bind_int64(stmt, 1, cur.rowid);
  step(stmt);
  cur.pos = Position::Deleted;
  checkCursor(cur, {Position::Deleted});
}

bool updateHitCounter(TableStore& store, int handle, int64_t rowId, const FixedText<10>& counter) {
  Cursor& cur = cursorFor<PlaceRecord>(store, handle);
  // No index holds the counter, so the cursor's position and key stay as they are.
  beginWriting(*cur.conn);
  sqlite3_stmt* stmt = statement(cur, Op::UpdateCounter);
  StatementUse use{stmt};
  bindText(stmt, 1, counter);
  sqlite3_bind_int64(stmt, 2, rowId);
  step(stmt);
  return sqlite3_changes(cur.conn->db) > 0;
}

void checkpoint(TableStore& store) {
  for (auto& c : store.state->connections) commit(*c);
}

void setBusyQuestion(TableStore& store, BusyQuestion question) {
  store.state->busyQuestion = std::move(question);
}

bool reserveForWriting(TableStore& store, int handle) {
  const int rc = reserve(*cursorOf(*store.state, handle).conn);
  raiseQuestionException();
  if ((rc & 0xff) == SQLITE_BUSY) return false;
  if (rc != SQLITE_OK) raiseSqlite(rc);
  return true;
}

bool tryCheckpoint(TableStore& store) {
  for (auto& c : store.state->connections) {
    dropAllRuns(*c);
    if (sqlite3_get_autocommit(c->db)) continue;
    const int rc = sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    const int code = sqlite3_extended_errcode(c->db);
    raiseQuestionException();
    // A commit another program's reading holds up stays open and can be tried again.
    if ((code & 0xff) == SQLITE_BUSY && !sqlite3_get_autocommit(c->db)) return false;
    raiseSqlite(code);
  }
  return true;
}

void releaseReadLocks(TableStore& store) {
  // Not while SQLite waits for a lock and asks: the connection is inside a statement.
  if (store.state->asking) return;
  for (auto& c : store.state->connections) {
    if (sqlite3_txn_state(c->db, nullptr) != SQLITE_TXN_READ) continue;
    dropAllRuns(*c);
    exec(*c, "COMMIT");
  }
}

void rollback(TableStore& store) {
  for (auto& c : store.state->connections) {
    dropAllRuns(*c);
    // A failed write may have rolled the transaction back already.
    if (!sqlite3_get_autocommit(c->db)) exec(*c, "ROLLBACK");
  }
  for (auto& [handle, cur] : store.state->cursors) {
    cur.pos = Position::Undefined;
    checkCursor(cur, {Position::Undefined});
  }
}

void openDatabaseImage(TableStore& store, std::string_view file, std::string_view image) {
  TableStoreState& s = *store.state;
  const std::string path = std::filesystem::absolute(std::string(file)).lexically_normal().string();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK && !image.empty()) {
    // SQLite owns the copy and frees it with the connection.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) {
      rc = SQLITE_NOMEM;
    } else {
      std::memcpy(bytes, image.data(), image.size());
      const auto n = static_cast<sqlite3_int64>(image.size());
      rc = sqlite3_deserialize(db, "main", bytes, n, n,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    }
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    raiseRead(rc);
  }
  auto c = std::make_unique<Connection>();
  c->path = path;
  c->db = db;
  c->users = 1;  // the image itself: it stays when its last table closes
  s.connections.push_back(std::move(c));
}

// One statement of its own, so that the cursors' running statements stay as they are.
// The band's end is tested on the number read, as the moves through the index read it,
// so that a row whose latitude another tool stored as a text or a real ends it alike.
void forEachPlaceInBand(TableStore& store, int handle, int64_t south, int64_t north,
                        const std::function<void(const PlaceInBand&)>& each) {
  Cursor& cur = cursorFor<PlaceRecord>(store, handle);
  const std::string sql = "SELECT F1, F2, F3, F4 FROM " + quoted(cur.table->name) +
                          " WHERE F4 >= ?1 ORDER BY F4, rowid";
  sqlite3_stmt* raw = nullptr;
  if (const int rc = sqlite3_prepare_v2(cur.conn->db, sql.c_str(), -1, &raw, nullptr);
      rc != SQLITE_OK)
    raiseSqlite(sqlite3_extended_errcode(cur.conn->db));
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
  sqlite3_bind_int64(raw, 1, south);
  PlaceInBand place;
  while (step(raw)) {
    if (readWholeNumber(raw, 3) > north) break;
    readText(raw, 0, place.F1);
    readText(raw, 1, place.F2);
    place.F3 = readWholeNumber(raw, 2);
    each(place);
  }
}

void createDatabase(std::string_view file, std::initializer_list<std::string_view> tables) {
  std::vector<const TableDef*> defs;
  for (std::string_view name : tables) {
    const TableDef* def = findTable(name);
    if (!def) raiseError(kErrTableNotFound);
    defs.push_back(def);
  }
  std::string path(file);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(path + "-journal", ignored);
  int access = fileAccessErrorNumber(path);
  if (access != kErrFileNotFound) raiseError(access ? access : kErrFileExists);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    std::string sql = "BEGIN;\n";
    for (const TableDef* def : defs) sql += createTableSql(*def);
    sql += "COMMIT;\n";
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) rc = db ? sqlite3_extended_errcode(db) : rc;
  sqlite3_close(db);
  if (rc != SQLITE_OK) raiseSqlite(rc);
}

}  // namespace vemo
