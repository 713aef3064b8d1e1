// Print queues as printer ports: VEMO_LPTn and the default printer in the port rule; a
// print service that is not running or does not answer gives an I/O error, in bounded
// time; against a print service of the test's own, a whole job arrives as it was sent, a
// stopped, closed or missing queue is not ready, and a job the service loses or cancels
// part-way, or whose connection breaks or stalls, stops the transfer and is withdrawn.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "fixtures.h"
#include "platform/printer_lpt.h"
#include "private_cupsd.h"
#include "socket_proxy.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::PrivateCupsd;

// Sets an environment variable for the scope (unset for null), and lets libcups read
// CUPS_SERVER again.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    set(value);
  }
  ~ScopedEnv() { set(hadOld_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const char* value) {
    if (value != nullptr) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
    cupsSetServer(nullptr);
  }
  std::string name_, old_;
  bool hadOld_ = false;
};

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Sends `data` as one job on port 1; true when the port took all of it and finished it.
bool printJob(LptPrinterPort& lpt, const std::string& data) {
  lpt.beginJob(1);
  size_t sent = 0;
  const bool taken = printerReady(lpt.sendBlock(1, bytesOf(data), sent)) && sent == data.size();
  return lpt.endJob(1, taken) && taken;
}

// Whether the file holds `data` within 30 s (the service prints in its own time).
bool arrives(const std::string& path, const std::string& data) {
  for (int wait = 0; wait < 1500; ++wait) {
    std::error_code e;
    if (fs::file_size(path, e) == data.size() && testing::readFile(path) == data) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The jobs the service still has to print on the queue.
int activeJobs(const char* queue) {
  cups_job_t* jobs = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(n, jobs);
  return n;
}

// Whether the queue has no job left to print within 30 s: a job that is withdrawn while
// the service prints it ends once its backend has stopped.
bool jobsEnd(const char* queue) {
  for (int wait = 0; wait < 1500; ++wait) {
    if (activeJobs(queue) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A page with every byte value, the control codes of the printer languages among them.
std::string everyByte(size_t times) {
  std::string page;
  for (size_t i = 0; i < 256 * times; ++i) page += static_cast<char>(i % 256);
  return page;
}

class QueueRoute : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(devices_); }
  testing::TempDir dir_{testing::WorkingDir::Enter};
  std::string devices_ = (dir_ / "dev").string();
};

TEST_F(QueueRoute, TheQueueComesAfterTheNamedPortAndBeforeTheDevice) {
  ScopedEnv one("VEMO_LPT1", "Office"), two("VEMO_LPT2", ""), three("VEMO_LPT3", "Keller");
  testing::writeFile(devices_ + "/lp0", "");
  PortRoute r = routeOfPort(1, devices_);
  EXPECT_EQ(r.target, PortTarget::Queue);
  EXPECT_EQ(r.path, "Office");
  EXPECT_EQ(routeOfPort(2, devices_).target, PortTarget::PrnFile);  // an empty name is none
  testing::writeFile("lpt3", "");
  EXPECT_EQ(routeOfPort(3, devices_).target, PortTarget::NamedPort);
}

TEST_F(QueueRoute, AServiceThatIsNotRunningIsAnIoError) {
  ScopedEnv queue("VEMO_LPT1", "Office");
  ScopedEnv server("CUPS_SERVER", (dir_ / "nobody.sock").c_str());
  LptPrinterPort lpt(devices_);
  EXPECT_EQ(lpt.status(1), kPrinterFailed);
  EXPECT_FALSE(printJob(lpt, "page"));
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

TEST_F(QueueRoute, AServiceThatDoesNotAnswerIsAnIoErrorAfterTheTimeOut) {
  // A socket that takes connections into its backlog and never answers.
  const std::string path = (dir_ / "mute.sock").string();
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  ScopedEnv queue("VEMO_LPT1", "Office");
  ScopedEnv server("CUPS_SERVER", path.c_str());
  LptPrinterPort lpt(devices_, 60000, 300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(lpt.status(1), kPrinterFailed);
  EXPECT_FALSE(printJob(lpt, "page"));
  // Bounded by the time-outs, not by the service: far below a hang.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  ::close(fd);
}

class QueueService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cupsd_.error(), "");
    fs::create_directories(devices_);
  }
  testing::TempDir dir_{testing::WorkingDir::Enter};
  std::string devices_ = (dir_ / "dev").string();
  PrivateCupsd cupsd_{{"Office", "Paused", "Closed"}};
  ScopedEnv queue_{"VEMO_LPT1", "Office"};
};

TEST_F(QueueService, AJobArrivesAsItWasSent) {
  LptPrinterPort lpt(devices_);
  EXPECT_EQ(lpt.status(1), kPrinterOk);
  lpt.setJobTitle("Vemo Karte");
  const std::string page = everyByte(400);
  ASSERT_TRUE(printJob(lpt, page));
  EXPECT_TRUE(arrives(cupsd_.output("Office"), page));
  EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

TEST_F(QueueService, QueuesThatAreNotReady) {
  ASSERT_EQ(std::system("PATH=$PATH:/usr/sbin; cupsdisable Paused && cupsreject Closed"), 0);
  LptPrinterPort lpt(devices_);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"Paused", "Paused: Warteschlange angehalten"},
               {"Closed", "Closed: nimmt keine Auftr\x84ge an"},  // code page 437
               {"Nirgendwo", "Nirgendwo: Warteschlange unbekannt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv queue("VEMO_LPT1", c.name);
    EXPECT_EQ(lpt.status(1), kPrinterFailed);
    EXPECT_EQ(lpt.statusReason(1), c.reason);
  }
  ScopedEnv queue("VEMO_LPT1", "Office");
  EXPECT_EQ(lpt.status(1), kPrinterOk);
  EXPECT_EQ(lpt.statusReason(1), "");
}

TEST_F(QueueService, AJobCancelledPartWayStopsTheTransfer) {
  LptPrinterPort lpt(devices_);
  lpt.beginJob(1);
  size_t sent = 0;
  EXPECT_EQ(lpt.sendBlock(1, bytesOf("first bytes"), sent), kPrinterOk);
  ASSERT_EQ(std::system("PATH=$PATH:/usr/sbin; cancel -a Office"), 0);
  const std::string rest = everyByte(1000);
  uint8_t answer = kPrinterOk;
  for (int block = 0; block < 20 && printerReady(answer); ++block)
    answer = lpt.sendBlock(1, bytesOf(rest), sent);
  EXPECT_FALSE(lpt.endJob(1, printerReady(answer)));
  EXPECT_TRUE(jobsEnd("Office"));
  EXPECT_FALSE(fs::exists(cupsd_.output("Office")));
}

TEST_F(QueueService, AServiceThatGoesAwayPartWayStopsTheTransfer) {
  LptPrinterPort lpt(devices_, 60000, 2000);
  lpt.beginJob(1);
  size_t sent = 0;
  EXPECT_EQ(lpt.sendBlock(1, bytesOf("first bytes"), sent), kPrinterOk);
  cupsd_.stop();
  const std::string rest = everyByte(1000);
  uint8_t answer = kPrinterOk;
  for (int block = 0; block < 20 && printerReady(answer); ++block)
    answer = lpt.sendBlock(1, bytesOf(rest), sent);
  EXPECT_EQ(answer, kPrinterFailed);
  EXPECT_FALSE(lpt.endJob(1, false));
  EXPECT_EQ(lpt.status(1), kPrinterFailed);
}

TEST_F(QueueService, AJobThatDidNotGoThroughIsWithdrawn) {
  {
    LptPrinterPort lpt(devices_);
    lpt.beginJob(1);
    lpt.sendByte(1, 'x');
    EXPECT_FALSE(lpt.endJob(1, false));
    lpt.beginJob(1);
    lpt.sendByte(1, 'y');
  }  // still open when the port goes away
  EXPECT_TRUE(jobsEnd("Office"));
  LptPrinterPort lpt(devices_);
  ASSERT_TRUE(printJob(lpt, "next"));
  EXPECT_TRUE(arrives(cupsd_.output("Office"), "next"));
}

// A job the service holds went through but is not printed: the port says so, naming
// the queue, and leaves the job to the service; a job that prints has no notice.
TEST_F(QueueService, AHeldJobIsLeftToTheServiceWithANotice) {
  LptPrinterPort lpt(devices_);
  ASSERT_TRUE(printJob(lpt, "printed"));
  EXPECT_EQ(lpt.jobNotice(1), "");
  ASSERT_EQ(
      std::system("PATH=$PATH:/usr/sbin; lpadmin -p Office -o job-hold-until-default=indefinite"),
      0);
  ASSERT_TRUE(printJob(lpt, "held"));
  EXPECT_EQ(lpt.jobNotice(1),
            "Office: Auftrag zur\x81"
            "ckgehalten, er bleibt in der Warteschlange");
  EXPECT_EQ(activeJobs("Office"), 1);
}

// LPT 1 without a file, variable or device goes to the service's default printer when it
// has one that exists, before LPT1.PRN; the other ports do not.
TEST_F(QueueService, TheDefaultPrinterTakesLpt1BeforeThePrnFile) {
  ScopedEnv none("VEMO_LPT1", nullptr), two("VEMO_LPT2", nullptr);
  EXPECT_EQ(routeOfPort(1, devices_).target, PortTarget::PrnFile);
  {
    ScopedEnv named("LPDEST", "Nirgendwo");  // a default the service does not know
    EXPECT_EQ(routeOfPort(1, devices_).target, PortTarget::PrnFile);
  }
  ASSERT_EQ(std::system("PATH=$PATH:/usr/sbin; lpadmin -d Office"), 0);
  const PortRoute route = routeOfPort(1, devices_);
  EXPECT_EQ(route.target, PortTarget::Queue);
  EXPECT_EQ(route.path, "Office");
  EXPECT_EQ(routeOfPort(2, devices_).target, PortTarget::PrnFile);
}

// A job whose own connection breaks or stalls near the end of its document did not go
// through: the port says so and the service neither prints it nor keeps it. The proxy
// between the port and the service lets the first `limit` bytes of each connection pass
// (the job's requests before the document are far smaller).
TEST_F(QueueService, AJobWhoseConnectionBreaksOrStallsIsWithdrawn) {
  using Fault = testing::SocketProxy::Fault;
  const std::string page = everyByte(250);  // 64,000 bytes
  const struct {
    size_t limit;
    Fault fault;
  } cases[] = {{60000, Fault::Cut}, {20000, Fault::Stall}, {2000, Fault::Cut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + (c.fault == Fault::Cut ? " cut" : " stalled"));
    const std::string proxyPath = (dir_ / "proxy.sock").string();
    bool printed = true;
    {
      testing::SocketProxy proxy(proxyPath, cupsd_.socket(), c.limit, c.fault);
      ASSERT_TRUE(proxy.listening());
      ScopedEnv server("CUPS_SERVER", proxyPath.c_str());
      LptPrinterPort lpt(devices_, 60000, 2000);
      printed = printJob(lpt, page);
      EXPECT_TRUE(proxy.faulted());
    }
    EXPECT_FALSE(printed);
    EXPECT_TRUE(jobsEnd("Office"));
    EXPECT_FALSE(fs::exists(cupsd_.output("Office")));
  }
}

}  // namespace
}  // namespace vemo
