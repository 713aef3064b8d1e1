// The one error path: every failing file, table, screen or arithmetic operation raises
// its error number here; the program's top level turns it into the critical-error report.
#pragma once

namespace vemo {

struct CriticalError {
  int code;
};

[[noreturn]] inline void raiseError(int code) { throw CriticalError{code}; }

}  // namespace vemo
