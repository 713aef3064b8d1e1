// For the tests of the print commands: a printer in memory that also keeps the screen as
// it was when its job began (what printScreen read).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/printer.h"
#include "print/rasterprint.h"

namespace vemo::testing {

class CapturingPrinter : public MemoryPrinterPort {
 public:
  explicit CapturingPrinter(const Platform& p) : platform_(p) {}
  void beginJob(int port) override {
    MemoryPrinterPort::beginJob(port);
    screen = platform_.screen.pixels;
    rows = platform_.screen.rows;
    jobFormat = documentFormat;
  }
  FrameBuffer frame() const { return {screen, kScreenWidth, rows}; }

  std::vector<uint8_t> screen;
  int rows = 0;
  std::string jobFormat;  // the document format of the job

 private:
  const Platform& platform_;
};

}  // namespace vemo::testing
