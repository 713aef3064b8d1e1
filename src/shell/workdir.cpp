// The directory rule, the shipped data folder and the first start's copy of the place
// table.
#include "shell/workdir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/dataversion.h"
#include "platform/files.h"
#include "shell/datasetup.h"
#include "state/boxes.h"

namespace vemo {

namespace fs = std::filesystem;

namespace {

// Relative on purpose: shippedDataDirFor appends it first to the program's own directory, then to
// that directory's parent.
constexpr const char* kShippedSubdir = "share/vemo";

// The name in `dir` in any letter case, or empty when nothing of that name is there.
std::string entryOf(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // The exact spelling wins over other letter cases. The link itself is examined, not its target,
  // so a dangling link still counts as an entry.
  if (fs::symlink_status(dir / name, ec).type() != fs::file_type::not_found && !ec)
    return (dir / name).string();
  // With an error code passed, a directory that cannot be opened gives an empty range, so the
  // result is empty rather than an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string found = e.path().filename().string();
    if (strcasecmp(found.c_str(), name.c_str()) == 0) return e.path().string();
  }
  return {};
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME comes before the password database. When neither gives a directory the result is empty, and
// workingDirectoryFor then builds the relative path .local/share/vemo.
std::string homeDirectory() {
  std::string home = environmentValue("HOME");
  if (!home.empty()) return home;
  const struct passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string errorText(const std::error_code& ec) {
  return ec.message();
}

// Copies the shipped file under a temporary name first and links it into place only
// when no file of that name has appeared meanwhile, so that a copy is never half
// written and never replaces what is there.
std::string copyOnce(const fs::path& from, const std::string& to) {
  // The temporary lies beside its target because a hard link cannot cross file systems. The
  // process id keeps two programs starting together from writing the same temporary.
  const std::string temporary = to + ".first-start." + std::to_string(::getpid());
  std::error_code ec;
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
  // The copy takes over the source's permissions, and shipped data may be read-only: 0444 becomes
  // 0644 here, so that the user's table can be changed.
  if (!ec)
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ec);
  std::string failed;
  if (ec) {
    // link() refuses an existing target, where rename() would replace it. EEXIST therefore counts
    // as success: the file that appeared meanwhile stays.
    failed = "cannot copy " + from.string() + ": " + errorText(ec);
  } else if (::link(temporary.c_str(), to.c_str()) != 0 && errno != EEXIST) {
    failed = "cannot write " + to + ": " + std::strerror(errno);
  }
  // After a successful link both names share one file, so removing this one leaves the table in
  // place. It also clears up after a failure, whose text is already stored.
  fs::remove(temporary, ec);
  return failed;
}

}  // namespace

std::string workingDirectoryFor(const DirectoryEnvironment& env) {
  if (!env.named.empty()) return env.named;
  // An empty current directory means that it could not be read; the rule then passes on to the
  // data directories.
  if (!env.current.empty() && !entryOf(env.current, kPlaceDatabase).empty()) return env.current;
  const fs::path dataHome = !env.xdgDataHome.empty() && fs::path(env.xdgDataHome).is_absolute()
                                ? fs::path(env.xdgDataHome)
                                : fs::path(env.home) / ".local" / "share";
  return (dataHome / "vemo").string();
}

// Must run before enterWorkingDirectory, which changes the current directory recorded here.
DirectoryEnvironment processEnvironment(const std::string& named) {
  std::error_code ec;
  DirectoryEnvironment env;
  env.current = fs::current_path(ec).string();
  env.named = named;
  env.xdgDataHome = environmentValue("XDG_DATA_HOME");
  env.home = homeDirectory();
  return env;
}

std::string shippedDataDirFor(const std::string& programPath) {
  const fs::path beside = fs::path(programPath).parent_path();
  // For /opt/v/bin/prog this tries /opt/v/bin/share/vemo, then /opt/v/share/vemo. Unlike entryOf,
  // it wants the exact name and a regular file, though links are followed.
  for (const fs::path& dir : {beside / kShippedSubdir, beside.parent_path() / kShippedSubdir}) {
    std::error_code ec;
    if (fs::is_regular_file(dir / kPlaceDatabase, ec)) return dir.lexically_normal().string();
  }
  return {};
}

std::string shippedDataDir() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : shippedDataDirFor(program.string());
}

std::string enterWorkingDirectory(const std::string& dir, const std::string& shipped) {
  std::error_code ec;
  // A directory that already exists is no error here.
  fs::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + errorText(ec);
  if (::chdir(dir.c_str()) != 0) return "cannot enter " + dir + ": " + std::strerror(errno);
  // The check looks at ".", so it has to follow the chdir. Without a shipped folder a missing
  // table is not reported here; the result is still success.
  if (shipped.empty() || !entryOf(".", kPlaceDatabase).empty()) return {};
  return copyOnce(fs::path(shipped) / kPlaceDatabase, kPlaceDatabase);
}

std::string enterProgramDirectory(Platform& platform, const std::string& named) {
  // The link in /proc gives an absolute path, so the stored folder stays valid after the directory
  // change below.
  platform.shippedDataDir = shippedDataDir();
  return enterWorkingDirectory(workingDirectoryFor(processEnvironment(named)),
                               platform.shippedDataDir);
}

std::string readDataFile(const Platform& platform, const std::string& dosName) {
  const std::string local = resolvedName(dosName);
  // A name with a separator or drive colon points to a definite place, so it never falls back to
  // the shipped folder.
  if (platform.shippedDataDir.empty() || dosName.find_first_of("\\/:") != std::string::npos)
    return local;
  std::error_code ec;
  if (fs::symlink_status(local, ec).type() != fs::file_type::not_found) return local;
  const fs::path shipped = fs::path(platform.shippedDataDir) / dosName;
  return fs::is_regular_file(shipped, ec) ? shipped.string() : local;
}

bool shippedDataIsNewer(const Platform& platform) {
  if (platform.shippedDataDir.empty()) return false;
  const int copy = dataVersionOf(resolvedName(kPlaceDatabase));
  if (copy == kNoDataVersion) return false;
  // Equal versions are not newer: shipped 4 against copy 3 gives true, 3 against 3 false.
  return dataVersionOf((fs::path(platform.shippedDataDir) / kPlaceDatabase).string()) > copy;
}

// Call it after enterProgramDirectory, which sets the shipped folder and makes the bare table name
// refer to the working copy.
void tellOfNewerData(ProgramState& st) {
  if (shippedDataIsNewer(st.platform)) showMessage(st, kNewerDataMessage);
}

}  // namespace vemo
