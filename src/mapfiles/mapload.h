// Loading a saved map: its window from the ".KTE" file and its picture from the PCX
// file of the same name.
#pragma once

#include <string>

#include "state/state.h"

namespace vemo {

// The modes of loadMap.
inline constexpr int kLoadStandardMap = 0;  // the map named in the settings, without asking
inline constexpr int kLoadMapAsking = 1;    // "Karte laden": asks for the map file first

// Loads the map the mode names; every mode but kLoadMapAsking loads the standard map.
void loadMap(ProgramState& st, int mode);

// Loads the map file `mapPath` (a DOS name, with or without a directory) and the
// picture beside it. A file shorter than 18 bytes or holding no drawable window, and a
// picture that cannot be opened or is not a whole 4-plane screen picture, end the load
// with the message "Fehler: " and the file's name; the map window stays as it was, and
// after a refused picture the land is drawn again in it. Returns true when the map was
// loaded.
// `standardMap`: the map of the settings at start-up, whose ".KTE" file is refused with
// the message also when it cannot be opened at all.
bool loadMapFile(ProgramState& st, const std::string& mapPath, bool standardMap = false);

}  // namespace vemo
