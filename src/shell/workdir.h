// Where the program works and where its shipped data lies. The working directory is the
// user's: the build never writes into it, and the program copies into it only the file
// it changes (the place table with its counters and edits), once, when it is missing.
// The files it only reads (help, font, standard map) come from the shipped folder
// unless the working directory holds a copy of its own.
#pragma once

#include <string>

#include "state/state.h"

namespace vemo {

// What the directory rule looks at.
struct DirectoryEnvironment {
  std::string current;      // the directory the program was started in
  std::string named;        // --dir DIR, or empty
  std::string xdgDataHome;  // $XDG_DATA_HOME, or empty when unset
  std::string home;         // $HOME (or the user's home directory)
};

// The working directory: the one --dir names; else the current directory when it holds
// "C1.MDB" (in any letter case, a file or not: a damaged one is reported there); else
// $XDG_DATA_HOME/vemo, with a relative or empty XDG_DATA_HOME as unset, else
// $HOME/.local/share/vemo.
std::string workingDirectoryFor(const DirectoryEnvironment& env);
// The environment of this process, with `named` from the command line.
DirectoryEnvironment processEnvironment(const std::string& named);

// The shipped data folder of the program at `programPath`: share/vemo beside it (a
// build directory) or beside its prefix (an installed bin/); the first that holds
// "C1.MDB", or empty.
std::string shippedDataDirFor(const std::string& programPath);
// The same for the running program (/proc/self/exe).
std::string shippedDataDir();

// Creates the working directory when missing, enters it and copies the shipped place
// table into it when it has none; an existing file is never overwritten. Returns an
// empty text, or what failed.
std::string enterWorkingDirectory(const std::string& dir, const std::string& shipped);

// The directory rule for this process (`named`: --dir DIR, or empty): enters the
// working directory and sets the platform's shipped folder. Returns an empty text, or
// what failed.
std::string enterProgramDirectory(Platform& platform, const std::string& named);

// The host path of a data file the program only reads: the working directory's own (in
// any letter case, also a damaged one or a directory, so that it is reported), else the
// shipped folder's, else the bare name (whose absence is then reported as before).
std::string readDataFile(const Platform& platform, const std::string& dosName);

// True when the shipped place table carries a newer data version than the working
// copy's; a copy without a version (not made from shipped data) is never older.
bool shippedDataIsNewer(const Platform& platform);
// The message of newer shipped data, once at the start, when there is some.
void tellOfNewerData(ProgramState& st);
// The message's text.
inline constexpr const char* kNewerDataMessage =
    " Neuere Ortsdaten liegen bei; Ihre C1.MDB bleibt erhalten. ";

}  // namespace vemo
