// The parallel ports LPT 1-3 as files, devices and pipes of this system, by the rule in
// printer_lpt.h.
#include "platform/printer_lpt.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/signals.h"

namespace vemo {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kNoPort = kPrinterTimeOut | kPrinterIoError;

std::string portName(int port) {
  return "LPT" + std::to_string(port);
}

// The print queue the environment names for the port; empty for none.
std::string queueOfPort(int port) {
  const char* name = std::getenv(("VEMO_" + portName(port)).c_str());
  return name != nullptr ? name : "";
}

bool existsAsPort(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISLNK(st.st_mode) ||
         S_ISFIFO(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

uint8_t statusOfErrno(int err) {
  if (err == ETIMEDOUT) return kPrinterNotBusy | kPrinterTimeOut;
  return err == ENOSPC ? kPrinterNoPaper : kPrinterFailed;
}

// Opens for writing without waiting (a pipe without a reader fails at once instead of
// blocking). The descriptor stays non-blocking: writes wait for the printer in poll,
// which can give up.
int openForWriting(const std::string& path, int extraFlags) {
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags, 0666);
}

// A printer device's own status in the printer-service form, or ready for anything that
// does not answer the request. The device reports the port's status lines: error and
// acknowledge are active low there.
uint8_t deviceStatus(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return kPrinterOk;
  int raw = 0;
  if (::ioctl(fd, LPGETSTATUS, &raw) != 0) return kPrinterOk;
  return static_cast<uint8_t>((raw & 0xF8) ^ (kPrinterAcknowledge | kPrinterIoError));
}

// A new file beside `finalPath` under a name nobody else uses (it is created exclusively,
// so no file is ever replaced by it); its name begins with "." so that directory
// listings of the program leave it out.
int createTemporary(const std::string& finalPath, std::string& tempPath) {
  static unsigned counter = 0;
  fs::path final(finalPath);
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate =
        final.parent_path() / ("." + final.filename().string() + "." + std::to_string(::getpid()) +
                               "." + std::to_string(++counter));
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tempPath = candidate.string();
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Writes everything or stops at the first failing write; a pipe whose reader went away
// answers EPIPE instead of ending the program with SIGPIPE. A printer that takes nothing
// for `stallLimitMs` answers ETIMEDOUT.
bool writeAll(int fd, const uint8_t* data, size_t length, int stallLimitMs, size_t& written,
              int& err) {
  HeldPipeSignal held;
  written = 0;
  err = 0;
  while (written < length) {
    ssize_t n = ::write(fd, data + written, length - written);
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      int ready = ::poll(&p, 1, stallLimitMs);
      if (ready < 0 && errno != EINTR) {
        err = errno;
        break;
      }
      if (ready == 0) {
        err = ETIMEDOUT;
        break;
      }
      continue;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) {
      err = EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  return err == 0;
}

}  // namespace

PortRoute routeOfPort(int port, const std::string& deviceDir, int queueTimeoutMs) {
  if (port < 1 || port > 3) return {};
  std::string named;
  if (resolveName(portName(port), named) == 0 && existsAsPort(named))
    return {PortTarget::NamedPort, named};
  if (std::string queue = queueOfPort(port); !queue.empty()) return {PortTarget::Queue, queue};
  std::string number = std::to_string(port - 1);
  for (const std::string& device : {deviceDir + "/lp" + number, deviceDir + "/usb/lp" + number}) {
    if (exists(device)) return {PortTarget::Device, device};
  }
  if (port == 1) {
    if (std::string queue = defaultQueue(queueTimeoutMs); !queue.empty())
      return {PortTarget::Queue, queue};
  }
  std::string file;
  if (resolveName(portName(port) + ".PRN", file) != 0) file = portName(port) + ".PRN";
  return {PortTarget::PrnFile, file};
}

LptPrinterPort::LptPrinterPort(std::string deviceDir, int stallLimitMs, int queueTimeoutMs)
    : deviceDir_(std::move(deviceDir)),
      stallLimitMs_(stallLimitMs),
      queueTimeoutMs_(queueTimeoutMs) {}

void LptPrinterPort::setJobTitle(std::string title) {
  jobTitle_ = std::move(title);
}

void LptPrinterPort::setDocumentFormat(std::string format) {
  documentFormat_ = std::move(format);
}

LptPrinterPort::PortNotes& LptPrinterPort::notes(int port) {
  return notes_[port >= 1 && port <= 3 ? static_cast<size_t>(port) : 0];
}

PageTarget LptPrinterPort::pageTarget(int port) {
  PortRoute route = routeOfPort(port, deviceDir_, queueTimeoutMs_);
  if (route.target != PortTarget::Queue) return {};
  return queryQueue(route.path, queueTimeoutMs_).target;
}

std::string LptPrinterPort::statusReason(int port) {
  return notes(port).reason;
}

std::string LptPrinterPort::jobNotice(int port) {
  return notes(port).notice;
}

LptPrinterPort::~LptPrinterPort() {
  // A job still open when the program ends did not go through.
  for (int port = 0; port <= 3; ++port) {
    if (jobs_[static_cast<size_t>(port)].open) endJob(port, false);
  }
}

LptPrinterPort::Job& LptPrinterPort::job(int port) {
  return jobs_[port >= 1 && port <= 3 ? static_cast<size_t>(port) : 0];
}

uint8_t LptPrinterPort::status(int port) {
  Job& j = job(port);
  if (j.open) return j.failed ? j.failed : kPrinterOk;
  PortRoute route = routeOfPort(port, deviceDir_, queueTimeoutMs_);
  notes(port).reason.clear();
  switch (route.target) {
    case PortTarget::None:
      return kNoPort;
    case PortTarget::Queue: {
      QueueState state = queryQueue(route.path, queueTimeoutMs_);
      notes(port).reason = std::move(state.reason);
      return state.status;
    }
    case PortTarget::NamedPort:
    case PortTarget::Device: {
      int fd = openForWriting(route.path, 0);
      if (fd < 0) return statusOfErrno(errno);
      uint8_t answer = deviceStatus(fd);
      ::close(fd);
      return answer;
    }
    case PortTarget::PrnFile: {
      // Ready when a job's temporary file can be made beside it and put in its place.
      struct stat st {};
      if (::stat(route.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kPrinterFailed;
      std::string temp;
      int fd = createTemporary(route.path, temp);
      if (fd < 0) return statusOfErrno(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return kPrinterOk;
    }
  }
  return kNoPort;
}

void LptPrinterPort::beginJob(int port) {
  Job& j = job(port);
  if (j.open) endJob(port, false);
  j = Job{};
  j.open = true;
  notes(port).notice.clear();
  PortRoute route = routeOfPort(port, deviceDir_, queueTimeoutMs_);
  switch (route.target) {
    case PortTarget::None:
      j.failed = kNoPort;
      return;
    case PortTarget::Queue:
      j.queue = std::make_unique<QueueJob>(queueTimeoutMs_);
      if (!j.queue->begin(route.path, jobTitle_, documentFormat_)) j.failed = kPrinterFailed;
      return;
    case PortTarget::NamedPort:
      // A file the user named LPTn holds one print: it is emptied first.
      j.fd = openForWriting(route.path, isRegularFile(route.path) ? O_TRUNC : 0);
      break;
    case PortTarget::Device:
      j.fd = openForWriting(route.path, 0);
      break;
    case PortTarget::PrnFile:
      j.finalPath = route.path;
      j.fd = createTemporary(route.path, j.tempPath);
      break;
  }
  if (j.fd < 0) j.failed = statusOfErrno(errno);
}

uint8_t LptPrinterPort::sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent) {
  Job& j = job(port);
  if (!j.open) beginJob(port);
  sent = 0;
  if (j.failed) return j.failed;
  if (j.queue) {
    if (!j.queue->send(bytes)) j.failed = kPrinterFailed;
    sent = j.failed ? 0 : bytes.size();
    return j.failed ? j.failed : kPrinterOk;
  }
  int err = 0;
  if (!writeAll(j.fd, bytes.data(), bytes.size(), stallLimitMs_, sent, err))
    j.failed = statusOfErrno(err);
  return j.failed ? j.failed : kPrinterOk;
}

uint8_t LptPrinterPort::sendByte(int port, uint8_t byte) {
  size_t sent = 0;
  return sendBlock(port, std::span<const uint8_t>(&byte, 1), sent);
}

bool LptPrinterPort::endJob(int port, bool complete) {
  Job& j = job(port);
  if (!j.open) return true;
  bool ok = complete && j.failed == 0;
  if (j.queue) {
    // The job goes to the printer only when the service took all of it.
    if (ok) {
      ok = j.queue->finish();
      notes(port).notice = j.queue->notice();
    } else {
      j.queue->cancel();
    }
  }
  // A print file reaches the disk before it replaces the earlier one.
  if (ok && !j.tempPath.empty() && ::fsync(j.fd) != 0) ok = false;
  if (j.fd >= 0 && ::close(j.fd) != 0) ok = false;
  j.fd = -1;
  if (!j.tempPath.empty()) {
    if (ok && ::rename(j.tempPath.c_str(), j.finalPath.c_str()) != 0) ok = false;
    if (!ok) ::unlink(j.tempPath.c_str());
  }
  j = Job{};
  return ok;
}

}  // namespace vemo
