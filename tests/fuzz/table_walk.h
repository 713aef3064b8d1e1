// Walking the tables of a database file as the program does, for the database harnesses:
// every failure must be a critical error with a number the report knows.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <vector>

#include "data/tablestore.h"
#include "fuzz_common.h"
#include "platform/errors.h"

namespace vemo::fuzz {

constexpr size_t kMaxRows = 5000;

}  // namespace vemo::fuzz

// The C library's own allocator, which the sanitizers leave alone.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace vemo::fuzz {

// SQLite's memory from free lists of blocks of a few sizes, kept for the next run, and
// the rest straight from the C library, rather than through the sanitizer's allocator:
// SQLite is not the code under test, and its many small allocations (the Debian build
// has no lookaside, so each parse-tree node is one), each recorded and quarantined, took
// most of a run. Each block keeps its size in front of it, 16 bytes to keep the alignment.
constexpr size_t kSqliteBlockHead = 16;
constexpr size_t kSqliteSizeStep = 16;
constexpr size_t kSqliteListedSizes = 320;  // blocks up to 5 KiB: a page and its header
struct SqliteFreeLists {
  void* first[kSqliteListedSizes] = {};
};
VEMO_FUZZ_ORACLE inline SqliteFreeLists& sqliteFreeLists() {
  static SqliteFreeLists lists;
  return lists;
}
VEMO_FUZZ_ORACLE inline size_t sqliteSizeClass(size_t n) {
  return (n + kSqliteSizeStep - 1) / kSqliteSizeStep;
}
VEMO_FUZZ_ORACLE inline size_t sqliteBlockSize(void* p) {
  return *reinterpret_cast<size_t*>(static_cast<char*>(p) - kSqliteBlockHead);
}
VEMO_FUZZ_ORACLE inline void* sqliteMalloc(int bytes) {
  const size_t wanted = static_cast<size_t>(bytes);
  const size_t c = sqliteSizeClass(wanted);
  char* block;
  if (c < kSqliteListedSizes && sqliteFreeLists().first[c]) {
    block = static_cast<char*>(sqliteFreeLists().first[c]);
    sqliteFreeLists().first[c] = *reinterpret_cast<void**>(block + kSqliteBlockHead);
  } else {
    const size_t size = c < kSqliteListedSizes ? c * kSqliteSizeStep : wanted;
    block = static_cast<char*>(__libc_malloc(size + kSqliteBlockHead));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
  }
  return block + kSqliteBlockHead;
}
VEMO_FUZZ_ORACLE inline void sqliteFree(void* p) {
  if (!p) return;
  const size_t size = sqliteBlockSize(p);
  const size_t c = size / kSqliteSizeStep;
  char* block = static_cast<char*>(p) - kSqliteBlockHead;
  if (size % kSqliteSizeStep != 0 || c >= kSqliteListedSizes) return __libc_free(block);
  *reinterpret_cast<void**>(p) = sqliteFreeLists().first[c];
  sqliteFreeLists().first[c] = block;
}
VEMO_FUZZ_ORACLE inline void* sqliteRealloc(void* p, int bytes) {
  if (static_cast<size_t>(bytes) <= sqliteBlockSize(p)) return p;
  void* q = sqliteMalloc(bytes);
  if (!q) return nullptr;
  std::memcpy(q, p, sqliteBlockSize(p));
  sqliteFree(p);
  return q;
}
VEMO_FUZZ_ORACLE inline int sqliteSize(void* p) {
  return static_cast<int>(sqliteBlockSize(p));
}

// Called once, before the first connection; one thread, so no mutexes either.
inline void plainSqliteMemory() {
  static const sqlite3_mem_methods methods = {sqliteMalloc,
                                              sqliteFree,
                                              sqliteRealloc,
                                              sqliteSize,
                                              [](int n) { return (n + 15) & ~15; },
                                              [](void*) { return SQLITE_OK; },
                                              [](void*) {},
                                              nullptr};
  sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
  sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  // No count of the memory in use, which asks each freed block for its size.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

// The rows of a handle in its order, forward from the first or backward from the last.
inline std::vector<int64_t> walkPlaces(TableStore& store, int handle, bool forward) {
  std::vector<int64_t> rows;
  PlaceRecord r;
  forward ? moveFirst(store, handle) : moveLast(store, handle);
  while (!(forward ? eof(store, handle) : bof(store, handle)) && rows.size() < kMaxRows) {
    retrieve(store, handle, r);
    rows.push_back(r.rowId);
    forward ? moveNext(store, handle) : movePrevious(store, handle);
  }
  return rows;
}

// Seeks in an order of the place table, as the place search and the map make them.
inline void seekInPlaces(TableStore& store, int handle, std::string_view index) {
  if (index == "PLZ") {
    seekEq(store, handle, "01067 ");
    seekGe(store, handle, "5");
  } else if (index == "ORT") {
    seekEq(store, handle, "Berlin");
    seekGe(store, handle, "M");
  } else if (index == "BREITE") {
    seekGe(store, handle, int64_t{500000});
  }
}

inline void checkKnownError(const CriticalError& e) {
  check(!errorText(e.code).empty(), "a failure has a number of the report");
}

// Runs `f`, which may end in a critical error of a known number; true when it did not.
template <typename F>
bool survives(F&& f) {
  try {
    f();
    return true;
  } catch (const CriticalError& e) {
    checkKnownError(e);
    return false;
  }
}

// The name under which the harnesses open a database image.
inline constexpr const char* kImageName = "C1.MDB";

// The orders of the place table: stored, then its indexes.
inline constexpr const char* kPlaceOrders[] = {"", "PLZ", "ORT", "BREITE"};

// The place table in each of `orders` (all of them unless told), walked both ways and
// sought in, the help table by topic and a base-map layer, read through, from the
// database file `image` held in memory.
// With `rowIds` (every rowid of the place table in order), each order walked must visit
// every row once, backward as forward.
inline void readEverything(std::string_view image, const std::vector<int64_t>* rowIds = nullptr,
                           std::span<const char* const> orders = kPlaceOrders) {
  TableStore store;
  if (!survives([&] { openDatabaseImage(store, kImageName, image); })) return;
  const std::string path = kImageName;
  survives([&] {
    open(store, path, "DORTE", Layout::Place, 1);
    for (const char* index : orders) {
      survives([&] {
        setIndex(store, 1, index);
        std::vector<int64_t> forward = walkPlaces(store, 1, true);
        std::vector<int64_t> backward = walkPlaces(store, 1, false);
        if (!rowIds || rowIds->size() >= kMaxRows) return;
        std::reverse(backward.begin(), backward.end());
        check(forward == backward, "backward is forward reversed");
        std::sort(forward.begin(), forward.end());
        check(forward == *rowIds, "every row once");
      });
      survives([&] {
        setIndex(store, 1, index);
        seekInPlaces(store, 1, index);
      });
    }
  });
  survives([&] {
    open(store, path, "HelpText", Layout::HelpLine, 3);
    setIndex(store, 3, "MThema");
    seekEq(store, 3, "Ortsuchen");
    HelpLine h;
    for (int i = 0; i < 100 && !eof(store, 3); ++i) {
      retrieve(store, 3, h);
      moveNext(store, 3);
    }
  });
  survives([&] {
    open(store, path, "DLand", Layout::MapPoint, 2);
    MapPoint p;
    moveFirst(store, 2);
    for (size_t i = 0; i < kMaxRows && !eof(store, 2); ++i) {
      retrieve(store, 2, p);
      moveNext(store, 2);
    }
  });
  survives([&] { closeAll(store); });
}

}  // namespace vemo::fuzz
