// Mapping of SQLite failures onto the program's error numbers.
#include "data/errornumbers.h"

#include <sqlite3.h>

namespace vemo {

int sqliteErrorNumber(int resultCode) {
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517 or 0x205, is
  // masked to 5 and handled as SQLITE_BUSY.
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return kErrDatabaseDamaged;
    case SQLITE_FULL:
      return kErrDiskFull;
    case SQLITE_IOERR:
      // Compares the unmasked code, because a memory shortage during I/O shares its primary code
      // with real device failures.
      return resultCode == SQLITE_IOERR_NOMEM ? kErrOutOfMemory : kErrDeviceIo;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kErrPermissionDenied;
    case SQLITE_CANTOPEN:
      return kErrFileNotFound;
    case SQLITE_NOMEM:
      return kErrOutOfMemory;
    case SQLITE_CONSTRAINT:
      return kErrDuplicateKey;
    case SQLITE_NOLFS:
      return kErrFeatureUnavailable;
    default:
      // SQLITE_OK has no case and would end here too, so callers must test for success first.
      return kErrInternal;
  }
}

int sqliteReadErrorNumber(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOMEM:
    case SQLITE_ERROR:
      return kErrDatabaseDamaged;
    case SQLITE_IOERR:
      // Left to the fallback, this code would come back as kErrOutOfMemory.
      return resultCode == SQLITE_IOERR_NOMEM ? kErrDatabaseDamaged : kErrDeviceIo;
    default:
      return sqliteErrorNumber(resultCode);
  }
}

}  // namespace vemo
