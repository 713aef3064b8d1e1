// SQLite result codes mapped onto the error numbers of the critical-error report.
#pragma once

#include "platform/errors.h"

namespace vemo {

// An SQLite result code (primary or extended) as a table-store error: damaged or not a
// database, disk full, I/O error, read-only or locked, cannot open, out of memory,
// refused duplicate key, anything else internal.
int sqliteErrorNumber(int resultCode);
// The same for a failure while opening or reading a database: a malformed file also
// gives SQLite's out-of-memory (a length field beyond reason) and its generic error (an
// unsupported file format, a schema it cannot parse), so those mean a damaged database.
int sqliteReadErrorNumber(int resultCode);

}  // namespace vemo
