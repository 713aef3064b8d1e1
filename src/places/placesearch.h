// "Ort suchen": a postal code or the beginning of a name typed into a dialog, the first
// matching place of the place table shown under a highlighted "zeigen" frame over the
// place panel, with the leader line to it when it lies in the shown map section.
#pragma once

#include <string_view>

#include "data/tablestore.h"
#include "state/state.h"

namespace vemo {

enum class SearchIndex { Plz, Ort };

// The index a search key is sought in. By postal code: a "-" as second or third
// character (O-1234, W-2000), a first character 1-9, or a key of digits only that begins
// with 0 when the place table holds codes that begin with 0 (5-digit codes such as
// 01067). By name: everything else, the empty key included.
SearchIndex searchIndexFor(std::string_view key, bool tableHoldsZeroCodes);
// Whether the place table holds a postal code beginning with "0". Moves the table: the
// "PLZ" order is current afterwards and its position undefined.
bool holdsZeroCodes(TableStore& tables, int handle);
// searchIndexFor for the place table: the codes are looked at only for a key of digits
// beginning with 0. May move the table.
SearchIndex searchIndexIn(TableStore& tables, int handle, std::string_view key);
// Makes the index current and seeks the first row at or after the key.
void seekSearchKey(TableStore& tables, int handle, std::string_view key, SearchIndex index);

// Shows the first place at or after `key` in the index searchIndexFor chooses; "!" shows
// placeRecord without searching. When nothing is at or after the key the table is left
// at its end and nothing is shown. Otherwise the place is the table's current row and
// in placeRecord, and the display stays until a key is pressed.
void showPlace(ProgramState& st, std::string_view key);
// The same with the index given (the chooser shows the names of its list by name).
void showPlaceIn(ProgramState& st, std::string_view key, SearchIndex index);

// The search dialog, repeated until it is cancelled (cancel button or Esc).
void searchPlace(ProgramState& st);

}  // namespace vemo
