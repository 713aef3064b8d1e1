// The DOS file layer on the host file system: name resolution without regard to case,
// the file, drive and directory queries, directory search and opening with error numbers.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/datafile.h"
#include "platform/errors.h"

namespace fs = std::filesystem;

namespace vemo {

namespace {

// Upper case of a code page 437 byte: a-z and the umlauts.
uint8_t foldCase(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
  switch (c) {
    case 0x84:
      return 0x8E;  // ä
    case 0x94:
      return 0x99;  // ö
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    default:
      return c;
  }
}

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldCase(uint8_t(a[i])) != foldCase(uint8_t(b[i]))) return false;
  return true;
}

// A host name (UTF-8) as a DOS name.
std::string dosNameOf(const fs::path& p) {
  return utf8ToCp437(p.filename().string());
}

// Splits off "X:"; returns the drive number (C: when there is none) and the rest.
int splitDrive(std::string_view& name) {
  if (name.size() >= 2 && name[1] == ':') {
    uint8_t letter = foldCase(uint8_t(name[0]));
    name.remove_prefix(2);
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
  }
  return kDriveC;
}

// The existing entry of `dir` whose name equals `component` without regard to case, or
// the component as given.
std::string matchComponent(const fs::path& dir, const std::string& component) {
  if (component == "." || component == "..") return component;
  std::string host = cp437ToUtf8(component);
  std::error_code ec;
  if (fs::exists(dir / host, ec)) return host;
  // Stepped with the error code, so that a directory changing under the walk ends it
  // rather than throwing past the error path.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (sameNoCase(dosNameOf(it->path()), component)) return it->path().filename().string();
  }
  return host;
}

// A pattern part against a name part: "*" any run, "?" one character or none at the end.
// Matched from the ends backwards, one cell per pair of positions, so that a pattern of
// many stars takes name length x pattern length steps, never one per way of placing them.
bool matchPart(std::string_view name, std::string_view pattern) {
  // rest[i]: name[i..] matches pattern[j..] for the pattern position j of the pass.
  std::vector<char> rest(name.size() + 1, 0), next;
  rest[name.size()] = 1;  // the empty pattern matches the empty name only
  for (size_t j = pattern.size(); j-- > 0;) {
    next.swap(rest);  // next: pattern[j + 1..]
    rest.assign(name.size() + 1, 0);
    const char p = pattern[j];
    for (size_t i = name.size() + 1; i-- > 0;) {
      const bool more = i < name.size();
      if (p == '*')
        rest[i] = next[i] || (more && rest[i + 1]);
      else if (p == '?')
        rest[i] = more ? next[i + 1] : next[i];
      else
        rest[i] = more && foldCase(uint8_t(name[i])) == foldCase(uint8_t(p)) && next[i + 1];
    }
  }
  return rest[0] != 0;
}

void splitExtension(std::string_view name, std::string_view& base, std::string_view& ext) {
  size_t dot = name.rfind('.');
  // "." and ".." are names without an extension.
  if (dot == std::string_view::npos || name == "." || name == "..") {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

// DOS names handed out for found entries and their host paths, newest last.
constexpr size_t kRememberedNames = 16;
std::deque<std::pair<std::string, std::string>>& rememberedNames() {
  static std::deque<std::pair<std::string, std::string>> names;
  return names;
}

const char* fopenMode(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      return "rb";
    case OpenMode::Create:
      return "w+b";
    case OpenMode::Append:
      return "ab";
    case OpenMode::Random:
      return "r+b";
  }
  return "rb";
}

}  // namespace

void rememberHostPath(std::string_view dosName, const std::string& hostPath) {
  auto& names = rememberedNames();
  std::erase_if(names, [&](const auto& n) { return n.first == dosName; });
  names.emplace_back(std::string(dosName), hostPath);
  if (names.size() > kRememberedNames) names.pop_front();
}

