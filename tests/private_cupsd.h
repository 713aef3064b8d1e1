// A print service of the test's or benchmark's own, as its child process: the
// constructor runs tests/private_cupsd.sh in a new temporary folder and waits until the
// service answers on its socket, which it names in CUPS_SERVER for libcups; the
// destructor ends it and removes the folder.
#pragma once

#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vemo::testing {

class PrivateCupsd {
 public:
  static constexpr std::chrono::seconds kStartLimit{30};
  static constexpr pid_t kNotRunning = 0;

  explicit PrivateCupsd(const std::vector<std::string>& queues) {
    char name[] = "/tmp/vemo_cupsd_XXXXXX";  // short: a socket's path is at most 107 bytes
    if (::mkdtemp(name) == nullptr) {
      error_ = "cannot make a temporary folder";
      return;
    }
    dir_ = name;
    std::vector<std::string> args = {"bash", VEMO_SOURCE_DIR "/tests/private_cupsd.sh", dir_};
    args.insert(args.end(), queues.begin(), queues.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawnp(&pid_, "bash", nullptr, nullptr, argv.data(), environ) != 0) {
      pid_ = kNotRunning;
      error_ = "cannot start bash";
      return;
    }
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (!exists("ready")) {
      if (exists("failed")) {
        error_ = contents("failed");
        return;
      }
      if (std::chrono::steady_clock::now() > until) {
        error_ = "the print service was not ready in time";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (const char* before = ::getenv("CUPS_SERVER")) serverBefore_ = before;
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
    named_ = true;
  }

  ~PrivateCupsd() {
    stop();
    if (named_) {
      if (serverBefore_.empty()) {
        ::unsetenv("CUPS_SERVER");
      } else {
        ::setenv("CUPS_SERVER", serverBefore_.c_str(), 1);
      }
      cupsSetServer(nullptr);
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Empty when the service runs; else why it does not.
  const std::string& error() const { return error_; }
  std::string socket() const { return dir_ + "/cups.sock"; }
  // The file the queue's device writes each job into.
  std::string output(const std::string& queue) const { return dir_ + "/out/" + queue + ".prn"; }

  // Ends the service now.
  void stop() {
    if (pid_ == kNotRunning) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = kNotRunning;
  }

 private:
  bool exists(const char* name) const { return std::filesystem::exists(dir_ + "/" + name); }
  std::string contents(const char* name) const {
    std::ifstream in(dir_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
  std::string error_;
  pid_t pid_ = kNotRunning;
  bool named_ = false;        // CUPS_SERVER names this service
  std::string serverBefore_;  // what it named before
};

}  // namespace vemo::testing
