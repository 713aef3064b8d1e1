// The printer query of the window kit: the status of a parallel port, and why it is
// not ready.
#include "windowkit/windowkit.h"

namespace vemo {

uint8_t printerStatus(WindowKit& kit, int port) {
  return attachedPrinter(kit.platform->printer).status(port);
}

}  // namespace vemo

namespace vemo {

std::string printerStatusReason(WindowKit& kit, int port) {
  return attachedPrinter(kit.platform->printer).statusReason(port);
}

}  // namespace vemo
