// The name lock: flock on a lock file that its holder removes before it lets go. A
// program that waited for the lock may then hold a file that is no longer under the
// name, while a third one creates a new file there: so a lock counts only when the name
// still leads to the file locked, and is taken anew otherwise.
#include "platform/namelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vemo {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string nameLockPath(const std::string& path) {
  return path + "~vemo.lock";
}

NameLock::NameLock(const std::string& path) : lockPath_(nameLockPath(path)) {
  for (;;) {
    const int fd =
        ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat locked {
    }, named{};
    if (rc == 0 && ::fstat(fd, &locked) == 0 && ::lstat(lockPath_.c_str(), &named) == 0 &&
        S_ISREG(locked.st_mode) && sameFile(locked, named)) {
      fd_ = fd;
      return;
    }
    ::close(fd);
    if (rc != 0) return;
  }
}

NameLock::~NameLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that nobody locks it who has not opened it yet.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
}

}  // namespace vemo
