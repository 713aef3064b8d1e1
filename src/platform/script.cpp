// Parsing the headless runner's scripts into commands.
#include "platform/script.h"

#include <charconv>
#include <optional>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace vemo {

namespace {

// Splits at blanks and tabs only and yields no empty word, which is why parseLine may look at the
// first character of a word unchecked. The words are views into `text` and hold only as long as it
// does.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The whole word must be a decimal number within low..high, both included: "12x", an overflowing
// value and, with high 639, "640" all give nullopt.
std::optional<int> number(std::string_view word, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Parses one line; returns an error text, or "" when the line was understood.
std::string parseLine(std::string_view line, int lineNo, std::vector<ScriptCommand>& out) {
  auto all = words(line);
  if (all.empty() || all[0][0] == '#') return "";
  std::string_view verb = all[0];

  ScriptCommand cmd;
  cmd.line = lineNo;
  if (verb == "clipboard" || verb == "expect-clipboard" || verb == "run") {
    // The text is the rest of the line and stays UTF-8, as a desktop's clipboard and the
    // shell hold it; a clipboard's text may be empty, a command may not.
    size_t at = line.find(verb) + verb.size();
    cmd.text = std::string(at < line.size() ? line.substr(at + 1) : std::string_view());
    if (verb == "run") {
      cmd.op = ScriptOp::Run;
      if (cmd.text.find_first_not_of(" \t") == std::string::npos) return "run needs a command";
    } else {
      cmd.op = verb == "clipboard" ? ScriptOp::Clipboard : ScriptOp::ExpectClipboard;
    }
    out.push_back(cmd);
    return "";
  }
  if (verb == "type" || verb == "expect") {
    // The text is the rest of the line after the blank that follows the verb.
    size_t at = line.find(verb) + verb.size();
    std::string_view text = at < line.size() ? line.substr(at + 1) : std::string_view();
    std::string bytes;
    for (char32_t c : decodeUtf8(text)) {
      int byte = unicodeToCp437(c);
      if (byte <= 0) return std::string(verb) + ": a character code page 437 lacks";
      bytes += static_cast<char>(byte);
    }
    if (bytes.empty()) return std::string(verb) + " needs a text";
    if (verb == "type") {
      for (char b : bytes) cmd.keys.push_back(static_cast<uint8_t>(b));
    } else {
      cmd.op = ScriptOp::Expect;
      cmd.text = bytes;
    }
    out.push_back(cmd);
    return "";
  }

  // The other commands take words; a word beginning with "#" after them is a comment.
  std::vector<std::string_view> args;
  for (size_t i = 1; i < all.size(); ++i) {
    if (all[i][0] == '#' && !(verb == "key" && i == 1)) break;
    args.push_back(all[i]);
  }

  if (verb == "key") {
    if (args.empty() || args.size() > 2) return "key needs one key name and may take a count";
    int code = scriptKeyCode(args[0]);
    if (code < 0) return "unknown key \"" + std::string(args[0]) + "\"";
    int times = 1;
    if (args.size() == 2) {
      auto n = number(args[1], 1, 99);
      if (!n) return "a key's count must be 1 to 99";
      times = *n;
    }
    cmd.keys.push_back(code);
    // One command a press, as on lines of their own: each is given only once the program
    // has read the one before, so that a drawing polling for Esc cannot swallow the rest.
    out.insert(out.end(), static_cast<size_t>(times), cmd);
  } else if (verb == "mouse" || verb == "click") {
    if (args.size() < 2 || args.size() > 3) return std::string(verb) + " needs X Y and one option";
    auto x = number(args[0], 0, kScreenWidth - 1);
    auto y = number(args[1], 0, kScreenHeight - 1);
    if (!x || !y) return "position outside the 640 x 480 screen";
    int buttons = verb == "click" ? 1 : 0;
    if (args.size() == 3) {
      if (verb == "click") {
        if (args[2] != "right") return "click takes only \"right\" after X Y";
        buttons = 2;
      } else {
        auto b = number(args[2], 0, 3);
        if (!b) return "buttons must be 0, 1, 2 or 3";
        buttons = *b;
      }
    }
    cmd.op = ScriptOp::Mouse;
    cmd.mouse = {*x, *y, buttons};
    out.push_back(cmd);
    if (verb == "click") {
      cmd.mouse.buttons = 0;
      out.push_back(cmd);
    }
  } else if (verb == "expect-pixel") {
    if (args.size() != 3) return "expect-pixel needs X Y and a colour";
    auto x = number(args[0], 0, kScreenWidth - 1);
    auto y = number(args[1], 0, kScreenHeight - 1);
    if (!x || !y) return "position outside the 640 x 480 screen";
    auto colour = number(args[2], 0, 15);
    if (!colour) return "colour must be 0 to 15";
    cmd.op = ScriptOp::ExpectPixel;
    cmd.x = *x, cmd.y = *y, cmd.colour = *colour;
    out.push_back(cmd);
  } else if (verb == "wheel") {
    auto n = args.size() == 1 ? number(args[0], -99, 99) : std::nullopt;
    if (!n || *n == 0) return "wheel needs a count of notches, 1 to 99 or -1 to -99";
    cmd.op = ScriptOp::Wheel;
    cmd.wheel = *n;
    out.push_back(cmd);
  } else if (verb == "screenshot" || verb == "textdump") {
    if (args.size() != 1) return std::string(verb) + " needs one file name";
    cmd.op = verb == "screenshot" ? ScriptOp::Screenshot : ScriptOp::Textdump;
    cmd.file = std::string(args[0]);
    out.push_back(cmd);
  } else {
    return "unknown command \"" + std::string(verb) + "\"";
  }
  return "";
}

}  // namespace

int scriptKeyCode(std::string_view name) {
  return keyCodeOfName(name);
}

// Commands collect in a local list and replace the caller's only after the last line parsed; on
// failure `commands` keeps its former contents.
bool parseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t start = 0;
  // With <= an empty text, or the rest after a final newline, counts as one more empty line, which
  // adds no command. The loop ends because `start` then passes the size.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Blanks and tabs alone separate words, so a carriage return left here would stick to the last
    // one and spoil a key name or number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNo;
    std::string problem = parseLine(line, lineNo, out);
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + problem;
      return false;
    }
    start = end + 1;
  }
  commands = std::move(out);
  return true;
}

}  // namespace vemo
