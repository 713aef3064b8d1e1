// Signals the program does not want: a write past the file-size limit (SIGXFSZ) or into
// a pipe nobody reads (SIGPIPE, a printer port that is a pipe) would end the process
// without the error report. Ignored, the write fails with EFBIG or EPIPE instead, and
// the failure takes the program's normal error road.
#pragma once

namespace vemo {

// Called first thing by each entry point.
void ignoreWriteSignals();

}  // namespace vemo
