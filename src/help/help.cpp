// The help viewer: loads a topic's lines from the help table into the line store and
// shows them 13 at a time below an empty top row, scrolling with the cursor keys and the
// mouse wheel (a line a notch). Esc, Enter or a mouse click close it.
#include "help/help.h"

#include <string>

#include "platform/cp437.h"
#include "state/boxes.h"

namespace vemo {

namespace {

constexpr int kPageLines = 13;
constexpr const char* kEndMark = "XXXXX";

// Loads the topic into textLines 1, 2, ...; returns the number of lines, 0 if none.
int loadTopic(ProgramState& st, const std::string& topic) {
  setIndex(st.tables, kHelpTable, "MThema");
  seekGe(st.tables, kHelpTable, topic);
  int n = 0;
  while (!eof(st.tables, kHelpTable)) {
    retrieve(st.tables, kHelpTable, st.helpRecord);
    if (trimmedText(st.helpRecord.THEMA) != topic) break;
    if (n + 1 >= static_cast<int>(st.textLines.size())) break;
    st.textLines[size_t(++n)] = trimmedText(st.helpRecord.HELPMSG);
    moveNext(st.tables, kHelpTable);
  }
  st.textLines[0].clear();
  return n;
}

bool isEndMark(const std::string& line) {
  return line.compare(0, 5, kEndMark) == 0;
}

// Stands for a mouse click among the keys the viewer reads.
constexpr int kClick = -1;

// What the viewer has seen of the mouse: whether every button was up since it opened,
// and wheel notches not yet turned into lines (+ up).
struct ViewerMouse {
  bool buttonsUp = false;
  int notches = 0;
};

// The next key, or kClick for a mouse button pressed after every button was seen up, so
// that the press that opened the viewer from a menu does not close it again. A help
// opened by mouse can be left by mouse; the held button of the closing click is known to
// the window kit, so the form under the viewer does not take it for a new press. Each
// notch of the wheel counts as a cursor key, one line a notch.
int nextKeyOrClick(ProgramState& st, ViewerMouse& mouse) {
  presentNow(st.platform);
  for (;;) {
    if (mouse.notches != 0) {
      const bool up = mouse.notches > 0;
      mouse.notches += up ? -1 : 1;
      return up ? key::Up : key::Down;
    }
    if (int k = pollKey(st.platform)) return k;
    if (mouseStatus(st.kit).buttons == 0)
      mouse.buttonsUp = true;
    else if (mouse.buttonsUp)
      return kClick;
    mouse.notches = takeWheel(st.platform);
    if (mouse.notches == 0) waitInput(st.platform);
  }
}

}  // namespace

void showHelp(ProgramState& st, std::string_view topicName) {
  std::string topic = trimBlanks(topicName);
  if (topic.empty()) return;
  int count = loadTopic(st, topic);
  if (count == 0) {
    int result = 0;
    messageBox(st, " OK ", 49, 71, " kein Hilfe-Text vorhanden ", 1, 40, 228, result,
               st.saveBuffer);
    return;
  }
  WindowKit& kit = st.kit;
  int handle = 0;
  std::string title = "Hilfe " + std::string(11, ' ') + '\x18' + ' ' + '\x19' + "  Esc=Ende";
  openWindow(kit, 10, 12, 65, 27, 49, 0x70, title, handle, &st.saveBuffer);

  int last = 0;
  for (int i = 1; i <= kPageLines && i <= count; ++i) {
    if (isEndMark(st.textLines[size_t(i)])) break;
    printMarked(kit, handle, 1, i, 0x70, st.textLines[size_t(i)]);
    last = i;
  }
  ViewerMouse mouse;
  st.platform.input.wheel = 0;
  for (;;) {
    int k = nextKeyOrClick(st, mouse);
    if (k == key::Esc || k == key::Enter || k == kClick) break;
    if (k == key::Down) {
      if (last + 1 > count || st.textLines[size_t(last + 1)] == kEndMark) continue;
      ++last;
      scrollWindow(kit, handle, 1, 0);
      printMarked(kit, handle, 1, kPageLines, 0x70, st.textLines[size_t(last)]);
    } else if (k == key::Up) {
      if (last - kPageLines < 1) continue;
      --last;
      scrollWindow(kit, handle, 1, 1);
      printMarked(kit, handle, 1, 0, 0x70, st.textLines[size_t(last - kPageLines)]);
    }
  }
  closeWindow(kit, handle);
}

}  // namespace vemo
