// The parallel ports as files, devices and pipes: which target a port takes, LPTn.PRN
// put in place only after a whole job, a user's LPTn file, pipe or link, and the two
// failures a port reports (I/O error, out of paper).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "fixtures.h"
#include "platform/printer_lpt.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

// A scratch working directory and an empty device directory for one test.
class PortDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("dev");
    devices_ = (dir_ / "dev").string();
  }
  static std::string read(const fs::path& p) { return testing::readFile(p); }
  static void write(const fs::path& p, const std::string& text) { testing::writeFile(p, text); }
  // The names in the working directory, the device directory left out.
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(".")) {
      if (e.path().filename() != "dev") n.push_back(e.path().filename().string());
    }
    std::sort(n.begin(), n.end());
    return n;
  }
  // Sends `text` as one job; the port's answer to the last byte, or 0 for all well.
  static uint8_t job(LptPrinterPort& lpt, int port, const std::string& text, bool& finished) {
    lpt.beginJob(port);
    size_t sent = 0;
    uint8_t answer = lpt.sendBlock(
        port, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), sent);
    bool ok = printerReady(answer) && sent == text.size();
    finished = lpt.endJob(port, ok);
    return ok ? 0 : answer;
  }

  testing::TempDir dir_{testing::WorkingDir::Enter};
  std::string devices_;
};

TEST_F(PortDir, TheFirstTargetThatExists) {
  EXPECT_EQ(routeOfPort(0, devices_).target, PortTarget::None);
  EXPECT_EQ(routeOfPort(4, devices_).target, PortTarget::None);
  PortRoute r = routeOfPort(1, devices_);
  EXPECT_EQ(r.target, PortTarget::PrnFile);
  EXPECT_EQ(r.path, "LPT1.PRN");

  write(devices_ + "/lp1", "");  // port 2's device
  fs::create_directories(devices_ + "/usb");
  write(devices_ + "/usb/lp2", "");  // port 3's USB device
  EXPECT_EQ(routeOfPort(1, devices_).target, PortTarget::PrnFile);
  EXPECT_EQ(routeOfPort(2, devices_).path, devices_ + "/lp1");
  EXPECT_EQ(routeOfPort(3, devices_).path, devices_ + "/usb/lp2");

  // LPTn in the working directory comes first, found without regard to case; a
  // directory of that name does not count.
  write("lpt2", "");
  fs::create_directories("LPT3");
  EXPECT_EQ(routeOfPort(2, devices_).target, PortTarget::NamedPort);
  EXPECT_EQ(routeOfPort(2, devices_).path, "lpt2");
  EXPECT_EQ(routeOfPort(3, devices_).target, PortTarget::Device);
  fs::create_symlink("nowhere", "LPT1");
  EXPECT_EQ(routeOfPort(1, devices_).target, PortTarget::NamedPort);
}

TEST_F(PortDir, APrnFileAppearsOnlyWhenTheJobWentThrough) {
  LptPrinterPort lpt(devices_);
  write("LPT1.PRN", "the last print");
  write("LPT1.TMP", "a file of the user's");
  EXPECT_EQ(lpt.status(1), kPrinterOk);

  lpt.beginJob(1);
  size_t sent = 0;
  const uint8_t bytes[] = {0x1B, '3', 24};
  EXPECT_EQ(lpt.sendBlock(1, bytes, sent), kPrinterOk);
  EXPECT_EQ(sent, 3u);
  EXPECT_EQ(lpt.sendByte(1, 0x0D), kPrinterOk);
  EXPECT_EQ(read("LPT1.PRN"), "the last print");  // still the earlier print
  EXPECT_EQ(names().size(), 3u);                  // and a temporary file beside it
  EXPECT_TRUE(lpt.endJob(1, true));
  EXPECT_EQ(read("LPT1.PRN"), "\x1b\x33\x18\r");
  EXPECT_EQ(read("LPT1.TMP"), "a file of the user's");
  EXPECT_EQ(names(), (std::vector<std::string>{"LPT1.PRN", "LPT1.TMP"}));

  // A job that did not go through leaves the last print and no temporary file.
  bool finished = true;
  lpt.beginJob(1);
  lpt.sendByte(1, 'x');
  EXPECT_FALSE(lpt.endJob(1, false));
  EXPECT_EQ(read("LPT1.PRN"), "\x1b\x33\x18\r");
  EXPECT_EQ(names(), (std::vector<std::string>{"LPT1.PRN", "LPT1.TMP"}));

  // A job still open when the port goes away did not go through either.
  {
    LptPrinterPort other(devices_);
    other.beginJob(2);
    other.sendByte(2, 'y');
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"LPT1.PRN", "LPT1.TMP"}));
  EXPECT_EQ(job(lpt, 2, "two", finished), 0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(read("LPT2.PRN"), "two");
}

