// The texts of the error numbers and the mapping of operating-system failures onto them.
#include "platform/errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vemo {

// The list expands to one case per number, so a number entered twice fails to compile. The views
// point at string literals and stay valid.
std::string_view errorText(int code) {
  switch (code) {
#define VEMO_ERROR_CASE(name, number, text) \
  case number:                              \
    return text;
    VEMO_ERROR_NUMBERS(VEMO_ERROR_CASE)
#undef VEMO_ERROR_CASE
    default:
      return {};
  }
}

// ENOENT alone cannot tell a missing file from a missing directory; fileAccessErrorNumber looks at
// the directory to separate them.
int fileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kErrBadFileName;
    case EBUSY:
      return kErrFileAlreadyOpen;
    case EEXIST:
      return kErrFileExists;
    case ENXIO:
    case ENODEV:
      return kErrDeviceUnavailable;
    default:
      return kErrDeviceIo;
  }
}

int fileAccessErrorNumber(std::string_view path, bool writing) {
  // stat and access need a terminated string, which a view does not guarantee.
  std::string p(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    if (errno != ENOENT) return fileErrorNumber(errno);
    size_t slash = p.find_last_of('/');
    // "a.dat" gives ".", "/a.dat" gives "/" and "lists/a.dat" gives "lists"; without the root case
    // the name would be empty and stat would fail.
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    struct stat dst {};
    if (::stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return kErrPathNotFound;
    return kErrFileNotFound;
  }
  if (S_ISDIR(st.st_mode)) return kErrBadFileName;
  if (!S_ISREG(st.st_mode)) return kErrNotRegularFile;
  // Asked last, since directories and devices can pass this test too; EACCES and EROFS both become
  // kErrPermissionDenied.
  if (::access(p.c_str(), writing ? R_OK | W_OK : R_OK) != 0) return fileErrorNumber(errno);
  return 0;
}

}  // namespace vemo
