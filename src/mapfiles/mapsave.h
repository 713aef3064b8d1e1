// Saving the map: the whole screen as a PCX picture and the map window as a ".KTE"
// record, both under the base name the user types.
#pragma once

#include <string>

#include "shell/state.h"

namespace vemo {

// "Karte speichern": asks for the name with the save-as dialog (ending when it is
// cancelled) and saves the map under it, as the standard map when the user ticks
// "als standard speichern".
void saveMap(ProgramState& st);

// Writes the map file `mapName` (a name in the current directory, for example
// "BAYERN.KTE") and its picture beside it, after clearing the place panels so that the
// picture shows them empty. Each file is written under a temporary name and renamed into
// place, the picture first, so that a failure leaves an earlier pair of that name as it
// was; it shows "Fehler: " + the file's name + " nicht gespeichert !". With `asStandard`
// the map becomes the one loaded at start-up. Returns true when both files were written.
bool saveMapFiles(ProgramState& st, const std::string& mapName, bool asStandard);

}  // namespace vemo
