// Opening data files: the name is looked at first (a pipe or device is never opened),
// then opened without blocking and looked at again through the descriptor, so that a
// file swapped for a pipe in between is refused as well; only then does the descriptor
// block again for ordinary reads.
#include "platform/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace vemo {

namespace {

int refusalOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? errorNumberOfErrno(EISDIR) : kErrNotRegularFile;
}

}  // namespace

DataFileDescriptor::~DataFileDescriptor() {
  if (fd >= 0) ::close(fd);
}

int DataFileDescriptor::release() {
  const int handed = fd;
  fd = -1;
  return handed;
}

int openDataFile(const std::string& hostPath, DataFileDescriptor& file, long long& size) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return errorNumberOfErrno(errno, hostPath);
  if (int refused = refusalOf(st)) return refused;
  DataFileDescriptor opened(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (opened.fd < 0) return errorNumberOfErrno(errno, hostPath);
  if (::fstat(opened.fd, &st) != 0) return errorNumberOfErrno(errno, hostPath);
  if (int refused = refusalOf(st)) return refused;
  const int flags = ::fcntl(opened.fd, F_GETFL);
  if (flags < 0 || ::fcntl(opened.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return errorNumberOfErrno(errno, hostPath);
  size = static_cast<long long>(st.st_size);
  if (file.fd >= 0) ::close(file.fd);
  file.fd = opened.release();
  return 0;
}

int openDataStream(const std::string& hostPath, std::FILE*& stream, long long& size) {
  DataFileDescriptor file;
  if (int error = openDataFile(hostPath, file, size)) return error;
  std::FILE* f = ::fdopen(file.fd, "rb");
  if (!f) return errorNumberOfErrno(errno, hostPath);
  file.release();
  stream = f;
  return 0;
}

int openDataStream(const std::string& hostPath, std::FILE*& stream) {
  long long size = 0;
  return openDataStream(hostPath, stream, size);
}

}  // namespace vemo
