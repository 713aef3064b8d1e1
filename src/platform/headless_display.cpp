// The headless backend: applies script lines as input and writes screenshots and dumps.
#include "platform/headless_display.h"

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/png.h"

namespace vemo {

bool videoAdapterOfName(std::string_view name, VideoAdapter& adapter) {
  constexpr std::array<std::pair<std::string_view, VideoAdapter>, 8> kNames = {{
      {"hercules", VideoAdapter::Hercules},
      {"cga", VideoAdapter::Cga},
      {"ega-mono", VideoAdapter::EgaMono},
      {"ega-colour", VideoAdapter::EgaColour},
      {"mcga", VideoAdapter::Mcga},
      {"vga-mono", VideoAdapter::VgaMono},
      {"vga-colour", VideoAdapter::VgaColour},
      {"hercules+vga", VideoAdapter::HerculesVga},
  }};
  for (auto [text, value] : kNames) {
    if (text == name) {
      adapter = value;
      return true;
    }
  }
  return false;
}

namespace {

// Lines that give the program input; the others run at once, before the next of these.
bool isInput(ScriptOp op) {
  return op == ScriptOp::Keys || op == ScriptOp::Mouse || op == ScriptOp::Wheel;
}

std::vector<ScriptCommand> parseOrThrow(std::string_view script) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!parseScript(script, commands, error)) throw std::invalid_argument(error);
  return commands;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(std::vector<ScriptCommand> commands, HeadlessOptions options)
    : commands_(std::move(commands)), options_(options) {}

HeadlessDisplay::HeadlessDisplay(std::string_view script, HeadlessOptions options)
    : HeadlessDisplay(parseOrThrow(script), options) {}

void HeadlessDisplay::attach(const Screen& screen, const TextScreen& text) {
  screen_ = &screen;
  text_ = &text;
}

void HeadlessDisplay::present(const Screen& screen, const TextScreen& text) {
  attach(screen, text);
  ++presents_;
}

void HeadlessDisplay::poll(InputState& input, bool wait) {
  // Without waiting, nothing new is applied until the program has seen what it has.
  if (!wait && (!input.keys.empty() || !input.mouseSeen)) return;
  if (!runOutputs(wait)) return;  // an expectation not met yet: this poll passes
  if (next_ == commands_.size()) {
    // Used up: a read that does not wait gets nothing new, so the last line's work goes
    // on to the program's next wait, where the run ends (or after kExpectPolls reads
    // without a wait, for a program that only polls).
    if (wait || ++idlePolls_ > kExpectPolls) throw ScriptEnded{};
    return;
  }
  apply(commands_[next_++], input);
}

// Screenshot, dump and met expect lines run at once, up to the next input line.
bool HeadlessDisplay::runOutputs(bool waiting) {
  while (next_ < commands_.size() && !isInput(commands_[next_].op)) {
    const ScriptCommand& cmd = commands_[next_];
    if (cmd.op == ScriptOp::Run) {
      if (!waiting) {
        if (++expectPolls_ > kExpectPolls)
          fail(cmd, "no wait for input within " + std::to_string(kExpectPolls) + " polls");
        return false;
      }
      expectPolls_ = 0;
      runCommand(cmd);
    } else if (cmd.op == ScriptOp::Clipboard) {
      clipboard_ = cmd.text;
    } else if (cmd.op == ScriptOp::Expect || cmd.op == ScriptOp::ExpectPixel ||
               cmd.op == ScriptOp::ExpectClipboard) {
      if (!met(cmd)) {
        if (++expectPolls_ > kExpectPolls)
          fail(cmd, "not met within " + std::to_string(kExpectPolls) + " polls");
        return false;
      }
      expectPolls_ = 0;
    } else {
      writeOutput(cmd);
    }
    ++next_;
  }
  return true;
}

void HeadlessDisplay::finish() {
  // The program has ended: a run line left acts now, as at a wait.
  if (!runOutputs(true)) fail(commands_[next_], "not met when the program ended");
}

bool HeadlessDisplay::met(const ScriptCommand& expectation) const {
  if (expectation.op == ScriptOp::ExpectClipboard) return clipboard_ == expectation.text;
  if (expectation.op == ScriptOp::ExpectPixel) {
    if (!screen_) return false;
    return screen_->pixels[pixelIndex(expectation.x, expectation.y)] == expectation.colour;
  }
  if (!text_) return false;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) line += char(text_->at(column, row).ch);
    if (line.find(expectation.text) != std::string::npos) return true;
  }
  return false;
}

void HeadlessDisplay::runCommand(const ScriptCommand& cmd) const {
  std::cout.flush();
  const int status = std::system(cmd.text.c_str());
  if (status != 0)
    fail(cmd, "the command ended with status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status));
}

void HeadlessDisplay::fail(const ScriptCommand& expectation, const std::string& why) const {
  std::string what =
      expectation.op == ScriptOp::Run      ? "run " + expectation.text
      : expectation.op == ScriptOp::Expect ? "expect \"" + cp437ToUtf8(expectation.text) + "\""
      : expectation.op == ScriptOp::ExpectClipboard
          ? "expect-clipboard \"" + expectation.text + "\" (the clipboard holds \"" + clipboard_ +
                "\")"
          : "expect-pixel " + std::to_string(expectation.x) + " " + std::to_string(expectation.y) +
                " " + std::to_string(expectation.colour);
  throw ScriptExpectFailed{expectation.line, what + ": " + why};
}

void HeadlessDisplay::apply(const ScriptCommand& cmd, InputState& input) {
  if (cmd.op == ScriptOp::Keys) {
    input.keys.insert(input.keys.end(), cmd.keys.begin(), cmd.keys.end());
  } else if (cmd.op == ScriptOp::Wheel) {
    input.wheel += cmd.wheel;
    input.mouseSeen = false;
  } else {
    input.mouse = cmd.mouse;
    input.mouseSeen = false;
  }
}

void HeadlessDisplay::writeOutput(const ScriptCommand& cmd) {
  static const Screen kBlankScreen;
  static const TextScreen kBlankText;
  const Screen& screen = screen_ ? *screen_ : kBlankScreen;
  const TextScreen& text = text_ ? *text_ : kBlankText;
  bool ok;
  if (cmd.op == ScriptOp::Screenshot) {
    ok = writeScreenPng(cmd.file, screen);
  } else {
    std::ofstream file(cmd.file, std::ios::binary);
    file << textDump(text);
    file.close();  // a full disk may show only when the buffered bytes go out
    ok = !file.fail();
  }
  if (!ok) std::cerr << "line " << cmd.line << ": cannot write " << cmd.file << "\n";
}

std::string textDump(const TextScreen& text) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) line += char(text.at(column, row).ch);
    out += cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

}  // namespace vemo
