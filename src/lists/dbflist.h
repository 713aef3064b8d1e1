// "DBF-Datei anzeigen": the places whose postal codes stand in one field of a dBASE
// table, marked on the map like those of a text list.
#pragma once

#include "state/state.h"

namespace vemo {

void importDbfList(ProgramState& st);

}  // namespace vemo
