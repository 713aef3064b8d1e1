// Print jobs on a queue of the system's print service through libcups (see
// printer_queue.h).
//
// A job on the service:
//
//   begin: Create-Job --refused--> nothing on the queue
//        | job number
//        v
//   Send-Document (one document, sent in blocks) --send fails--> withdrawn
//        | answered as taken whole            --no answer, refused--> withdrawn
//        v
//   watched up to watchMs: completed                      -> printed
//                          cancelled, aborted, not whole  -> withdrawn, not printed
//                          held, stopped, offline         -> left to the service, notice
//                          still printing at the end      -> unreachable: left, notice
//                          still pending at the end       -> left to the service, notice
#include "platform/printer_queue.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
#include "platform/cups_library.h"
#include "platform/signals.h"

namespace vemo {

namespace {

constexpr int kNoJob = 0;  // no job on the queue

// IPP printer states.
constexpr int kPrinterStateStopped = 5;

// How often a job handed over is looked at: often in its first second, when most jobs
// are done (a print is not held up much longer than the service takes), then less often.
constexpr std::chrono::milliseconds kFirstWatchStep{5}, kWatchStep{200};
constexpr std::chrono::seconds kFirstWatch{1};

// The service's answers up to this one are successes.
bool succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Called by libcups when the service has not answered within the time-out: give up.
int giveUp(http_t*, void*) {
  return 0;
}

// The queue's name as the program shows it.
std::string shownName(const std::string& queue) {
  return utf8ToCp437(queue);
}

std::string queueReason(const std::string& queue, std::string_view why) {
  return shownName(queue) + ": " + cp(why);
}

// A notice of a job left to the service fits the message box's line of 76 characters.
std::string jobNotice(const std::string& queue, std::string_view what) {
  constexpr size_t kLine = 76;
  std::string text = cp(what);
  std::string name = shownName(queue);
  if (name.size() + 2 + text.size() > kLine)
    name.resize(kLine > text.size() + 2 ? kLine - text.size() - 2 : 0);
  return name + ": " + text;
}

// A connection to the service with everything it needs from libcups.
class Service {
 public:
  Service(const CupsLibrary& cups, int timeoutMs) : cups_(cups) {
    HeldPipeSignal held;
    http_ = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                              cups.cupsEncryption(), 1, timeoutMs, nullptr);
    // Every later read and write on it gives up after the same time.
    if (http_ != nullptr) cups.httpSetTimeout(http_, timeoutMs / 1000.0, giveUp, nullptr);
  }
  ~Service() {
    if (http_ != nullptr) cups_.httpClose(http_);
  }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  bool connected() const { return http_ != nullptr; }
  http_t* http() const { return http_; }
  const CupsLibrary& cups() const { return cups_; }

 private:
  const CupsLibrary& cups_;
  http_t* http_ = nullptr;
};

// An answer of the service, deleted with it.
class Answer {
 public:
  Answer(const CupsLibrary& cups, ipp_t* ipp) : cups_(cups), ipp_(ipp) {}
  ~Answer() {
    if (ipp_ != nullptr) cups_.ippDelete(ipp_);
  }
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;

  explicit operator bool() const { return ipp_ != nullptr; }
  ipp_t* get() const { return ipp_; }
  ipp_attribute_t* find(const char* name, ipp_tag_t tag) const {
    return ipp_ != nullptr ? cups_.ippFindAttribute(ipp_, name, tag) : nullptr;
  }
  // An integer or enum attribute; `absent` when the answer lacks it.
  int integer(const char* name, ipp_tag_t tag, int absent) const {
    ipp_attribute_t* a = find(name, tag);
    return a != nullptr ? cups_.ippGetInteger(a, 0) : absent;
  }
  // Whether one of the keywords of the attribute begins with `prefix`.
  bool hasKeyword(const char* name, std::string_view prefix) const {
    ipp_attribute_t* a = find(name, IPP_TAG_KEYWORD);
    for (int i = 0; a != nullptr && i < cups_.ippGetCount(a); ++i) {
      const char* k = cups_.ippGetString(a, i, nullptr);
      if (k != nullptr && std::string_view(k).starts_with(prefix)) return true;
    }
    return false;
  }

