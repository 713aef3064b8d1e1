// The error numbers that file and database failures raise: operating-system errors and
// SQLite result codes mapped onto the numbers of the critical-error report.
#pragma once

#include <string_view>

namespace vemo {

// An errno value as a file error: 53 not found, 76 path not found, 70 access denied,
// 61 disk full, 57 device I/O error, 67 too many files, 64 bad file name, 55 in use,
// 58 already exists, 68 device not available.
int fileErrorNumber(int errnoValue);
// Why a file cannot be opened before touching it: 0 when it exists and may be read and
// written, else 53, 76 (its directory is missing), 70 or 64 (it is a directory).
int fileAccessErrorNumber(std::string_view path);
// An SQLite result code (primary or extended) as a table-store error: 88 not a database
// or damaged, 61 disk full, 57 I/O error, 70 read-only or locked, 53 cannot open,
// 7 out of memory, 86 refused duplicate key, 51 anything else.
int sqliteErrorNumber(int resultCode);

}  // namespace vemo
