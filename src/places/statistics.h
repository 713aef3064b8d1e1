// "Statistik": the hit counters of the place table summed by postal-code group. For a
// group such as 2 (or O-1, or none) the ten subgroups formed by one more digit each show
// their first place in postal-code order and the sum of the counters of all their places.
#pragma once

#include <string_view>

#include "state/state.h"

namespace vemo {

// Fills textLines for the group (already prepared: upper case, no blanks at the ends):
// for subgroup d entry d the first place's F1, entry d + 10 its F2, entry d + 20 the sum
// of the counters F7 as decimal text with a leading blank; a subgroup without places
// leaves its three entries empty. Entries 0-30 are emptied first. Sums are 64-bit (held
// within +-9e15). Leaves the "PLZ" order current and the table's position undefined.
void sumGroupCounters(ProgramState& st, std::string_view group);

// The command: asks for the group, shows the result table; placeRecord and the table's
// current place are as before.
void showGroupStatistics(ProgramState& st);

}  // namespace vemo
