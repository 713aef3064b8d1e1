// The file work of start-up and of the end of a run in one place: the settings file,
// the tables, the map window, the map font and the standard map.
#pragma once

#include "state/state.h"

namespace vemo {

inline constexpr const char* kSettingsFile = "C1.PDT";
inline constexpr const char* kPlaceDatabase = "C1.MDB";
inline constexpr const char* kHelpDatabase = "VEMO3HLP.MDB";
inline constexpr const char* kMapFontFile = "VEMO3.FNT";

// The modes of dataSetup.
// Start of a run: settings read, tables opened, map window set up, font read, standard
// map loaded, help table opened.
inline constexpr int kSetupStart = 0;
// Normal end: tables closed, the current postal code stored, settings written.
inline constexpr int kSetupEnd = 2;
// End after a critical error: tables closed, settings written.
inline constexpr int kSetupCriticalEnd = 9;

// Does the file work of the mode; other modes do nothing. kSetupCriticalEnd raises
// nothing: what it could not save, saveAfterError tells.
void dataSetup(ProgramState& st, int mode);

// What the end after a critical error saved.
struct SavedAfterError {
  bool tables = true;    // every table closed with its pending changes committed
  bool settings = true;  // "C1.PDT" written
};
// The end after a critical error: closes what can be closed (a further table error is
// ignored there) and then writes the settings whatever the tables did.
SavedAfterError saveAfterError(ProgramState& st);

}  // namespace vemo
