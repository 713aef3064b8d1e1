// The printer channel to the parallel ports LPT 1 to LPT 3: bytes in order, each
// answered by the printer's status byte in the PC printer-service form. A print job is
// bracketed by beginJob and endJob so that a backend writing into a file can put the
// finished file in place only when the whole job went through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace vemo {

// Status bits: 0x80 not busy, 0x40 acknowledge, 0x20 out of paper, 0x10 selected,
// 0x08 I/O error, 0x01 time-out.
inline constexpr uint8_t kPrinterNotBusy = 0x80, kPrinterAcknowledge = 0x40,
                         kPrinterOutOfPaper = 0x20, kPrinterSelected = 0x10, kPrinterIoError = 0x08,
                         kPrinterTimeOut = 0x01;

// The answers of a working printer and of the two failures a port reports.
inline constexpr uint8_t kPrinterOk = kPrinterNotBusy | kPrinterSelected;
inline constexpr uint8_t kPrinterNoPaper = kPrinterNotBusy | kPrinterSelected | kPrinterOutOfPaper;
inline constexpr uint8_t kPrinterFailed = kPrinterNotBusy | kPrinterIoError;

// Ready means selected with no error, no time-out and paper present (busy and
// acknowledge do not count).
inline bool printerReady(uint8_t status) {
  return ((status | kPrinterNotBusy) & ~kPrinterAcknowledge) ==
         (kPrinterNotBusy | kPrinterSelected);
}

// Ready before a job: neither an I/O error nor "out of paper" (the check of the print
// command, which looks at nothing else).
inline bool printerAvailable(uint8_t status) {
  return (status & (kPrinterIoError | kPrinterOutOfPaper)) == 0;
}

// A destination that prints pages rather than a printer's own byte stream (a queue of
// the print service with a driver, or a driverless one): it is sent one page as a PDF.
// Sizes in points (1/72 inch), the paper upright.
struct PageTarget {
  bool page = false;    // false: the destination takes the raster output's byte stream
  bool colour = false;  // it prints colour
  double width = kA4Width, height = kA4Height;
  double left = 0, right = 0, top = 0, bottom = 0;  // the margins outside the printable area

  static constexpr double kA4Width = 595.28, kA4Height = 841.89;
};

// The document formats of a job.
inline constexpr const char* kRawDocument = "application/vnd.cups-raw";
inline constexpr const char* kPdfDocument = "application/pdf";

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The status of port 1-3 without sending anything.
  virtual uint8_t status(int port) = 0;
  // Sends one byte to port 1-3 and returns the status after it.
  virtual uint8_t sendByte(int port, uint8_t byte) = 0;
  // Sends the bytes in order and stops after the first one whose status is not ready.
  // `sent` is the number of bytes the printer took (the failing one included where the
  // printer took it); returns the status of the last byte (ready for an empty block).
  virtual uint8_t sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent);
  // A print job on the port begins; every byte until endJob belongs to it.
  virtual void beginJob(int) {}
  // The job ends, `complete` when every byte went through. False when the job's output
  // could not be finished (a file that cannot be put in place).
  virtual bool endJob(int, bool) { return true; }
  // The title of the next jobs, for a backend whose jobs carry one (a print queue).
  virtual void setJobTitle(std::string) {}
  // The format of the next jobs' document (kRawDocument unless a page is sent).
  virtual void setDocumentFormat(std::string) {}
  // Whether port 1-3 takes a page instead of the byte stream, and its paper.
  virtual PageTarget pageTarget(int) { return {}; }
  // Why the last status of the port was not ready, in the program's words (code page
  // 437); empty when there is nothing to add to the status.
  virtual std::string statusReason(int) { return {}; }
  // What the user should know of the port's last job that went through (a printer that
  // cannot be reached, a job held by the service); empty when it printed.
  virtual std::string jobNotice(int) { return {}; }
};

// No printer attached: every port answers with a time-out.
class NullPrinterPort : public PrinterPort {
 public:
  uint8_t status(int) override { return kPrinterTimeOut | kPrinterIoError; }
  uint8_t sendByte(int, uint8_t) override { return kPrinterTimeOut | kPrinterIoError; }
};

// The printer ports of the platform, or a NullPrinterPort when none are attached.
PrinterPort& attachedPrinter(PrinterPort* printer);

// A printer in memory, for tests and benchmarks: it keeps what it is sent and answers
// with the status it is given. `statusAnswers` are the answers of the next status
// queries, one each, before `statusNow` answers again; `failAfter` makes the byte with
// that number (counted from 1 over the whole life of the port) answer `failStatus`.
class MemoryPrinterPort : public PrinterPort {
 public:
  uint8_t status(int port) override;
  uint8_t sendByte(int port, uint8_t byte) override;
  uint8_t sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent) override;
  void beginJob(int port) override;
  bool endJob(int port, bool complete) override;
  void setJobTitle(std::string title) override { jobTitle = std::move(title); }
  void setDocumentFormat(std::string format) override { documentFormat = std::move(format); }
  PageTarget pageTarget(int) override { return target; }
  std::string jobNotice(int) override { return notice; }

  std::vector<uint8_t> bytes;
  uint8_t statusNow = kPrinterOk;
  std::deque<uint8_t> statusAnswers;
  size_t failAfter = 0;  // 0: never
  uint8_t failStatus = kPrinterNoPaper;
  int statusQueries = 0;
  int lastPort = 0;
  int jobsBegun = 0, jobsEnded = 0;
  bool lastJobComplete = false;
  std::string jobTitle;
  std::string documentFormat = kRawDocument;
  PageTarget target;   // what pageTarget answers
  std::string notice;  // what jobNotice answers
};

}  // namespace vemo
