// Mapping of operating-system and SQLite failures onto the program's error numbers.
#include "data/errornumbers.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vemo {

int fileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return 53;
    case ENOTDIR:
      return 76;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 61;
    case EMFILE:
    case ENFILE:
      return 67;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return 64;
    case EBUSY:
      return 55;
    case EEXIST:
      return 58;
    case ENXIO:
    case ENODEV:
      return 68;
    default:
      return 57;
  }
}

int fileAccessErrorNumber(std::string_view path) {
  std::string p(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    if (errno != ENOENT) return fileErrorNumber(errno);
    size_t slash = p.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    struct stat dst {};
    if (::stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return 76;
    return 53;
  }
  if (S_ISDIR(st.st_mode)) return 64;
  if (::access(p.c_str(), R_OK | W_OK) != 0) return fileErrorNumber(errno);
  return 0;
}

int sqliteErrorNumber(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return 88;
    case SQLITE_FULL:
      return 61;
    case SQLITE_IOERR:
      return resultCode == SQLITE_IOERR_NOMEM ? 7 : 57;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return 70;
    case SQLITE_CANTOPEN:
      return 53;
    case SQLITE_NOMEM:
      return 7;
    case SQLITE_CONSTRAINT:
      return 86;
    case SQLITE_NOLFS:
      return 73;
    default:
      return 51;
  }
}

}  // namespace vemo
