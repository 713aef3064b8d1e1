// The places menu's commands as the menu runs them: each keeps the place that was current
// before when it ends without a place of its own, so that the menu's refresh reads the
// current place again from the table's position.
#pragma once

#include "state/state.h"

namespace vemo {

// "Ort suchen": the search dialog; after a last search that found nothing the place that
// was current before is current again.
void searchPlaceFromMenu(ProgramState& st);
// "Ort aussuchen": the chooser; after cancel the place that was current before is current
// again.
void choosePlaceFromMenu(ProgramState& st);

}  // namespace vemo
