// "Farben": the dialog in which the colours of the map are chosen, four place colours
// and six base-map colours, each shown to the user as 1 to 16 (colour + 1). The choices
// go into the settings record and take effect at the next drawing; nothing is redrawn.
#pragma once

#include "state/state.h"

namespace vemo {

// Runs the dialog on st.settings until OK or cancel. Help stores the values chosen so far,
// shows its topic and opens the dialog again with them. The text colour also becomes the
// current colour of the map font.
void colourDialog(ProgramState& st);

}  // namespace vemo
