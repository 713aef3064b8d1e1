// The printer channel to the parallel ports LPT 1 to LPT 3: one byte at a time, each
// answered by the printer's status byte in the PC printer-service form.
#pragma once

#include <cstdint>

namespace vemo {

// Status bits: 0x80 not busy, 0x40 acknowledge, 0x20 out of paper, 0x10 selected,
// 0x08 I/O error, 0x01 time-out.
inline constexpr uint8_t kPrinterNotBusy = 0x80, kPrinterOutOfPaper = 0x20, kPrinterSelected = 0x10,
                         kPrinterIoError = 0x08, kPrinterTimeOut = 0x01;

// Ready means selected with no error, no time-out and paper present (busy and
// acknowledge do not count).
inline bool printerReady(uint8_t status) {
  return ((status | kPrinterNotBusy) & ~0x40) == (kPrinterNotBusy | kPrinterSelected);
}

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends one byte to port 1-3 and returns the status after it.
  virtual uint8_t sendByte(int port, uint8_t byte) = 0;
  virtual uint8_t status(int port) = 0;
};

// No printer attached: every port answers with a time-out.
class NullPrinterPort : public PrinterPort {
 public:
  uint8_t sendByte(int, uint8_t) override { return kPrinterTimeOut | kPrinterIoError; }
  uint8_t status(int) override { return kPrinterTimeOut | kPrinterIoError; }
};

}  // namespace vemo
