// The indexed table store: named tables of the database files "C1.MDB" and
// "VEMO3HLP.MDB" (SQLite databases) opened under handles chosen by the caller, with
// named indexes, a current position per handle, seeks and moves. Every failure raises
// its error number through the critical-error path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/records.h"

namespace vemo {

enum class Layout { Place, MapPoint, HelpLine };

struct TableStoreState;
struct TableStore {
  TableStore();
  ~TableStore();
  TableStore(const TableStore&) = delete;
  TableStore& operator=(const TableStore&) = delete;
  std::unique_ptr<TableStoreState> state;
};

void open(TableStore& store, std::string_view file, std::string_view table, Layout layout,
          int handle);
// The same for a table the program only reads (the help texts): its database is opened
// read-only, so that it may lie where the user cannot write (the shipped data).
void openReadOnly(TableStore& store, std::string_view file, std::string_view table, Layout layout,
                  int handle);
// The database files this store opens from now on are only read (a lookup that writes
// nothing): a file the user may read but not write opens, and one on a read-only mount is
// opened as immutable, since no program can change it there.
void openForReadingOnly(TableStore& store);
int nextFreeHandle(const TableStore& store);
void close(TableStore& store, int handle);
void closeAll(TableStore& store);

// "" selects the stored order; "PLZ", "ORT", "BREITE" (DORTE) and "MThema" (HelpText).
void setIndex(TableStore& store, int handle, std::string_view index);
std::string currentIndex(const TableStore& store, int handle);

void moveFirst(TableStore& store, int handle);
void moveLast(TableStore& store, int handle);
void moveNext(TableStore& store, int handle);
void movePrevious(TableStore& store, int handle);
bool eof(const TableStore& store, int handle);
bool bof(const TableStore& store, int handle);

// Text keys for "PLZ", "ORT" and "MThema"; fixed-point keys for "BREITE".
void seekEq(TableStore& store, int handle, std::string_view key);
void seekEq(TableStore& store, int handle, int64_t key);
void seekGe(TableStore& store, int handle, std::string_view key);
void seekGe(TableStore& store, int handle, int64_t key);

// The identity of the current row (its rowid): 0 without a current row.
int64_t currentRowId(const TableStore& store, int handle);
// Makes the row of that identity current in the handle's order; false, with no current
// row, when the table has no such row.
bool seekRowId(TableStore& store, int handle, int64_t rowId);

// A place record read also carries its row's identity (PlaceRecord::rowId).
void retrieve(TableStore& store, int handle, PlaceRecord& out);
void retrieve(TableStore& store, int handle, MapPoint& out);
void retrieve(TableStore& store, int handle, HelpLine& out);
void update(TableStore& store, int handle, const PlaceRecord& row);
void update(TableStore& store, int handle, const MapPoint& row);
void update(TableStore& store, int handle, const HelpLine& row);
void insert(TableStore& store, int handle, const PlaceRecord& row);
void insert(TableStore& store, int handle, const MapPoint& row);
void insert(TableStore& store, int handle, const HelpLine& row);
void deleteCurrent(TableStore& store, int handle);  // the store's "delete"
// Writes the hit counter F7 of the place row of that identity, and no other column of
// it; the handle's position stays. False, with nothing written, when the table has no
// such row. For passes that change the counters of many rows.
bool updateHitCounter(TableStore& store, int handle, int64_t rowId, const FixedText<10>& counter);

// Writes every pending change of all open tables to the database files. A commit that
// fails leaves nothing pending: its changes are rolled back before the error is raised,
// so that no later commit stores what was reported as failed.
void checkpoint(TableStore& store);
// Another program may hold a lock on a database file: every statement waits for it up to
// kBusyWaitMs, showing `BusyQuestion::waiting` once a wait begins; then it asks
// `BusyQuestion::retry` whether to wait as long again. Without a question, or when the
// answer is no, the statement gives up: reserveForWriting and tryCheckpoint answer false,
// every other call raises TablesBusy (not a critical error: the user chose to stop).
inline constexpr int kBusyWaitMs = 5000;
struct BusyQuestion {
  std::function<void()> waiting;  // may be empty
  std::function<bool()> retry;    // may be empty: give up after the first wait
};
struct TablesBusy {};
void setBusyQuestion(TableStore& store, BusyQuestion question);
// Takes the write lock of the handle's file for the changes that follow: false when
// another program kept its lock (nothing is changed then).
bool reserveForWriting(TableStore& store, int handle);
// The checkpoint that answers false when another program's reading kept the commit from
// finishing; the changes stay pending, for another try or a rollback.
bool tryCheckpoint(TableStore& store);
// Ends every read transaction (a file with pending changes keeps its transaction), so
// that no lock is held while the program waits for the user. Positions stay.
void releaseReadLocks(TableStore& store);
// Drops every pending change of all open tables (all since the last checkpoint), for a
// change that must reach the files whole or not at all. Positions are undefined after it.
void rollback(TableStore& store);

// For the fuzz harnesses: the database file `file` as `image` (the bytes of such a file)
// held in memory. Later opens of that file use the image, until closeAll; nothing reaches
// a file on the disk.
void openDatabaseImage(TableStore& store, std::string_view file, std::string_view image);

// The code, name and longitude of each place whose latitude F4 lies from `south` to
// `north`, in the "BREITE" order, handed to `each`: a walk through a band of rows that
// reads only these columns (the places nearby). The handle's position stays.
struct PlaceInBand {
  FixedText<6> F1{};
  FixedText<20> F2{};
  int64_t F3 = 0;
};
void forEachPlaceInBand(TableStore& store, int handle, int64_t south, int64_t north,
                        const std::function<void(const PlaceInBand&)>& each);

// For the data tools only (the program never creates tables): creates a new database
// file holding the named tables with their columns and indexes, replacing any old file.
void createDatabase(std::string_view file, std::initializer_list<std::string_view> tables);

}  // namespace vemo
