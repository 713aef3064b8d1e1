// Print jobs on a queue of the system's print service through libcups (see
// printer_queue.h).
#include "platform/printer_queue.h"

#include <cups/cups.h>

#include "platform/printer.h"
#include "platform/signals.h"

namespace vemo {

namespace {

constexpr int kNoJob = 0;  // cupsCreateJob's answer when it failed

// IPP printer states.
constexpr int kPrinterStateStopped = 5;

// The service's answers up to this one are successes.
bool succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Called by libcups when the service has not answered within the time-out: give up.
int giveUp(http_t*, void*) {
  return 0;
}

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A new connection to the service, or null when it cannot be reached in time. Every
// later read and write on it gives up after the same time.
Connection connectToService(int timeoutMs) {
  HeldPipeSignal held;
  Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                               timeoutMs, nullptr));
  if (http) httpSetTimeout(http.get(), timeoutMs / 1000.0, giveUp, nullptr);
  return http;
}

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

// The queue's address for the service, and the resource its requests go to.
std::string queueUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  return uri;
}

// A request on the queue, by the user running the program.
ipp_t* queueRequest(ipp_op_t operation, const std::string& queue) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               queueUri(queue).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// Sends the request on the connection and reads the answer; null when the service did
// not answer or refused. (Only requests on this connection: the convenience calls of
// libcups that look a queue up fall back on a connection of their own without the
// time-out.)
IppMessage ask(http_t* http, ipp_t* request) {
  HeldPipeSignal held;
  IppMessage answer(cupsDoRequest(http, request, "/"));
  if (!succeeded(cupsLastError())) answer.reset();
  return answer;
}

// The queue's state and whether it accepts jobs; null when the service does not know it.
IppMessage queueAttributes(http_t* http, const std::string& queue) {
  ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kWanted);
  return ask(http, request);
}

// A new job titled `title` on the queue: its number, or kNoJob when it was refused.
int createJob(http_t* http, const std::string& queue, const std::string& title) {
  ipp_t* request = queueRequest(IPP_OP_CREATE_JOB, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  IppMessage answer = ask(http, request);
  ipp_attribute_t* id =
      answer ? ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
  return id != nullptr ? ippGetInteger(id, 0) : kNoJob;
}

// Whether the service still means to print the job: false when it cancelled or aborted
// it, or cannot say.
bool jobAlive(http_t* http, const std::string& queue, int jobId) {
  ipp_t* request = queueRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  IppMessage answer = ask(http, request);
  ipp_attribute_t* state =
      answer ? ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM) : nullptr;
  if (state == nullptr) return false;
  const int s = ippGetInteger(state, 0);
  return s != IPP_JSTATE_CANCELED && s != IPP_JSTATE_ABORTED;
}

}  // namespace

uint8_t queueStatus(const std::string& queue, int timeoutMs) {
  Connection http = connectToService(timeoutMs);
  if (!http) return kPrinterFailed;
  IppMessage answer = queueAttributes(http.get(), queue);
  if (!answer) return kPrinterFailed;
  ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting =
      ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (state == nullptr || ippGetInteger(state, 0) == kPrinterStateStopped) return kPrinterFailed;
  if (accepting == nullptr || !ippGetBoolean(accepting, 0)) return kPrinterFailed;
  return kPrinterOk;
}

struct QueueJob::Session {
  Connection http;
  bool documentOpen = false;  // a request is under way on the connection
};

QueueJob::QueueJob(int timeoutMs) : session_(std::make_unique<Session>()), timeoutMs_(timeoutMs) {}

QueueJob::~QueueJob() {
  cancel();
}

bool QueueJob::begin(const std::string& queue, const std::string& title) {
  cancel();
  queue_ = queue;
  failed_ = true;
  session_->http = connectToService(timeoutMs_);
  if (!session_->http) return false;
  http_t* http = session_->http.get();
  HeldPipeSignal held;
  jobId_ = createJob(http, queue, title);
  if (jobId_ == kNoJob) return false;
  if (cupsStartDocument(http, queue.c_str(), jobId_, title.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    cancel();
    return false;
  }
  session_->documentOpen = true;
  failed_ = false;
  return true;
}

bool QueueJob::send(std::span<const uint8_t> bytes) {
  if (failed_ || !session_->documentOpen) return false;
  HeldPipeSignal held;
  if (!bytes.empty() &&
      cupsWriteRequestData(session_->http.get(), reinterpret_cast<const char*>(bytes.data()),
                           bytes.size()) != HTTP_STATUS_CONTINUE)
    failed_ = true;
  return !failed_;
}

bool QueueJob::finish() {
  if (failed_ || !session_->documentOpen) {
    cancel();
    return false;
  }
  HeldPipeSignal held;
  http_t* http = session_->http.get();
  // A job cancelled while its document came in is refused only by its state.
  const bool taken =
      succeeded(cupsFinishDocument(http, queue_.c_str())) && jobAlive(http, queue_, jobId_);
  session_->documentOpen = false;
  if (!taken) {
    cancel();
    return false;
  }
  jobId_ = kNoJob;  // the service's now
  session_->http.reset();
  return true;
}

void QueueJob::cancel() {
  // A connection in the middle of a document cannot carry another request: it is closed
  // (the service drops the unfinished document) and a new one withdraws the job.
  if (session_->documentOpen || !session_->http) {
    session_->http.reset();
    session_->documentOpen = false;
    if (jobId_ != kNoJob) session_->http = connectToService(timeoutMs_);
  }
  if (jobId_ != kNoJob && session_->http) {
    ipp_t* request = queueRequest(IPP_OP_CANCEL_JOB, queue_);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId_);
    ask(session_->http.get(), request);
  }
  jobId_ = kNoJob;
  failed_ = true;
  session_->http.reset();
}

}  // namespace vemo
