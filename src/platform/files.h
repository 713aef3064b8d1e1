// DOS files on this file system: drive C: is the root, the DOS current directory is the
// process's working directory, "\" separates components, and a name finds an existing
// file without regard to letter case (KARTE.KTE opens karte.kte). New files are created
// with the name as given. DOS names are code page 437; host names are UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace vemo {

inline constexpr int kDriveC = 3;                              // drive numbers count from 1 = A
inline constexpr int kErrNoSuchDrive = kErrDeviceUnavailable;  // a drive other than C:

// The host path of a DOS name, matching existing components without regard to case.
// Returns 0, or an error number (kErrNoSuchDrive for a drive other than C:,
// kErrBadFileName for an empty name).
int resolveName(std::string_view dosName, std::string& hostPath);
// The same for a file the program opens by a fixed name ("C1.MDB"): the host path, or
// the error number raised. Every such open goes through it, so that "c1.mdb" serves.
std::string resolvedName(std::string_view dosName);
// The error number of a failed host file operation (errno), as the error report knows
// them: kErrFileNotFound, kErrPathNotFound, kErrPermissionDenied, kErrDiskFull, ...
// `hostPath` tells a missing file from a missing directory.
int errorNumberOfErrno(int err, const std::string& hostPath = "");

// What fileTest finds.
inline constexpr int kNothingThere = 0, kIsFile = 1, kIsDirectory = 2;
// kIsFile, kIsDirectory, kNothingThere for nothing of that name, or negative: minus the
// error number.
int fileTest(std::string_view dosName);
int currentDrive();         // always C: (3)
int driveError(int drive);  // 0 when the drive exists, else kErrNoSuchDrive
// "\" + the current directory of the drive with backslashes ("\" for the root);
// "" for a drive that does not exist.
std::string currentDirectory(int drive);

// DOS-style wildcard match of one name (8.3 parts: "*" any run, "?" one character or
// none at the end of a part), without regard to case. A pattern without "." matches only
// names without an extension.
bool matchesDosPattern(std::string_view name, std::string_view pattern);

// Attribute bits of directory entries.
inline constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrDirectory = 0x10,
                         kAttrArchive = 0x20;

struct DirEntry {
  uint8_t attribute = 0;
  std::string name;      // code page 437, for the screen and for matching
  std::string hostName;  // the exact bytes of the entry's name on the host
};

// A directory search: call dirSearch with state 0 for the first entry and again for
// each next one. After a call, state > 0 with `attribute` and `name` of an entry, or
// state < 0 when there is no more (or the directory cannot be read).
// Normal files are always found; directories with kAttrDirectory in the attribute,
// hidden entries (host names beginning with ".") with kAttrHidden.
struct DirSearch {
  int state = 0;
  uint8_t attribute = 0;
  std::string name;
  std::string hostPath;  // the host path of the current entry
  std::string hostDir;   // the host directory searched
  std::vector<DirEntry> found;
  size_t next = 0;
};
void dirSearch(DirSearch& search, std::string_view dosPattern, int attribute);

// A name handed out for an entry a directory search found: later resolutions of exactly
// this DOS name give that entry's host path, whatever bytes its host name holds (names
// the code page cannot show, or two names alike but for letter case). The last few
// names are kept.
void rememberHostPath(std::string_view dosName, const std::string& hostPath);

enum class OpenMode {
  Read,    // existing file, reading
  Create,  // new or truncated file, reading and writing
  Append,  // writing at the end, created when missing
  Random,  // records read and written, created when missing
};

// An open file. It owns its handle and closes it when it goes away, so that a raised error
// leaves no file open; closeFile closes it earlier and reports a failed close (the end of a
// written file), which the destructor cannot.
struct DosFile {
  std::FILE* handle = nullptr;
  std::string hostPath;

  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();
};

// Opens without raising: 0, or the error number. A file open in `file` before is closed
// on success.
int tryOpenFile(std::string_view dosName, OpenMode mode, DosFile& file);
// Opens or raises the error number.
DosFile openFile(std::string_view dosName, OpenMode mode);
// Closes the file now; a failed close raises its error number.
void closeFile(DosFile& file);

// Records of `length` bytes numbered from 1. Reading past the end gives zero bytes for
// what is missing and returns how many bytes were there. Failures raise.
size_t readRecord(DosFile& file, int recordNo, int length, uint8_t* out);
void writeRecord(DosFile& file, int recordNo, int length, const uint8_t* data);

}  // namespace vemo
