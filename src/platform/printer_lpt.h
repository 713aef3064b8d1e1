// The parallel ports on this system. Port n (1-3) is the first of these that exists:
//   1. "LPTn" in the working directory: a file, device, symbolic link or named pipe
//      (a user points LPT1 at a printer device, a spooler's pipe or a file of their
//      choice); a regular file is emptied at the start of each job;
//   2. the print queue named by the environment variable VEMO_LPTn (VEMO_LPT1=Office),
//      a queue of the system's print service (CUPS): each print is one job, titled with
//      the program and the map window (printer_queue.h); pageTarget tells the print job
//      whether the queue takes the raw stream (a raw queue) or a PDF page (a queue with
//      a driver or a driverless one);
//   3. the printer device <devices>/lp<n-1> or <devices>/usb/lp<n-1> (devices: /dev);
//   4. for LPT 1 only: the print service's default destination, when it has one;
//   5. the file "LPTn.PRN" in the working directory, written under a temporary name of
//      its own and renamed to "LPTn.PRN" when the job went through; a failed job
//      removes its temporary file and leaves an earlier "LPTn.PRN" as it was.
// Status: a port that cannot be opened for writing answers an I/O error; a full disk
// or a device without paper answers "out of paper" (a printer device's own status is
// read where it answers the printer status request); a write that fails stops the job
// at that byte; a printer (device or pipe) that takes nothing for a minute answers a
// time-out and stops the job too. A queue that does not exist, is stopped or does not
// accept jobs answers an I/O error, and so does a print service that is not running or
// does not answer within its time-out (statusReason names the queue and why); a job the
// service refuses or cancels part-way answers an I/O error at the next bytes, which
// stops the job, and jobNotice tells of a job left to the service. Names in the working
// directory are found without regard to letter case, as DOS files are.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/printer.h"
#include "platform/printer_queue.h"

namespace vemo {

enum class PortTarget {
  None,       // port number outside 1-3
  NamedPort,  // "LPTn" in the working directory
  Queue,      // the print queue named by VEMO_LPTn, or the service's default for LPT 1
  Device,     // a printer device
  PrnFile,    // "LPTn.PRN" in the working directory
};

struct PortRoute {
  PortTarget target = PortTarget::None;
  std::string path;  // host path; the queue's name for a queue
};

// Where port n goes now, by the rule above (the default destination asked of the print
// service within `queueTimeoutMs`).
PortRoute routeOfPort(int port, const std::string& deviceDir = "/dev",
                      int queueTimeoutMs = kQueueTimeoutMs);

class LptPrinterPort : public PrinterPort {
 public:
  // A printer that takes no byte for `stallLimitMs` (60 s) answers with a time-out; a
  // print service that does not answer within `queueTimeoutMs` with an I/O error.
  explicit LptPrinterPort(std::string deviceDir = "/dev", int stallLimitMs = 60000,
                          int queueTimeoutMs = kQueueTimeoutMs);
  ~LptPrinterPort() override;
  LptPrinterPort(const LptPrinterPort&) = delete;
  LptPrinterPort& operator=(const LptPrinterPort&) = delete;

  uint8_t status(int port) override;
  uint8_t sendByte(int port, uint8_t byte) override;
  uint8_t sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent) override;
  void beginJob(int port) override;
  bool endJob(int port, bool complete) override;
  void setJobTitle(std::string title) override;
  void setDocumentFormat(std::string format) override;
  PageTarget pageTarget(int port) override;
  std::string statusReason(int port) override;
  std::string jobNotice(int port) override;

 private:
  struct Job {
    bool open = false;
    int fd = -1;
    uint8_t failed = 0;               // the status that stopped the job; 0 while it goes through
    std::string tempPath;             // PrnFile: the temporary file; empty otherwise
    std::string finalPath;            // PrnFile: the file it becomes
    std::unique_ptr<QueueJob> queue;  // Queue: the job on the print queue
  };
  // What is known of a port beyond its status.
  struct PortNotes {
    std::string reason;  // why its last status was not ready
    std::string notice;  // of its last job that went through
  };
  Job& job(int port);
  PortNotes& notes(int port);

  std::string deviceDir_;
  int stallLimitMs_;
  int queueTimeoutMs_;
  std::string jobTitle_ = "Vemo";
  std::string documentFormat_ = kRawDocument;
  std::array<Job, 4> jobs_{};       // [1..3]; [0] for port numbers outside 1-3
  std::array<PortNotes, 4> notes_;  // the same
};

}  // namespace vemo
