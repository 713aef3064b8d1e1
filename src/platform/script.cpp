// Parsing the headless runner's scripts into commands.
#include "platform/script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/cp437.h"

namespace vemo {

namespace {

// A named key with the codes it gives plain and with each prefix (0 = not allowed).
struct NamedKey {
  std::string_view name;
  int plain, shift, ctrl, alt;
};

constexpr int sc(int scan) {
  return scan << 8;
}

constexpr std::array<NamedKey, 15> kNamedKeys = {{
    {"Enter", key::Enter, key::Enter, 10, sc(28)},
    {"Esc", key::Esc, key::Esc, key::Esc, sc(1)},
    {"Space", key::Space, key::Space, key::Space, key::Space},
    {"Tab", key::Tab, key::ShiftTab, sc(148), sc(165)},
    {"Backspace", key::Backspace, key::Backspace, 127, sc(14)},
    {"Delete", key::Delete, key::Delete, sc(147), sc(163)},
    {"Insert", key::Insert, key::Insert, sc(146), sc(162)},
    {"Up", key::Up, key::Up, sc(141), sc(152)},
    {"Down", key::Down, key::Down, sc(145), sc(160)},
    {"Left", key::Left, key::Left, sc(115), sc(155)},
    {"Right", key::Right, key::Right, sc(116), sc(157)},
    {"PgUp", key::PgUp, key::PgUp, sc(132), sc(153)},
    {"PgDn", key::PgDn, key::PgDn, sc(118), sc(161)},
    {"Home", key::Home, key::Home, sc(119), sc(151)},
    {"End", key::End, key::End, sc(117), sc(159)},
}};

// Scan codes of the letter keys a..z, for Alt+letter.
constexpr std::array<int, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

enum class Prefix { None, Shift, Ctrl, Alt };

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// The code page 437 byte of a text holding exactly one character, or -1.
int singleCharacter(std::string_view utf8) {
  auto chars = decodeUtf8(utf8);
  if (chars.size() != 1) return -1;
  int byte = unicodeToCp437(chars[0]);
  return byte > 0 ? byte : -1;
}

int functionKeyCode(int n, Prefix prefix) {
  switch (prefix) {
    case Prefix::None:
      return key::F1 + sc(n - 1);
    case Prefix::Shift:
      return key::ShiftF1 + sc(n - 1);
    case Prefix::Ctrl:
      return key::CtrlF1 + sc(n - 1);
    case Prefix::Alt:
      return key::AltF1 + sc(n - 1);
  }
  return -1;
}

int characterKeyCode(int ch, Prefix prefix) {
  bool letter = ch < 128 && std::isalpha(ch);
  bool digit = ch < 128 && std::isdigit(ch);
  switch (prefix) {
    case Prefix::None:
      return ch;
    case Prefix::Shift:
      return letter ? std::toupper(ch) : ch;
    case Prefix::Ctrl:
      return letter ? std::tolower(ch) - 'a' + 1 : -1;
    case Prefix::Alt:
      if (letter) return sc(kLetterScan[size_t(std::tolower(ch) - 'a')]);
      if (digit) return sc(ch == '0' ? 129 : 120 + ch - '1');
      return -1;
  }
  return -1;
}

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
  if (verb == "type") {
    size_t at = line.find("type") + 4;
    if (at >= line.size()) return "type needs a text";
    std::string_view text = line.substr(at + 1);
    for (char32_t c : decodeUtf8(text)) {
      int byte = unicodeToCp437(c);
      if (byte <= 0) return "type: a character code page 437 lacks";
      cmd.keys.push_back(byte);
    }
    if (cmd.keys.empty()) return "type needs a text";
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
    if (args.size() != 1) return "key needs one key name";
    int code = scriptKeyCode(args[0]);
    if (code < 0) return "unknown key \"" + std::string(args[0]) + "\"";
    cmd.keys.push_back(code);
    out.push_back(cmd);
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
  Prefix prefix = Prefix::None;
  constexpr std::array<std::pair<std::string_view, Prefix>, 3> kPrefixes = {
      {{"Shift+", Prefix::Shift}, {"Ctrl+", Prefix::Ctrl}, {"Alt+", Prefix::Alt}}};
  for (auto [text, p] : kPrefixes) {
    if (name.size() > text.size() && equalsNoCase(name.substr(0, text.size()), text)) {
      prefix = p;
      name.remove_prefix(text.size());
      break;
    }
  }
  for (const NamedKey& k : kNamedKeys) {
    if (!equalsNoCase(name, k.name)) continue;
    switch (prefix) {
      case Prefix::None:
        return k.plain;
      case Prefix::Shift:
        return k.shift;
      case Prefix::Ctrl:
        return k.ctrl;
      case Prefix::Alt:
        return k.alt;
    }
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    if (auto n = number(name.substr(1), 1, 10)) return functionKeyCode(*n, prefix);
  }
  int ch = singleCharacter(name);
  return ch < 0 ? -1 : characterKeyCode(ch, prefix);
}

bool parseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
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
