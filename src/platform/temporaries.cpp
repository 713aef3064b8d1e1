// Temporary files: their names, their exclusive creation and those left by ended runs.
#include "platform/temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace vemo {

namespace {

constexpr const char* kMark = "~vemo.";
constexpr size_t kTokenLength = 12;
constexpr int kCreateAttempts = 100;
constexpr const char kTokenLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A short or failed getrandom refills the whole array from random_device. The modulus is 36, as
// sizeof also counts the closing zero: byte 255 gives 255 % 36 = 3, the letter "d".
std::string randomLetters() {
  unsigned char bytes[kTokenLength];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string letters;
  for (unsigned char b : bytes) letters += kTokenLetters[b % (sizeof kTokenLetters - 1)];
  return letters;
}

// Signal 0 delivers nothing and just asks whether the process exists; EPERM means it does but
// belongs to another user. This process counts as not running, so leftTemporaries lists its files
// too.
bool processRunning(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Splits "<final>~vemo.<pid>.<letters>"; false for any other name.
bool splitName(const std::string& name, std::string& finalName, long& pid, std::string& token) {
  // The last mark counts, so a final name may contain the mark itself:
  // "a~vemo.b~vemo.12.<letters>" gives "a~vemo.b". A mark at 0 would leave no final name.
  const size_t mark = name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return false;
  const std::string rest = name.substr(mark + std::string(kMark).size());
  const size_t dot = rest.find('.');
  if (dot == std::string::npos) return false;
  const std::string digits = rest.substr(0, dot), letters = rest.substr(dot + 1);
  // Nine digits at most fit even a 32-bit long, so stol below cannot throw.
  if (!allDigits(digits) || digits.size() > 9 || letters.size() != kTokenLength ||
      letters.find_first_not_of(kTokenLetters) != std::string::npos)
    return false;
  finalName = name.substr(0, mark);
  pid = std::stol(digits);
  // Process id and letters together, the form newTemporaryToken returns, so temporaryPath can
  // rebuild the name from it.
  token = rest;
  return true;
}

}  // namespace

std::string newTemporaryToken() {
  return std::to_string(::getpid()) + "." + randomLetters();
}

std::string temporaryPath(const std::string& finalPath, const std::string& token) {
  return finalPath + kMark + token;
}

int createTemporary(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                0644);
}

int createTemporaryBeside(const std::string& finalPath, std::string& tempPath) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string candidate = temporaryPath(finalPath, newTemporaryToken());
    const int fd = createTemporary(candidate);
    if (fd >= 0) {
      tempPath = candidate;
      return fd;
    }
    // Only a name already taken is worth another token; any other error goes to the caller with
    // the errno open left.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::vector<LeftTemporary> leftTemporaries(const std::string& dir) {
  std::vector<LeftTemporary> left;
  std::error_code ec;
  // With the error_code forms nothing is thrown here: a directory that cannot be opened gives an
  // empty list, and a failing step ends the walk with what was found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string finalName, token;
    long pid = 0;
    if (!splitName(name, finalName, pid, token) || processRunning(pid)) continue;
    std::error_code typeEc;
    // is_regular_file follows links, so a link to a regular file is turned away by the second
    // test.
    if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
    const fs::path base = dir == "." ? fs::path() : fs::path(dir);
    left.push_back({(base / name).string(), (base / finalName).string(), token});
  }
  return left;
}

}  // namespace vemo
