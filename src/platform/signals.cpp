// Ignoring the signals of failed writes (see signals.h).
#include "platform/signals.h"

#include <csignal>

namespace vemo {

void ignoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vemo
