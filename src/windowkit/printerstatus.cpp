// The printer query of the window kit: the status of a parallel port.
#include "windowkit/windowkit.h"

namespace vemo {

uint8_t printerStatus(WindowKit& kit, int port) {
  return attachedPrinter(kit.platform->printer).status(port);
}

}  // namespace vemo
