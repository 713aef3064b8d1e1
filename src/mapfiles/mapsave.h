// Saving the map: the whole screen as a PCX picture and the map window as a ".KTE"
// record, both under the base name the user types.
#pragma once

#include <string>

#include "state/state.h"

namespace vemo {

// "Karte speichern": asks for the name with the save-as dialog (ending when it is
// cancelled) and saves the map under it, as the standard map when the user ticks
// "als standard speichern".
void saveMap(ProgramState& st);

// Writes the picture and the map file named after `mapName` (a name in the current
// directory, "BAYERN.KTE"): its part up to the first "." followed by "PCX" and "KTE".
// The place panels are cleared first, so that the picture shows them empty. Each file is
// written under a temporary name and renamed into place, the picture first, so that a
// failure leaves an earlier pair of that name as it was; it shows "Fehler: " + the
// file's name + " nicht gespeichert !". With `asStandard` the map file's name goes to
// `lastMapFile`, so that the map is the one loaded at start-up. Returns true when both
// files were written.
bool saveMapFiles(ProgramState& st, const std::string& mapName, bool asStandard);

// Finishes the saves in directory `dir` ("." for the working directory) that a kill
// interrupted, so that a map pair is the old one or the new one, never a new picture
// beside an old record: a record temporary without its picture temporary means the
// picture was already renamed, and the record follows it. Every other temporary that an
// ended run left there (a save that renamed nothing, a settings file never renamed) is
// removed.
void finishInterruptedSaves(const std::string& dir);
// The same in the directory of the map `mapName`; the map loading calls it before it
// reads a map.
void finishInterruptedSave(const std::string& mapName);

}  // namespace vemo
