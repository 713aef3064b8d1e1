// The headless backend: the screen stays in memory and input comes from a script.
// Whenever the program polls or waits and has seen the current input (no key queued,
// the mouse read since it changed), the next script line is applied; screenshot and
// text-dump lines run at once and the line after them follows. An expect line holds the
// script back: polls pass unchanged until its text or pixel is on the screen, and a
// run whose expectation stays unmet for kExpectPolls polls ends with ScriptExpectFailed.
// A used-up script ends the run (ScriptEnded) at the program's next wait for input. A run
// line holds the script back until the program waits for input (it passes the polls that
// do not wait) and runs its command there, where the program holds nothing others need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/script.h"

namespace vemo {

// Polls an expect line waits at most.
inline constexpr int kExpectPolls = 100000;

// An expect line that was not met: within kExpectPolls polls, or before the program ended.
struct ScriptExpectFailed {
  int line = 0;         // line number in the script
  std::string message;  // what was expected, in UTF-8
};

struct HeadlessOptions {
  bool mouse = true;  // false: no mouse driver present
  VideoAdapter adapter = VideoAdapter::VgaColour;
};

// The adapter of a --display name (hercules, cga, ega-mono, ega-colour, mcga, vga-mono,
// vga-colour, hercules+vga); false for an unknown name.
bool videoAdapterOfName(std::string_view name, VideoAdapter& adapter);

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(std::vector<ScriptCommand> commands, HeadlessOptions options = {});
  // Parses the script text; throws std::invalid_argument("line N: ...") when it is faulty.
  explicit HeadlessDisplay(std::string_view script, HeadlessOptions options = {});

  // The screen that screenshots and text dumps show (present() also sets it).
  void attach(const Screen& screen, const TextScreen& text);

  void present(const Screen& screen, const TextScreen& text) override;
  void poll(InputState& input, bool wait) override;
  bool mouseDriverPresent() const override { return options_.mouse; }
  void showPointer(bool shown) override { pointerShown_ = shown; }
  bool pointerShown() const { return pointerShown_; }
  VideoAdapter videoAdapter() const override { return options_.adapter; }
  // An in-memory clipboard, set by the program (copy) and by clipboard lines; the
  // primary selection is set only by tests.
  std::string clipboardText() override { return clipboard_; }
  void setClipboardText(const std::string& utf8) override { clipboard_ = utf8; }
  std::string primarySelectionText() override { return primarySelection_; }
  void setPrimarySelectionText(const std::string& utf8) { primarySelection_ = utf8; }

  size_t linesLeft() const { return commands_.size() - next_; }
  // Writes the screenshots and text dumps that stand before the next input line and
  // passes the expect lines among them that are met, and at a wait (`waiting`) the run
  // lines; false when one is not met or not reached yet.
  bool runOutputs(bool waiting = false);
  // At the program's own end: the outputs and expectations that stand before the next
  // input line, on the screen it ended with. Throws ScriptExpectFailed for an unmet one.
  void finish();
  int presents() const { return presents_; }

 private:
  void apply(const ScriptCommand& cmd, InputState& input);
  void writeOutput(const ScriptCommand& cmd);
  void runCommand(const ScriptCommand& cmd) const;
  bool met(const ScriptCommand& expectation) const;
  [[noreturn]] void fail(const ScriptCommand& expectation, const std::string& why) const;

  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  HeadlessOptions options_;
  const Screen* screen_ = nullptr;
  const TextScreen* text_ = nullptr;
  int presents_ = 0;
  int expectPolls_ = 0;  // polls the current expect line has waited
  bool pointerShown_ = false;
  int idlePolls_ = 0;  // reads without waiting since the script was used up
  std::string clipboard_, primarySelection_;
};

// The text screen as 34 lines of 80 characters in UTF-8, each ended by a line feed.
std::string textDump(const TextScreen& text);

}  // namespace vemo
