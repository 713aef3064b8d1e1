// Loading a saved map: its window from the ".KTE" file and its picture from the PCX
// file of the same name.
#pragma once

#include "shell/state.h"

namespace vemo {

// The modes of loadMap.
inline constexpr int kLoadStandardMap = 0;  // the map named in the settings, without asking
inline constexpr int kLoadMapAsking = 1;    // "Karte laden": asks for the map file first

// Loads the map the mode names; every mode but kLoadMapAsking loads the standard map.
void loadMap(ProgramState& st, int mode);

}  // namespace vemo
