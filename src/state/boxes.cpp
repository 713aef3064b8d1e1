// The busy box, the message box, the question about another program's lock and
// replaceAll.
#include "state/boxes.h"

#include "platform/pckeys.h"
#include "platform/wildcard.h"

namespace vemo {

void showBusyBox(ProgramState& st) {
  // busySaveBuffer holds the screen under the box; opening a second time would save the box itself
  // as the background.
  if (st.busyShown) return;
  openWindow(st.kit, 50, 13, 74, 20, 54, 0xFD, "", st.busyHandle, &st.busySaveBuffer);
  printMarked(st.kit, st.busyHandle, 1, 2, 0xFC, "    Computer aktiv   ");
  printMarked(st.kit, st.busyHandle, 1, 3, 0xFC, "    - bitte WARTEN ! ");
  st.busyShown = true;
}

void hideBusyBox(ProgramState& st) {
  if (!st.busyShown) return;
  closeWindow(st.kit, st.busyHandle);
  st.busyHandle = 0;
  st.busyShown = false;
}

void busyBox(ProgramState& st) {
  if (st.busyShown)
    hideBusyBox(st);
  else
    showBusyBox(st);
}

// Forwards to the kit's function of the same name, chosen by its first argument. The count of
// buttons is ignored, and the colours are narrowed to a byte, so they must lie in 0-255.
void messageBox(ProgramState& st, const std::string& buttonText, int frame, int colour,
                const std::string& text, int /*buttons*/, int buttonColour, int buttonHighlight,
                int& result, SaveBuffer& save) {
  result = messageBox(st.kit, buttonText, frame, static_cast<uint8_t>(colour), text, save,
                      static_cast<uint8_t>(buttonColour), static_cast<uint8_t>(buttonHighlight));
}

// Shares busySaveBuffer with the busy box, so hide that box first. The result is dropped, as there
// is only one button.
void showMessage(ProgramState& st, const std::string& text) {
  int result = 0;
  messageBox(st, "  OK  ", 49, 0x47, text, 1, 0x28, 0xE4, result, st.busySaveBuffer);
}

namespace {

// Fields are numbered from 1, so the last field's number, 2, is also the count given to beginForm.
// A new field must keep this so.
enum LockQuestionField { kRetry = 1, kGiveUp, kLockQuestionFieldCount = kGiveUp };

}  // namespace

bool askRetryLockedDatabase(ProgramState& st) {
  WindowKit& kit = st.kit;
  // The question may come in the middle of any command: its form is kept and given back.
  saveForm(kit, st.formStateBuffer);
  int handle = 0;
  openWindow(kit, 8, 12, 73, 18, 49, 0x74, "", handle, &st.lockSaveBuffer);
  printText(kit, handle, 2, 1, 0x74,
            "Die Datenbank wird gerade von einem anderen Programm benutzt.");
  beginForm(kit, handle, kLockQuestionFieldCount, kRetry);
  addTextButton(kit, kRetry, 14, 4, 0x71, " Wiederholen ", 0x74);
  addTextButton(kit, kGiveUp, 36, 4, 0x71, "   Abbruch   ", 0x74);
  FormEvent e;
  // Keys other than Esc that activate no field just continue the loop.
  do e = waitEvent(kit);
  while (!e.activated && e.key != key::Esc);
  // Undone in reverse order: the window goes first, then the interrupted command's form returns.
  closeWindow(kit, handle);
  restoreForm(kit, st.formStateBuffer);
  // Leaving by Esc without an activation gives false, even with the retry button current.
  return e.activated && e.field == kRetry;
}

void askUserWhileLocked(ProgramState& st, bool busyBoxWhileWaiting) {
  BusyQuestion question;
  if (busyBoxWhileWaiting) question.waiting = [&st] { showBusyBox(st); };
  // The stored callbacks refer to `st` itself, so it must outlive them and stay at its address.
  question.retry = [&st] { return askRetryLockedDatabase(st); };
  setBusyQuestion(st.tables, std::move(question));
}

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return;
  // Positions count from 1, as 0 means no match. Replacing "-" by "--" in "a-b-c": the match at 2
  // gives "a--b-c" and p = 4, the match at 5 gives "a--b--c" and p = 7, where the search ends.
  int p = 1;
  while ((p = findMatch(p, text, pattern)) != 0) {
    const size_t at = static_cast<size_t>(p - 1);
    // Each "?" stands for one character, so the matched piece is as long as the pattern.
    text = text.substr(0, at) + std::string(replacement) + text.substr(at + pattern.size());
    p += static_cast<int>(replacement.size());
  }
}

}  // namespace vemo