TEST_F(PortDir, APrnFileThatCannotBeWritten) {
  LptPrinterPort lpt(devices_);
  fs::create_directories("LPT1.PRN");  // a directory in the way
  EXPECT_FALSE(printerAvailable(lpt.status(1)));
  bool finished = true;
  job(lpt, 1, "abc", finished);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(fs::is_directory("LPT1.PRN"));
  EXPECT_EQ(names(), (std::vector<std::string>{"LPT1.PRN"}));
}

TEST_F(PortDir, AUsersFileDeviceOrLink) {
  LptPrinterPort lpt(devices_);
  // A file named LPT1 holds one print: each job replaces what it held.
  write("LPT1", "an older and longer print");
  bool finished = false;
  EXPECT_EQ(job(lpt, 1, "page", finished), 0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(read("LPT1"), "page");
  // A link to a file of the user's choice writes there.
  write("chosen.prn", "");
  fs::create_symlink("chosen.prn", "LPT2");
  EXPECT_EQ(job(lpt, 2, "linked", finished), 0);
  EXPECT_EQ(read("chosen.prn"), "linked");
  EXPECT_TRUE(fs::is_symlink("LPT2"));
  // A device of the device directory.
  write(devices_ + "/lp2", "");
  EXPECT_EQ(job(lpt, 3, "device", finished), 0);
  EXPECT_EQ(read(devices_ + "/lp2"), "device");
  EXPECT_FALSE(fs::exists("LPT1.PRN") || fs::exists("LPT2.PRN") || fs::exists("LPT3.PRN"));
}

TEST_F(PortDir, PortsThatAnswerFailures) {
  LptPrinterPort lpt(devices_);
  // A link to nothing cannot be opened: I/O error.
  fs::create_symlink("missing/file", "LPT1");
  EXPECT_EQ(lpt.status(1), kPrinterFailed);
  bool finished = true;
  EXPECT_EQ(job(lpt, 1, "x", finished), kPrinterFailed);
  // A full disk: out of paper, and the transfer stops at the first byte.
  fs::create_symlink("/dev/full", "LPT2");
  EXPECT_TRUE(printerAvailable(lpt.status(2)));
  EXPECT_EQ(job(lpt, 2, "abc", finished), kPrinterNoPaper);
  EXPECT_FALSE(finished);
  // A port number outside 1-3.
  EXPECT_FALSE(printerAvailable(lpt.status(4)));
  EXPECT_EQ(job(lpt, 0, "x", finished), kPrinterTimeOut | kPrinterIoError);
}

TEST_F(PortDir, APipe) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  LptPrinterPort lpt(devices_);
  // Nobody reads the pipe: the printer is not ready (and nothing waits).
  EXPECT_EQ(lpt.status(1), kPrinterFailed);

  // The reader takes what comes until the whole page is there (the status query opens
  // and closes the pipe once before the job does).
  const std::string page(100000, 'p');
  std::string received;
  std::thread reader([&] {
    for (int opened = 0; opened < 100 && received.size() < page.size(); ++opened) {
      int fd = ::open("LPT1", O_RDONLY);
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<size_t>(n));
      ::close(fd);
    }
  });
  uint8_t answer = kPrinterFailed;
  bool finished = false;
  for (int attempt = 0; attempt < 1000 && answer != 0; ++attempt) {
    if (!printerAvailable(lpt.status(1))) {
      ::usleep(1000);
      continue;
    }
    answer = job(lpt, 1, page, finished);
  }
  reader.join();
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(received, page);

  // The reader goes away in the middle: an I/O error, not the end of the program.
  std::thread quitter([] {
    int fd = ::open("LPT1", O_RDONLY);
    char buffer[10];
    (void)!::read(fd, buffer, sizeof buffer);
    ::close(fd);
  });
  answer = 0;
  for (int attempt = 0; attempt < 1000 && answer == 0; ++attempt) {
    if (!printerAvailable(lpt.status(1))) {
      ::usleep(1000);
      continue;
    }
    answer = job(lpt, 1, page, finished);
  }
  quitter.join();
  EXPECT_EQ(answer, kPrinterFailed);
}

TEST_F(PortDir, APipeThatTakesNothingTimesOut) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  LptPrinterPort lpt(devices_, 100);
  std::atomic<bool> done = false;
  std::thread sleeper([&] {
    int fd = ::open("LPT1", O_RDONLY | O_NONBLOCK);  // open, but never read
    while (!done) ::usleep(1000);
    ::close(fd);
  });
  while (!printerAvailable(lpt.status(1))) ::usleep(1000);
  bool finished = true;
  // More than the pipe holds: the rest waits for a reader that never comes.
  EXPECT_EQ(job(lpt, 1, std::string(1 << 20, 'p'), finished), kPrinterNotBusy | kPrinterTimeOut);
  EXPECT_FALSE(finished);
  done = true;
  sleeper.join();
}

}  // namespace
}  // namespace vemo
