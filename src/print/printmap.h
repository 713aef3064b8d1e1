// "Karte drucken": the print job of the map as it is on the screen.
#pragma once

#include "state/state.h"

namespace vemo {

// Asks for the printer's status until it is ready (neither an I/O error nor out of
// paper); while it is not, the warning "Drucker nicht betriebsbereit !!!" offers OK (ask
// again) and cancel, which sets `port` to 0.
void waitForPrinter(ProgramState& st, int& port);

// Waits for the printer, asks for the orientation ("hoch" / "quer") and the colours ("als
// Muster" / "Farben schwarz"), covers the windows beside the map with the land colour
// and prints the screen on the chosen printer and port ("Farben schwarz" with the land
// colour and colour 0 exchanged, so that the land prints as paper). A printer of pages
// (a print queue with a driver or a driverless one) gets the map window as one PDF page
// instead (mappage.h). A transfer stopped by the printer is reported with "Druck
// abgebrochen !", a job the printer left to the print service with its notice.
void printMap(ProgramState& st);

}  // namespace vemo
