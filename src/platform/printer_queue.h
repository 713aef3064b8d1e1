// A queue of the system's print service (CUPS) as the target of a printer port: one job a
// print, holding one document in the raw format, so that the bytes reach the printer
// exactly as they would reach a parallel port. The service is the one libcups finds (the
// environment's CUPS_SERVER, the client configuration, else the local service). Every
// call to it is bounded in time: a service that does not answer within the time-out
// counts as not running, and the port answers an I/O error instead of waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vemo {

// The time a call to the print service may take before it counts as not running.
inline constexpr int kQueueTimeoutMs = 10000;

// The status of a queue before a job: ready when it exists, is not stopped and accepts
// jobs; an I/O error otherwise, and when the service cannot be reached.
uint8_t queueStatus(const std::string& queue, int timeoutMs = kQueueTimeoutMs);

// One print job on a queue. A job that is neither finished nor cancelled when the object
// ends is cancelled then, so that the service prints nothing of it.
class QueueJob {
 public:
  explicit QueueJob(int timeoutMs = kQueueTimeoutMs);
  ~QueueJob();
  QueueJob(const QueueJob&) = delete;
  QueueJob& operator=(const QueueJob&) = delete;

  // Creates the job titled `title` on `queue` and opens its document. False when the
  // service cannot be reached or refuses the job (nothing is left on the queue then).
  bool begin(const std::string& queue, const std::string& title);
  // Sends bytes of the document; false when the service stopped taking them (it refused
  // or cancelled the job, or went away), and for every later call.
  bool send(std::span<const uint8_t> bytes);
  // Ends the document; true when the service took the whole job.
  bool finish();
  // Withdraws the job from the queue.
  void cancel();

 private:
  struct Session;  // the connection to the service
  std::unique_ptr<Session> session_;
  int timeoutMs_;
  std::string queue_;
  int jobId_ = 0;  // 0: no job on the queue
  bool failed_ = false;
};

}  // namespace vemo
