// "Drucker": the choice of printer type, laser resolution and parallel port.
#pragma once

#include "state/state.h"

namespace vemo {

// The dialog "Drucker-Auswahl". OK stores the choice in printResolution (" 75", "100",
// "150", "300" for the HP LaserJet, three blanks for the Epson FX) and printerPort
// (1-3); cancel changes nothing.
void selectPrinter(ProgramState& st);

}  // namespace vemo