 private:
  const CupsLibrary& cups_;
  ipp_t* ipp_;
};

// The queue's address for the service.
std::string queueUri(const CupsLibrary& cups, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  const std::string resource = "/printers/" + queue;
  cups.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                       cups.ippPort(), resource.c_str());
  return uri;
}

// A request on the queue, by the user running the program.
ipp_t* queueRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& queue) {
  ipp_t* request = cups.ippNewRequest(operation);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                    queueUri(cups, queue).c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups.cupsUser());
  return request;
}

void askFor(const CupsLibrary& cups, ipp_t* request, std::initializer_list<const char*> names) {
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     static_cast<int>(names.size()), nullptr, names.begin());
}

// Sends the request on the connection and reads the answer; empty when the service did
// not answer or refused, with its status in `status`. (Only requests on this
// connection: the convenience calls of libcups that look a queue up fall back on a
// connection of their own without the time-out.)
Answer ask(const Service& service, ipp_t* request, ipp_status_t& status) {
  const CupsLibrary& cups = service.cups();
  HeldPipeSignal held;
  ipp_t* answer = cups.cupsDoRequest(service.http(), request, "/");
  status = cups.cupsLastError();
  if (answer != nullptr && !succeeded(status)) {
    cups.ippDelete(answer);
    answer = nullptr;
  }
  return Answer(cups, answer);
}

Answer ask(const Service& service, ipp_t* request) {
  ipp_status_t ignored = IPP_STATUS_OK;
  return ask(service, request, ignored);
}

// Hundredths of a millimetre in points.
double points(int hundredthsMm) {
  return hundredthsMm * 72.0 / 2540.0;
}

// The paper of the queue's default media; A4 without margins when it names none.
void readPaper(const Answer& answer, const CupsLibrary& cups, PageTarget& target) {
  ipp_attribute_t* media = answer.find("media-col-default", IPP_TAG_BEGIN_COLLECTION);
  ipp_t* col = media != nullptr ? cups.ippGetCollection(media, 0) : nullptr;
  if (col == nullptr) return;
  auto integer = [&](ipp_t* in, const char* name) {
    ipp_attribute_t* a = cups.ippFindAttribute(in, name, IPP_TAG_INTEGER);
    return a != nullptr ? cups.ippGetInteger(a, 0) : 0;
  };
  ipp_attribute_t* size = cups.ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
  ipp_t* dims = size != nullptr ? cups.ippGetCollection(size, 0) : nullptr;
  const int x = dims != nullptr ? integer(dims, "x-dimension") : 0;
  const int y = dims != nullptr ? integer(dims, "y-dimension") : 0;
  if (x <= 0 || y <= 0) return;
  const PageTarget paper{true,
                         target.colour,
                         points(x),
                         points(y),
                         points(integer(col, "media-left-margin")),
                         points(integer(col, "media-right-margin")),
                         points(integer(col, "media-top-margin")),
                         points(integer(col, "media-bottom-margin"))};
  // Margins that leave no printable area are taken as none.
  if (paper.left + paper.right >= paper.width / 2 || paper.top + paper.bottom >= paper.height / 2)
    return;
  target = paper;
}

}  // namespace