int resolveName(std::string_view dosName, std::string& hostPath) {
  if (dosName.empty()) return kErrBadFileName;
  for (const auto& [dos, host] : rememberedNames())
    if (dos == dosName) {
      hostPath = host;
      return 0;
    }
  int drive = splitDrive(dosName);
  if (drive != kDriveC) return kErrNoSuchDrive;
  if (dosName.empty()) {  // "C:" alone: the current directory
    hostPath.assign(1, '.');
    return 0;
  }
  fs::path path = dosName[0] == '\\' || dosName[0] == '/' ? fs::path("/") : fs::path();
  size_t start = 0;
  while (start <= dosName.size()) {
    size_t end = dosName.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = dosName.size();
    if (end > start) path /= matchComponent(path, std::string(dosName.substr(start, end - start)));
    start = end + 1;
  }
  hostPath = path.string();
  return hostPath.empty() ? kErrBadFileName : 0;
}

std::string resolvedName(std::string_view dosName) {
  std::string host;
  if (int error = resolveName(dosName, host)) raiseError(error);
  return host;
}

int errorNumberOfErrno(int err, const std::string& hostPath) {
  if (err == ENOENT && !hostPath.empty()) {
    // A missing file in a missing directory is "path not found".
    std::error_code ec;
    fs::path parent = fs::path(hostPath).parent_path();
    return parent.empty() || fs::is_directory(parent, ec) ? kErrFileNotFound : kErrPathNotFound;
  }
  return fileErrorNumber(err);
}

int fileTest(std::string_view dosName) {
  std::string host;
  if (int error = resolveName(dosName, host)) return -error;
  std::error_code ec;
  fs::file_status st = fs::status(host, ec);
  if (ec) {
    int err = ec.value();
    return err == ENOENT || err == ENOTDIR ? kNothingThere : -errorNumberOfErrno(err, host);
  }
  if (fs::is_directory(st)) return kIsDirectory;
  return fs::exists(st) ? kIsFile : kNothingThere;
}

int currentDrive() {
  return kDriveC;
}

int driveError(int drive) {
  return drive == kDriveC ? 0 : kErrNoSuchDrive;
}

std::string currentDirectory(int drive) {
  if (drive != kDriveC) return "";
  // A working directory removed while the program runs has no name: shown as the root.
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) return "";
  std::string dir = utf8ToCp437(current.string());
  std::replace(dir.begin(), dir.end(), '/', '\\');
  return dir;
}

bool matchesDosPattern(std::string_view name, std::string_view pattern) {
  std::string_view nameBase, nameExt, patternBase, patternExt;
  splitExtension(name, nameBase, nameExt);
  size_t dot = pattern.rfind('.');
  patternBase = pattern.substr(0, std::min(dot, pattern.size()));
  patternExt = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  return matchPart(nameBase, patternBase) && matchPart(nameExt, patternExt);
}

void dirSearch(DirSearch& search, std::string_view dosPattern, int attribute) {
  if (search.state == 0) {
    search.found.clear();
    search.next = 0;
    std::string_view rest = dosPattern;
    int drive = splitDrive(rest);
    size_t cut = rest.find_last_of("\\/");
    std::string_view dirPart = cut == std::string_view::npos ? "" : rest.substr(0, cut + 1);
    std::string_view pattern = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
    std::string host = ".";
    if (drive != kDriveC || (!dirPart.empty() && resolveName(dirPart, host) != 0)) {
      search.state = -1;
      return;
    }
    std::error_code ec;
    fs::path dir = fs::absolute(host, ec).lexically_normal();
    search.hostDir = dir.string();
    bool wantDirs = attribute & kAttrDirectory, wantHidden = attribute & kAttrHidden;
    auto consider = [&](const std::string& name, uint8_t attr, std::string hostName) {
      if ((attr & kAttrDirectory) && !wantDirs) return;
      if ((attr & kAttrHidden) && !wantHidden) return;
      if (matchesDosPattern(name, pattern))
        search.found.push_back({attr, name, std::move(hostName)});
    };
    if (dir != dir.root_path()) {  // below the root, DOS lists "." and ".." too
      consider(".", kAttrDirectory, ".");
      consider("..", kAttrDirectory, "..");
    }
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::directory_entry& entry = *it;
      std::error_code entryEc;
      std::string hostName = entry.path().filename().string();
      const bool ascii = std::all_of(hostName.begin(), hostName.end(), [](char c) {
        return c >= 0x20 && static_cast<unsigned char>(c) < 0x80;
      });
      std::string name = ascii ? hostName : utf8ToCp437(hostName);
      bool isDir = entry.is_directory(entryEc);
      if (!isDir && !entry.is_regular_file(entryEc)) continue;
      uint8_t attr = isDir ? kAttrDirectory : kAttrArchive;
      if (!name.empty() && name[0] == '.') attr |= kAttrHidden;
      consider(name, attr, std::move(hostName));
    }
    if (ec) {
      search.state = -1;
      return;
    }
    // "." and ".." first, then by name; the entries are put in order through their
    // indexes, so that a directory of many thousand entries sorts at once.
    std::vector<uint32_t> order(search.found.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto dots = [](const std::string& n) { return n == "." || n == ".."; };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const std::string &na = search.found[a].name, &nb = search.found[b].name;
      const bool da = dots(na), db = dots(nb);
      return da != db ? da : na < nb;
    });
    std::vector<DirEntry> sorted;
    sorted.reserve(order.size());
    for (uint32_t i : order) sorted.push_back(std::move(search.found[i]));
    search.found = std::move(sorted);
  }
  if (search.next >= search.found.size()) {
    search.state = -1;
    return;
  }
  const DirEntry& e = search.found[search.next++];
  search.attribute = e.attribute;
  search.name = e.name;
  search.hostPath = (fs::path(search.hostDir) / e.hostName).string();
  search.state = int(search.next);
}

