// The one error path: every failing file, table, screen or arithmetic operation raises
// its error number here; the program's top level turns it into the critical-error report.
// The error numbers, each with its German report text, are listed once below.
#pragma once

#include <string_view>

namespace vemo {

// X(name, number, text): the error numbers of the critical-error report and the German
// text the report shows for each (UTF-8 here, code page 437 on the screen).
#define VEMO_ERROR_NUMBERS(X)                                           \
  X(kErrNoMoreData, 4, "keine Daten mehr.")                             \
  X(kErrBadCall, 5, "fehlerhafter Funktionsaufruf")                     \
  X(kErrOverflow, 6, "Ueberfluss")                                      \
  X(kErrOutOfMemory, 7, "kein Speicher")                                \
  X(kErrOutOfRange, 9, "Zugriff ueber Feldgrenzen.")                    \
  X(kErrDivisionByZero, 11, "Division durch null.")                     \
  X(kErrIllegalDirect, 12, "ungueltig im Direktmodus")                  \
  X(kErrOutOfStringSpace, 14, "kein Speicher mehr fuer Zeichenketten.") \
  X(kErrStringTooComplex, 16, "Zeichenkettenformel zu komplex")         \
  X(kErrCannotContinue, 17, "kann nicht weiter")                        \
  X(kErrNoResume, 19, "kein RESUME")                                    \
  X(kErrResumeWithoutError, 20, "RESUME ohne Fehler")                   \
  X(kErrDeviceTimeout, 24, "Geraet Zeitfehler")                         \
  X(kErrDeviceFault, 25, "Geraet Fehler")                               \
  X(kErrOutOfPaper, 27, "kein Papier")                                  \
  X(kErrInternal, 51, "Interner Fehler")                                \
  X(kErrBadFileNumber, 52, "Falscher Dateiname oder -nummer")           \
  X(kErrFileNotFound, 53, "Datei nicht gefunden")                       \
  X(kErrBadFileMode, 54, "Falscher Dateimodus")                         \
  X(kErrFileAlreadyOpen, 55, "Datei bereits geoeffnet.")                \
  X(kErrDeviceIo, 57, "Geraet I/O Fehler")                              \
  X(kErrFileExists, 58, "Datei existiert bereits.")                     \
  X(kErrBadRecordLength, 59, "Falsche Recordlaenge")                    \
  X(kErrDiskFull, 61, "Platte/Diskette voll.")                          \
  X(kErrBadFileName, 64, "Falscher Dateiname")                          \
  X(kErrTooManyFiles, 67, "Zuviele Dateien")                            \
  X(kErrDeviceUnavailable, 68, "Geraet nicht verfuegbar.")              \
  X(kErrBufferOverflow, 69, "Puffer Ueberfluss")                        \
  X(kErrPermissionDenied, 70, "Zugriff nicht erlaubt")                  \
  X(kErrDiskNotReady, 71, "Platte/Diskette nicht bereit")               \
  X(kErrDiskMedia, 72, "Plattenfehler")                                 \
  X(kErrFeatureUnavailable, 73, "Feature nicht vorhanden.")             \
  X(kErrPathNotFound, 76, "Pfad nicht gefunden.")                       \
  X(kErrFeatureRemoved, 80, "Feature entfernt.")                        \
  X(kErrInvalidName, 81, "ungueltiger Name.")                           \
  X(kErrTableNotFound, 82, "Tabelle nicht gefunden")                    \
  X(kErrIndexNotFound, 83, "Index nicht gefunden")                      \
  X(kErrInvalidColumn, 84, "ungueltige Spalte")                         \
  X(kErrNoCurrentRecord, 85, "kein aktueller Satz")                     \
  X(kErrDuplicateKey, 86, "Indexeintrag schon vorhanden")               \
  X(kErrNullIndex, 87, "ungueltig bei Null-Index.")                     \
  X(kErrDatabaseDamaged, 88, "Datenbank muß repariert werden.")         \
  X(kErrNoEms, 89, "zu wenig Speicher - EMS muß zur Verfügung stehen.")

#define VEMO_ERROR_CONSTANT(name, number, text) inline constexpr int name = number;
VEMO_ERROR_NUMBERS(VEMO_ERROR_CONSTANT)
#undef VEMO_ERROR_CONSTANT

// A name that is neither a regular file, a directory nor missing: a named pipe, a device,
// a socket, which a data file must not be (a read could wait for good or never end).
inline constexpr int kErrNotRegularFile = kErrBadFileMode;

// The German text of an error number (UTF-8), or an empty view for an unlisted number.
std::string_view errorText(int code);

struct CriticalError {
  int code;
};

[[noreturn]] inline void raiseError(int code) {
  throw CriticalError{code};
}

// An errno value as a file error: not found, path not found, access denied, disk full,
// device I/O error, too many files, bad file name, in use, already exists, device not
// available.
int fileErrorNumber(int errnoValue);
// Why a file cannot be opened before touching it: 0 when it exists and may be read and
// written (only read with `writing` false), else kErrFileNotFound, kErrPathNotFound (its
// directory is missing), kErrPermissionDenied, kErrBadFileName (it is a directory) or
// kErrNotRegularFile.
int fileAccessErrorNumber(std::string_view path, bool writing = true);

}  // namespace vemo
