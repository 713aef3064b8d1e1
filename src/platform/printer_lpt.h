// The parallel ports on this system. Port n (1-3) is the first of these that exists:
//   1. "LPTn" in the working directory: a file, device, symbolic link or named pipe
//      (a user points LPT1 at a printer device, a spooler's pipe or a file of their
//      choice); a regular file is emptied at the start of each job;
//   2. the printer device <devices>/lp<n-1> or <devices>/usb/lp<n-1> (devices: /dev);
//   3. the file "LPTn.PRN" in the working directory, written under a temporary name of
//      its own and renamed to "LPTn.PRN" when the job went through; a failed job
//      removes its temporary file and leaves an earlier "LPTn.PRN" as it was.
// Status: a port that cannot be opened for writing answers an I/O error; a full disk
// or a device without paper answers "out of paper" (a printer device's own status is
// read where it answers the printer status request); a write that fails stops the job
// at that byte; a printer (device or pipe) that takes nothing for a minute answers a
// time-out and stops the job too. Names are found without regard to letter case, as DOS
// files are.
#pragma once

#include <array>
#include <string>

#include "platform/printer.h"

namespace vemo {

enum class PortTarget {
  None,       // port number outside 1-3
  NamedPort,  // "LPTn" in the working directory
  Device,     // a printer device
  PrnFile,    // "LPTn.PRN" in the working directory
};

struct PortRoute {
  PortTarget target = PortTarget::None;
  std::string path;  // host path
};

// Where port n goes now, by the rule above.
PortRoute routeOfPort(int port, const std::string& deviceDir = "/dev");

class LptPrinterPort : public PrinterPort {
 public:
  // A printer that takes no byte for `stallLimitMs` (60 s) answers with a time-out.
  explicit LptPrinterPort(std::string deviceDir = "/dev", int stallLimitMs = 60000);
  ~LptPrinterPort() override;
  LptPrinterPort(const LptPrinterPort&) = delete;
  LptPrinterPort& operator=(const LptPrinterPort&) = delete;

  uint8_t status(int port) override;
  uint8_t sendByte(int port, uint8_t byte) override;
  uint8_t sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent) override;
  void beginJob(int port) override;
  bool endJob(int port, bool complete) override;

 private:
  struct Job {
    bool open = false;
    int fd = -1;
    uint8_t failed = 0;     // the status that stopped the job; 0 while it goes through
    std::string tempPath;   // PrnFile: the temporary file; empty otherwise
    std::string finalPath;  // PrnFile: the file it becomes
  };
  Job& job(int port);

  std::string deviceDir_;
  int stallLimitMs_;
  std::array<Job, 4> jobs_{};  // [1..3]; [0] for port numbers outside 1-3
};

}  // namespace vemo
