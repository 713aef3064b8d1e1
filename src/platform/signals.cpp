// Ignoring the signals of failed writes, and holding SIGPIPE back (see signals.h).
#include "platform/signals.h"

#include <pthread.h>
#include <time.h>

#include <csignal>

namespace vemo {

void ignoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

HeldPipeSignal::HeldPipeSignal() {
  sigemptyset(&pipeSignal_);
  sigaddset(&pipeSignal_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  // Asked before blocking, so that the destructor can tell a SIGPIPE that was already waiting from
  // one raised during the hold.
  alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
}

HeldPipeSignal::~HeldPipeSignal() {
  sigset_t pending;
  sigpending(&pending);
  // Taken while still blocked: restoring the mask first would deliver it. The zero timeout keeps
  // sigtimedwait from waiting.
  if (!alreadyPending_ && sigismember(&pending, SIGPIPE) == 1) {
    timespec none{0, 0};
    sigtimedwait(&pipeSignal_, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vemo
