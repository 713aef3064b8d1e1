// An exclusive lock on a file name shared by programs: flock on a lock file beside it
// ("<name>~vemo.lock"), taken and released by one object. Two programs that change the
// files of one name under it change them one after the other. The lock file exists only
// while a program holds it; its name is none that a user's map file can have, and the
// clean-up of temporaries knows it for none of its own.
#pragma once

#include <string>

namespace vemo {

class NameLock {
 public:
  // Waits until no other program holds the lock of `path`. held() tells whether it was
  // taken: it is not when the lock file cannot be made (a directory without write access,
  // a link planted under its name).
  explicit NameLock(const std::string& path);
  ~NameLock();
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  std::string lockPath_;
  int fd_ = -1;
};

// The lock file of `path`.
std::string nameLockPath(const std::string& path);

}  // namespace vemo
