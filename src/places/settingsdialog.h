// "Parameter": the dialog "Einstellungen" for the size of the place markers, the list of
// places nearby and the three options of the list imports. It changes the settings
// record in memory only; the record reaches the settings file at the end of the run.
#pragma once

#include "state/state.h"

namespace vemo {

// The marker divisor for position v (1-9) of "Groesse der Orte:": 180 for 1 down to 36
// for 9; the higher the position, the larger the markers.
int16_t markerScaleForPosition(int position);

// Runs the dialog on st.settings until OK or cancel; help shows its topic and opens the
// dialog afresh from the record.
void editSettings(ProgramState& st);

}  // namespace vemo
