// Signals the program does not want: a write past the file-size limit (SIGXFSZ) or into
// a pipe nobody reads (SIGPIPE, a printer port that is a pipe) would end the process
// without the error report. Ignored, the write fails with EFBIG or EPIPE instead, and
// the failure takes the program's normal error road.
#pragma once

#include <signal.h>

namespace vemo {

// Called first thing by each entry point.
void ignoreWriteSignals();

// Holds SIGPIPE back for its lifetime, also where the signal is not ignored (a test, a
// tool): a write into a pipe or socket whose reader went away then fails with EPIPE. A
// SIGPIPE raised while it was held is taken away again, one that was pending before stays.
class HeldPipeSignal {
 public:
  HeldPipeSignal();
  ~HeldPipeSignal();
  HeldPipeSignal(const HeldPipeSignal&) = delete;
  HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

 private:
  sigset_t pipeSignal_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
};

}  // namespace vemo