QueueState queryQueue(const std::string& queue, int timeoutMs) {
  QueueState state;
  const CupsLibrary* cups = cupsLibrary();
  if (cups == nullptr) {
    state.reason = queueReason(queue, std::string(kCupsLibraryName) + " fehlt");
    return state;
  }
  Service service(*cups, timeoutMs);
  if (!service.connected()) {
    state.reason = queueReason(queue, "Druckdienst läuft nicht");
    return state;
  }
  ipp_t* request = queueRequest(*cups, IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  askFor(*cups, request,
         {"printer-state", "printer-is-accepting-jobs", "color-supported", "media-col-default"});
  ipp_status_t status = IPP_STATUS_OK;
  Answer answer = ask(service, request, status);
  if (!answer) {
    state.reason =
        queueReason(queue, status == IPP_STATUS_ERROR_NOT_FOUND ? "Warteschlange unbekannt"
                                                                : "Druckdienst antwortet nicht");
    return state;
  }
  if (answer.integer("printer-state", IPP_TAG_ENUM, kPrinterStateStopped) == kPrinterStateStopped) {
    state.reason = queueReason(queue, "Warteschlange angehalten");
    return state;
  }
  ipp_attribute_t* accepting = answer.find("printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting == nullptr || !cups->ippGetBoolean(accepting, 0)) {
    state.reason = queueReason(queue, "nimmt keine Aufträge an");
    return state;
  }
  state.status = kPrinterOk;
  // A raw queue has no driver, so the service names neither colours nor paper for it;
  // a queue with a driver and a driverless one name both.
  ipp_attribute_t* colour = answer.find("color-supported", IPP_TAG_BOOLEAN);
  state.target.page =
      colour != nullptr || answer.find("media-col-default", IPP_TAG_BEGIN_COLLECTION) != nullptr;
  state.target.colour = colour != nullptr && cups->ippGetBoolean(colour, 0);
  readPaper(answer, *cups, state.target);
  return state;
}

std::string defaultQueue(int timeoutMs) {
  const CupsLibrary* cups = cupsLibrary();
  if (cups == nullptr) return {};
  Service service(*cups, timeoutMs);
  if (!service.connected()) return {};
  const char* name = nullptr;
  {
    HeldPipeSignal held;
    name = cups->cupsGetDefault2(service.http());
  }
  if (name == nullptr || *name == '\0') return {};
  // A default the user's settings name but the service does not know is none.
  std::string queue = name;
  ipp_t* request = queueRequest(*cups, IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  askFor(*cups, request, {"printer-state"});
  return ask(service, request) ? queue : std::string();
}

struct QueueJob::Session {
  const CupsLibrary* cups = nullptr;
  std::unique_ptr<Service> service;
  bool documentOpen = false;  // a request is under way on the connection

  bool connect(int timeoutMs) {
    service.reset();
    if (cups == nullptr) return false;
    service = std::make_unique<Service>(*cups, timeoutMs);
    if (!service->connected()) service.reset();
    return service != nullptr;
  }
};

namespace {

// What the service says of a job and of its printer.
struct JobView {
  int state = 0;  // 0: the service did not say
  int kOctets = -1;
  bool printerUnreachable = false;
};

JobView lookAtJob(const Service& service, const std::string& queue, int jobId) {
  const CupsLibrary& cups = service.cups();
  JobView view;
  ipp_t* request = queueRequest(cups, IPP_OP_GET_JOB_ATTRIBUTES, queue);
  cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  askFor(cups, request, {"job-state", "job-k-octets"});
  {
    Answer job = ask(service, request);
    view.state = job.integer("job-state", IPP_TAG_ENUM, 0);
    view.kOctets = job.integer("job-k-octets", IPP_TAG_INTEGER, -1);
  }
  request = queueRequest(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  askFor(cups, request, {"printer-state-reasons"});
  Answer printer = ask(service, request);
  // The service's backends report a device they cannot reach so.
  view.printerUnreachable = printer.hasKeyword("printer-state-reasons", "offline") ||
                            printer.hasKeyword("printer-state-reasons", "connecting-to-device");
  return view;
}

}  // namespace

QueueJob::QueueJob(int timeoutMs, int watchMs)
    : session_(std::make_unique<Session>()), timeoutMs_(timeoutMs), watchMs_(watchMs) {}

QueueJob::~QueueJob() {
  cancel();
}

bool QueueJob::begin(const std::string& queue, const std::string& title,
                     const std::string& format) {
  cancel();
  queue_ = queue;
  failed_ = true;
  sent_ = 0;
  notice_.clear();
  session_->cups = cupsLibrary();
  if (!session_->connect(timeoutMs_)) return false;
  const CupsLibrary& cups = *session_->cups;
  const Service& service = *session_->service;
  ipp_t* request = queueRequest(cups, IPP_OP_CREATE_JOB, queue);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  {
    Answer answer = ask(service, request);
    jobId_ = answer.integer("job-id", IPP_TAG_INTEGER, kNoJob);
  }
  if (jobId_ == kNoJob) return false;
  HeldPipeSignal held;
  if (cups.cupsStartDocument(service.http(), queue.c_str(), jobId_, title.c_str(), format.c_str(),
                             1) != HTTP_STATUS_CONTINUE) {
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
  if (!bytes.empty() && session_->cups->cupsWriteRequestData(
                            session_->service->http(), reinterpret_cast<const char*>(bytes.data()),
                            bytes.size()) != HTTP_STATUS_CONTINUE)
    failed_ = true;
  if (!failed_) sent_ += bytes.size();
  return !failed_;
}

bool QueueJob::finish() {
  if (failed_ || !session_->documentOpen) {
    cancel();
    return false;
  }
  const CupsLibrary& cups = *session_->cups;
  bool taken = false;
  {
    // The document counts as taken only by the service's own answer to it: a connection
    // that broke or stalled has none.
    HeldPipeSignal held;
    const std::string resource = "/printers/" + queue_;
    Answer answer(cups, cups.cupsGetResponse(session_->service->http(), resource.c_str()));
    taken = answer && succeeded(cups.ippGetStatusCode(answer.get()));
  }
  session_->documentOpen = false;
  if (!taken || !session_->connect(timeoutMs_)) {
    cancel();
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::milliseconds(watchMs_);
  for (;;) {
    const auto step =
        std::chrono::steady_clock::now() - start < kFirstWatch ? kFirstWatchStep : kWatchStep;
    const JobView job = lookAtJob(*session_->service, queue_, jobId_);
    // The service must hold the whole document (it counts in kilobytes, rounded up).
    const bool whole = job.kOctets < 0 || static_cast<size_t>(job.kOctets) * 1024 >= sent_;
    if (job.state == 0 || job.state == IPP_JSTATE_CANCELED || job.state == IPP_JSTATE_ABORTED ||
        !whole) {
      cancel();
      return false;
    }
    if (job.state == IPP_JSTATE_COMPLETED) break;
    if (job.state == IPP_JSTATE_HELD) {
      notice_ = jobNotice(queue_, "Auftrag zurückgehalten, er bleibt in der Warteschlange");
      break;
    }
    if (job.state == IPP_JSTATE_STOPPED) {
      notice_ = jobNotice(queue_, "Auftrag angehalten, er bleibt in der Warteschlange");
      break;
    }
    // A printer takes a page within the watch: a job still printing at its end (the
    // backend trying to reach the device; it reports that as a message only) or one
    // the service reports offline has a printer that cannot be reached.
    const bool watchEnds = std::chrono::steady_clock::now() + step > until;
    if (job.printerUnreachable || (watchEnds && job.state == IPP_JSTATE_PROCESSING)) {
      notice_ =
          jobNotice(queue_, "Drucker nicht erreichbar, der Auftrag bleibt in der Warteschlange");
      break;
    }
    if (watchEnds) {
      notice_ = jobNotice(queue_, "Auftrag wartet in der Warteschlange");
      break;
    }
    std::this_thread::sleep_for(step);
  }
  jobId_ = kNoJob;  // the service's now
  session_->service.reset();
  return true;
}

void QueueJob::cancel() {
  // A connection in the middle of a document cannot carry another request: it is closed
  // (the service drops the unfinished document) and a new one withdraws the job.
  if (session_->documentOpen || !session_->service) {
    session_->service.reset();
    session_->documentOpen = false;
    if (jobId_ != kNoJob) session_->connect(timeoutMs_);
  }
  if (jobId_ != kNoJob && session_->service) {
    const CupsLibrary& cups = *session_->cups;
    ipp_t* request = queueRequest(cups, IPP_OP_CANCEL_JOB, queue_);
    cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId_);
    ask(*session_->service, request);
  }
  jobId_ = kNoJob;
  failed_ = true;
  session_->service.reset();
}

}  // namespace vemo