DosFile::DosFile(DosFile&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), hostPath(std::move(other.hostPath)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (handle) std::fclose(handle);
    handle = std::exchange(other.handle, nullptr);
    hostPath = std::move(other.hostPath);
  }
  return *this;
}

DosFile::~DosFile() {
  if (handle) std::fclose(handle);
}

int tryOpenFile(std::string_view dosName, OpenMode mode, DosFile& file) {
  std::string host;
  if (int error = resolveName(dosName, host)) return error;
  std::error_code ec;
  if (fs::is_directory(host, ec)) return kErrPermissionDenied;
  std::FILE* f = nullptr;
  if (mode == OpenMode::Read) {
    // A file read as data is never a pipe or a device.
    if (int error = openDataStream(host, f)) return error;
  } else {
    f = std::fopen(host.c_str(), fopenMode(mode));
  }
  if (!f && mode == OpenMode::Random && errno == ENOENT) f = std::fopen(host.c_str(), "w+b");
  if (!f) return errorNumberOfErrno(errno, host);
  DosFile opened;
  opened.handle = f;
  opened.hostPath = host;
  file = std::move(opened);
  return 0;
}

DosFile openFile(std::string_view dosName, OpenMode mode) {
  DosFile file;
  if (int error = tryOpenFile(dosName, mode, file)) raiseError(error);
  return file;
}

void closeFile(DosFile& file) {
  if (!file.handle) return;
  int failed = std::fclose(file.handle);
  int err = errno;
  file.handle = nullptr;
  if (failed) raiseError(errorNumberOfErrno(err));
}

size_t readRecord(DosFile& file, int recordNo, int length, uint8_t* out) {
  if (!file.handle) raiseError(kErrBadFileNumber);
  if (recordNo < 1 || length < 1) raiseError(kErrBadCall);
  std::fill(out, out + length, uint8_t(0));
  if (std::fseek(file.handle, long(recordNo - 1) * length, SEEK_SET) != 0)
    raiseError(errorNumberOfErrno(errno));
  size_t got = std::fread(out, 1, size_t(length), file.handle);
  if (std::ferror(file.handle)) raiseError(kErrDeviceIo);
  return got;
}

void writeRecord(DosFile& file, int recordNo, int length, const uint8_t* data) {
  if (!file.handle) raiseError(kErrBadFileNumber);
  if (recordNo < 1 || length < 1) raiseError(kErrBadCall);
  if (std::fseek(file.handle, long(recordNo - 1) * length, SEEK_SET) != 0)
    raiseError(errorNumberOfErrno(errno));
  if (std::fwrite(data, 1, size_t(length), file.handle) != size_t(length) ||
      std::fflush(file.handle) != 0)
    raiseError(errorNumberOfErrno(errno));
}

}  // namespace vemo
