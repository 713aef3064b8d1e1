// A queue of the system's print service (CUPS) as the target of a printer port: one job a
// print, holding one document, so that the bytes reach the printer exactly as they would
// reach a parallel port (a raw queue) or as one page for the queue's driver (a PDF). The
// service is the one libcups finds (the environment's CUPS_SERVER, the client
// configuration, else the local service); libcups is loaded at the first call. Every call
// to the service is bounded in time: a service that does not answer within the time-out
// counts as not running, and the port answers an I/O error instead of waiting.
//
// A job counts as printed only when the service says so: it answered the document as
// taken whole, and the job is completed within the watch. A job the service cancels or
// aborts, or whose document it did not take whole, is withdrawn and not printed. A job
// whose printer cannot be reached (reported offline, or still printing when the watch
// ends), that the service holds or stops, or that still waits for its turn, is left to
// the service with a notice naming the queue.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/printer.h"

namespace vemo {

// The time a call to the print service may take before it counts as not running.
inline constexpr int kQueueTimeoutMs = 10000;
// How long a job handed over is watched for a printer that cannot be reached: a page
// takes a printer a few seconds; the user hears of one that cannot be reached within 15.
inline constexpr int kJobWatchMs = 12000;

// A queue as the service describes it before a job.
struct QueueState {
  // Ready when it exists, is not stopped and accepts jobs; an I/O error otherwise, and
  // when the service cannot be reached or libcups is not installed.
  uint8_t status = kPrinterFailed;
  std::string reason;  // why it is not ready, naming the queue (code page 437)
  PageTarget target;   // a page for a queue with a driver or a driverless one
};
QueueState queryQueue(const std::string& queue, int timeoutMs = kQueueTimeoutMs);

// The service's default destination when it has one that exists; empty otherwise, and
// when the service cannot be reached.
std::string defaultQueue(int timeoutMs = kQueueTimeoutMs);

// One print job on a queue. A job that is neither finished nor cancelled when the object
// ends is cancelled then, so that the service prints nothing of it.
class QueueJob {
 public:
  explicit QueueJob(int timeoutMs = kQueueTimeoutMs, int watchMs = kJobWatchMs);
  ~QueueJob();
  QueueJob(const QueueJob&) = delete;
  QueueJob& operator=(const QueueJob&) = delete;

  // Creates the job titled `title` on `queue` and opens its document of `format`. False
  // when the service cannot be reached or refuses the job (nothing is left on the queue).
  bool begin(const std::string& queue, const std::string& title,
             const std::string& format = kRawDocument);
  // Sends bytes of the document; false when the service stopped taking them (it refused
  // or cancelled the job, or went away), and for every later call.
  bool send(std::span<const uint8_t> bytes);
  // Ends the document and watches the job: true when it printed or is left to the
  // service with a notice; false when it was withdrawn.
  bool finish();
  // Withdraws the job from the queue.
  void cancel();
  // After finish: what the user should know of a job left to the service; empty when
  // it printed.
  const std::string& notice() const { return notice_; }

 private:
  struct Session;  // the connection to the service
  std::unique_ptr<Session> session_;
  int timeoutMs_;
  int watchMs_;
  std::string queue_;
  int jobId_ = 0;    // 0: no job on the queue
  size_t sent_ = 0;  // bytes of the document sent
  bool failed_ = false;
  std::string notice_;
};

}  // namespace vemo
