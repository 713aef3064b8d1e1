// The settings record's byte layout, its defaults and the settings file.
#include "state/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/datafile.h"
#include "platform/errors.h"
#include "platform/temporaries.h"

namespace vemo {

namespace {

// Visits every field with its offset, in record order; one list serves both directions.
template <typename S, typename F>
void forEachField(S& s, F&& f) {
  f(0, s.homeWest);
  f(4, s.homeNorth);
  f(8, s.homeEast);
  f(12, s.homeSouth);
  f(16, s.colourBorders);
  f(18, s.colourSea);
  f(20, s.colourRivers);
  f(22, s.colourLand);
  f(24, s.colourPlaces);
  f(26, s.colourRoads);
  f(28, s.colourText);
  f(30, s.colourPlacesHighlighted);
  f(32, s.reserved32);
  f(34, s.reserved34);
  f(36, s.colourFilePlaces);
  f(38, s.colourFilePlacesHighlighted);
  f(40, s.lastMapFile);
  f(70, s.reserved70);
  f(72, s.roundPlz);
  f(74, s.showNeighbours);
  f(78, s.reserved78);
  f(80, s.printResolution);
  f(83, s.printerPort);
  f(85, s.countHits);
  f(87, s.reserved87);
  f(89, s.markerScale);
  f(91, s.delimiterText);
  f(121, s.reserved121);
  f(123, s.reserved123);
  f(125, s.reserved125);
}

void putLittleEndian(SettingsBytes& b, int at, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) b[size_t(at + i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}
uint32_t getLittleEndian(const SettingsBytes& b, int at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint32_t{static_cast<uint8_t>(b[size_t(at + i)])} << (8 * i);
  return v;
}

struct Encoder {
  SettingsBytes& b;
  void operator()(int at, float v) { putLittleEndian(b, at, std::bit_cast<uint32_t>(v), 4); }
  void operator()(int at, int16_t v) { putLittleEndian(b, at, static_cast<uint16_t>(v), 2); }
  void operator()(int at, int32_t v) { putLittleEndian(b, at, static_cast<uint32_t>(v), 4); }
  template <size_t N>
  void operator()(int at, const FixedText<N>& t) {
    std::memcpy(b.data() + at, t.data(), N);
  }
};

struct Decoder {
  const SettingsBytes& b;
  void operator()(int at, float& v) { v = std::bit_cast<float>(getLittleEndian(b, at, 4)); }
  void operator()(int at, int16_t& v) { v = static_cast<int16_t>(getLittleEndian(b, at, 2)); }
  void operator()(int at, int32_t& v) { v = static_cast<int32_t>(getLittleEndian(b, at, 4)); }
  template <size_t N>
  void operator()(int at, FixedText<N>& t) {
    std::memcpy(t.data(), b.data() + at, N);
  }
};

[[noreturn]] void raiseFileError() {
  raiseError(fileErrorNumber(errno));
}

// The descriptor closes when the file operation ends, also on the error path.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `n` bytes from offset 0; returns how many there were.
size_t readFully(int fd, char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      raiseFileError();
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

}  // namespace

ProgramSettings defaultSettings() {
  ProgramSettings s;
  s.homeWest = 5.7f;
  s.homeNorth = 55.3f;
  s.homeEast = 15.5f;
  s.homeSouth = 47.0f;
  s.colourBorders = 8;                 // dark grey coasts and borders
  s.colourSea = 9;                     // light blue sea
  s.colourRivers = 1;                  // blue rivers
  s.colourLand = 7;                    // light grey land
  s.colourPlaces = 6;                  // brown place markers, apart from the black names
  s.colourRoads = 12;                  // light red motorways
  s.colourText = 0;                    // black labels
  s.colourPlacesHighlighted = 4;       // red highlighted places
  s.colourFilePlaces = 5;              // magenta places from a list file
  s.colourFilePlacesHighlighted = 14;  // yellow highlighted list places
  s.reserved32.fill(0);
  s.reserved34.fill(0);
  setText(s.lastMapFile, "STANDARD.KTE");  // the standard map the build ships
  setText(s.reserved70, "");
  s.roundPlz = 0;
  s.showNeighbours = 1;
  s.reserved78.fill(0);
  setText(s.printResolution, "");  // the dot-matrix printer
  s.printerPort = 1;
  s.countHits = 0;
  s.reserved87.fill(0);
  s.markerScale = 108;
  setText(s.delimiterText, ";");
  s.reserved121.fill(0);
  s.reserved123.fill(0);
  s.reserved125.fill(0);
  return s;
}

SettingsBytes encodeSettings(const ProgramSettings& s) {
  SettingsBytes b{};
  forEachField(s, Encoder{b});
  return b;
}

ProgramSettings decodeSettings(std::string_view bytes) {
  SettingsBytes b = encodeSettings(defaultSettings());
  std::memcpy(b.data(), bytes.data(), std::min(bytes.size(), b.size()));
  ProgramSettings s;
  forEachField(s, Decoder{b});
  return s;
}

ProgramSettings readSettingsFile(const std::string& path) {
  DataFileDescriptor file;
  long long size = 0;
  const int error = openDataFile(path, file, size);
  // A pipe or a device is not read (it could wait for good): the defaults serve.
  if (error == kErrNotRegularFile) return defaultSettings();
  if (error == kErrFileNotFound || error == kErrPathNotFound) {
    FileDescriptor created{::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)};
    if (created.fd < 0) raiseError(errno == ENOENT ? kErrPathNotFound : fileErrorNumber(errno));
    return defaultSettings();
  }
  if (error) raiseError(error);
  char buffer[kSettingsLength];
  size_t n = readFully(file.fd, buffer, sizeof buffer);
  return decodeSettings(std::string_view(buffer, n));
}

namespace {

// Writes all of `record` from offset 0; returns 0 or the errno of the failure.
int writeFully(int fd, const char* record, size_t n) {
  size_t put = 0;
  while (put < n) {
    ssize_t w = ::pwrite(fd, record + put, n - put, static_cast<off_t>(put));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    put += static_cast<size_t>(w);
  }
  return 0;
}

// A settings "file" that is a device or a pipe is written in place.
void writeInPlace(const std::string& path, const char* record, size_t n) {
  // Opened without waiting: a named pipe that nobody reads takes nothing, as a device
  // such as /dev/null takes everything.
  FileDescriptor file{::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0 && errno == ENXIO) return;
  if (file.fd < 0) raiseFileError();
  if (int err = writeFully(file.fd, record, n)) raiseError(fileErrorNumber(err));
}

// A regular file is replaced: the record goes under a temporary name in the same directory
// and is renamed into place, so that a kill or a full disk during the write leaves the old
// 128 bytes or the new ones, never a short file.
void replaceFile(const std::string& path, const char* record, size_t n) {
  std::string temp;
  FileDescriptor file{createTemporaryBeside(path, temp)};
  if (file.fd < 0) raiseError(errno == ENOENT ? kErrPathNotFound : fileErrorNumber(errno));
  int err = writeFully(file.fd, record, n);
  if (err == 0 && (::fchmod(file.fd, 0644) != 0 || ::fsync(file.fd) != 0)) err = errno;
  int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    raiseError(fileErrorNumber(err));
  }
}

}  // namespace

// Byte 127 of an existing file is kept.
void writeSettingsFile(const std::string& path, const ProgramSettings& s) {
  char record[kSettingsRecordLength];
  record[kSettingsLength] = 0;
  struct stat info {};
  bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists) {
    FileDescriptor old{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (old.fd >= 0 && S_ISREG(info.st_mode) &&
        ::pread(old.fd, record + kSettingsLength, 1, kSettingsLength) < 0) {
      raiseFileError();
    }
  }
  SettingsBytes b = encodeSettings(s);
  std::memcpy(record, b.data(), b.size());
  if (exists && !S_ISREG(info.st_mode)) {
    writeInPlace(path, record, sizeof record);
  } else {
    replaceFile(path, record, sizeof record);
  }
}

}  // namespace vemo
