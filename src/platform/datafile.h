// Opening a file the program reads as data (a list, a map record or picture, the font,
// the settings): only a regular file is opened. A named pipe or a device could block the
// open for good or never end, so anything else is refused before it is read.
#pragma once

#include <cstdio>
#include <string>

#include "platform/errors.h"

namespace vemo {

// An open descriptor that closes with its owner.
struct DataFileDescriptor {
  int fd = -1;
  DataFileDescriptor() = default;
  explicit DataFileDescriptor(int descriptor) : fd(descriptor) {}
  DataFileDescriptor(const DataFileDescriptor&) = delete;
  DataFileDescriptor& operator=(const DataFileDescriptor&) = delete;
  ~DataFileDescriptor();
  // Hands the descriptor over: the owner no longer closes it.
  int release();
};

// Opens an existing regular file for reading without ever waiting in the open: 0 with the
// descriptor in `file`, or the error number (kErrFileNotFound, kErrPathNotFound,
// kErrBadFileName for a directory, kErrNotRegularFile, ...). `size` receives the file's
// length.
int openDataFile(const std::string& hostPath, DataFileDescriptor& file, long long& size);
// The same as a stream for reading; 0 with `stream` set (the caller closes it), or the
// error number.
int openDataStream(const std::string& hostPath, std::FILE*& stream, long long& size);
int openDataStream(const std::string& hostPath, std::FILE*& stream);

}  // namespace vemo
