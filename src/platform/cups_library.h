// The print service's client library (libcups), loaded when the program first talks to a
// print queue rather than linked: most runs print nothing, and the library brings a
// few dozen others (TLS, Kerberos, service discovery) into every start. Its functions
// are looked up once, all or none; the declarations come from the library's header.
#pragma once

#include <cups/cups.h>

namespace vemo {

// The functions of the library the queue printer uses.
#define VEMO_CUPS_FUNCTIONS(X) \
  X(cupsServer)                \
  X(cupsEncryption)            \
  X(cupsUser)                  \
  X(cupsGetDefault2)           \
  X(cupsDoRequest)             \
  X(cupsSendRequest)           \
  X(cupsGetResponse)           \
  X(cupsLastError)             \
  X(cupsStartDocument)         \
  X(cupsWriteRequestData)      \
  X(httpConnect2)              \
  X(httpClose)                 \
  X(httpSetTimeout)            \
  X(httpAssembleURI)           \
  X(ippPort)                   \
  X(ippNewRequest)             \
  X(ippDelete)                 \
  X(ippAddString)              \
  X(ippAddStrings)             \
  X(ippAddInteger)             \
  X(ippFindAttribute)          \
  X(ippGetCount)               \
  X(ippGetInteger)             \
  X(ippGetBoolean)             \
  X(ippGetString)              \
  X(ippGetCollection)          \
  X(ippGetStatusCode)

struct CupsLibrary {
#define VEMO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  VEMO_CUPS_FUNCTIONS(VEMO_CUPS_POINTER)
#undef VEMO_CUPS_POINTER
};

// The library's file name.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

// The library with every function found, loaded at the first call; null when it is not
// installed or lacks one of them (then every later call says so at once).
const CupsLibrary* cupsLibrary();

}  // namespace vemo
