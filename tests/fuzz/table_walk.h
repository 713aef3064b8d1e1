// Walking the tables of a database file as the program does, for the database harnesses:
// every failure must be a critical error with a number the report knows.
#pragma once

#include <set>
#include <vector>

#include "data/tablestore.h"
#include "fuzz_common.h"
#include "platform/errors.h"

namespace vemo::fuzz {

constexpr size_t kMaxRows = 5000;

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

// Every place table order, the help table by topic and a base-map layer, read through.
inline void readEverything(const std::string& path) {
  TableStore store;
  survives([&] {
    open(store, path, "DORTE", Layout::Place, 1);
    for (const char* index : {"", "PLZ", "ORT", "BREITE"}) {
      survives([&] {
        setIndex(store, 1, index);
        walkPlaces(store, 1, true);
        walkPlaces(store, 1, false);
      });
    }
    survives([&] {
      setIndex(store, 1, "PLZ");
      seekEq(store, 1, "01067 ");
      seekGe(store, 1, "5");
      setIndex(store, 1, "BREITE");
      seekGe(store, 1, int64_t{500000});
    });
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
