// The byte-by-byte block send every printer port has, and the printer in memory.
#include "platform/printer.h"

namespace vemo {

// Sends a block through the virtual sendByte until a status is not ready, counting the refused
// byte too. The memory port stores a block whole when no failure can fall inside it and otherwise
// uses this same loop, so both ways keep the bytes in order.
uint8_t PrinterPort::sendBlock(int port, std::span<const uint8_t> bytes, size_t& sent) {
  sent = 0;
  uint8_t answer = kPrinterOk;
  for (uint8_t b : bytes) {
    answer = sendByte(port, b);
    ++sent;
    if (!printerReady(answer)) break;
  }
  return answer;
}

PrinterPort& attachedPrinter(PrinterPort* printer) {
  // One shared instance is enough, since it holds no state.
  static NullPrinterPort none;
  return printer != nullptr ? *printer : none;
}

uint8_t MemoryPrinterPort::status(int port) {
  lastPort = port;
  ++statusQueries;
  if (statusAnswers.empty()) return statusNow;
  uint8_t answer = statusAnswers.front();
  statusAnswers.pop_front();
  return answer;
}

uint8_t MemoryPrinterPort::sendByte(int port, uint8_t byte) {
  lastPort = port;
  bytes.push_back(byte);
  // The byte is already stored, and every later one fails too.
  if (failAfter != 0 && bytes.size() >= failAfter) return failStatus;
  return statusNow;
}

uint8_t MemoryPrinterPort::sendBlock(int port, std::span<const uint8_t> block, size_t& sent) {
  lastPort = port;
  // Without a failing byte ahead the whole block goes in at once.
  if (printerReady(statusNow) && (failAfter == 0 || bytes.size() + block.size() < failAfter)) {
    bytes.insert(bytes.end(), block.begin(), block.end());
    sent = block.size();
    return statusNow;
  }
  // With failAfter 5, three bytes held and four to send, this stops with sent at 2.
  return PrinterPort::sendBlock(port, block, sent);
}

void MemoryPrinterPort::beginJob(int port) {
  lastPort = port;
  ++jobsBegun;
}

bool MemoryPrinterPort::endJob(int port, bool complete) {
  lastPort = port;
  ++jobsEnded;
  lastJobComplete = complete;
  return true;
}

}  // namespace vemo
