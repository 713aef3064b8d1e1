// The common boxes: the busy box shown while the map is redrawn, the one-button message
// box, the question while another program holds the database, and the in-place
// replacement of every occurrence of a pattern in a text.
#pragma once

#include <string>
#include <string_view>

#include "state/state.h"

namespace vemo {

// The busy box over a long drawing: showBusyBox before it, hideBusyBox after it. The box
// lives over busySaveBuffer; showing a shown box or hiding a hidden one does nothing.
void showBusyBox(ProgramState& st);
void hideBusyBox(ProgramState& st);
// Shows the busy box when it is hidden and removes it when it is shown.
void busyBox(ProgramState& st);

// The kit's one-button message box with the values the callers pass: the button text,
// frame style, colour, the message, a count of buttons (always 1), the button's colour
// and highlight colour; `result` receives the button pressed (1). The screen under the
// box is kept in `save`.
void messageBox(ProgramState& st, const std::string& buttonText, int frame, int colour,
                const std::string& text, int buttons, int buttonColour, int buttonHighlight,
                int& result, SaveBuffer& save);

// The commands' message to the user: `text` (code page 437) in the one-button message box
// with "  OK  ", over busySaveBuffer; returns when the button is pressed.
void showMessage(ProgramState& st, const std::string& text);

// Another program holds the database longer than the table store waits: says so ("Die
// Datenbank wird gerade von einem anderen Programm benutzt.") and asks whether to wait
// again. True for " Wiederholen ", false for "   Abbruch   " or Esc.
bool askRetryLockedDatabase(ProgramState& st);
// The table store's question while another program holds a lock: askRetryLockedDatabase,
// with the busy box shown while it waits when `busyBoxWhileWaiting` (at start-up, before
// anything else is on the screen).
void askUserWhileLocked(ProgramState& st, bool busyBoxWhileWaiting);

// Replaces every occurrence of `pattern` in `text` ("?" matches any character, letters
// match regardless of case). The search resumes after each inserted replacement, so a
// replacement containing the pattern is not replaced again. An empty pattern changes
// nothing.
void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

}  // namespace vemo
