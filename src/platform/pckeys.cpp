// The PC key table: the codes of the named keys with each modifier, and of the letter
// and digit keys with Ctrl and Alt.
#include "platform/pckeys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/cp437.h"

namespace vemo {

namespace {

// Turns a key and a modifier into one int code, either from an enum or from a written name.
// keyCodeOfName strips one modifier prefix, then tries the named keys, F1 to F10 and a single
// character in that order, and hands the result to pcKeyCode or pcCharacterCode. Both of these
// answer from constant tables and arithmetic on scan codes, so there is no state and calls may
// come in any order. A character stays below 256 and a scan code sits in the bits above, so the
// two cannot collide.
constexpr int sc(int scan) {
  return scan << 8;
}

// A named key: its name and the codes it gives plain and with each modifier (0 = none).
struct NamedKey {
  std::string_view name;
  int plain, shift, ctrl, alt;
};

// In the order of PcKey.
constexpr std::array<NamedKey, 15> kNamedKeys = {{
    {"Enter", key::Enter, key::Enter, 10, sc(28)},
    {"Esc", key::Esc, key::Esc, key::Esc, sc(1)},
    {"Space", key::Space, key::Space, key::Space, key::Space},
    {"Tab", key::Tab, key::ShiftTab, sc(148), sc(165)},
    {"Backspace", key::Backspace, key::Backspace, 127, sc(14)},
    {"Delete", key::Delete, key::Delete, sc(147), sc(163)},
    {"Insert", key::Insert, key::ShiftInsert, sc(146), sc(162)},
    {"Up", key::Up, key::Up, sc(141), sc(152)},
    {"Down", key::Down, key::Down, sc(145), sc(160)},
    {"Left", key::Left, key::Left, sc(115), sc(155)},
    {"Right", key::Right, key::Right, sc(116), sc(157)},
    {"PgUp", key::PgUp, key::PgUp, sc(132), sc(153)},
    {"PgDn", key::PgDn, key::PgDn, sc(118), sc(161)},
    {"Home", key::Home, key::Home, sc(119), sc(151)},
    {"End", key::End, key::End, sc(117), sc(159)},
}};
// pcKeyCode indexes the table by enum value and keyCodeOfName casts an index back to PcKey, so a
// key added before F1 needs its row at the same place. This catches a wrong count, not a wrong
// order.
static_assert(kNamedKeys.size() == static_cast<size_t>(PcKey::F1));

// Scan codes of the letter keys a..z, for Alt+letter.
constexpr std::array<int, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Relies on the ten scan codes of each modifier being consecutive: Shift+F10 is 84 + 9 = 93,
// shifted to 0x5D00. n must be 1 to 10.
int functionKeyCode(int n, KeyModifier modifier) {
  switch (modifier) {
    case KeyModifier::None:
      return key::F1 + sc(n - 1);
    case KeyModifier::Shift:
      return key::ShiftF1 + sc(n - 1);
    case KeyModifier::Ctrl:
      return key::CtrlF1 + sc(n - 1);
    case KeyModifier::Alt:
      return key::AltF1 + sc(n - 1);
  }
  return -1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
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

// 1..10 for "F1".."F10" (any case), else 0.
int functionKeyNumber(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
  // The whole rest must be a number, so "F5x" is refused, and so is "F11".
  if (ec != std::errc() || end != name.data() + name.size() || n < 1 || n > 10) return 0;
  return n;
}

}  // namespace

int pcKeyCode(PcKey k, KeyModifier modifier) {
  int index = static_cast<int>(k);
  int first = static_cast<int>(PcKey::F1);
  if (index >= first) return functionKeyCode(index - first + 1, modifier);
  const NamedKey& named = kNamedKeys[static_cast<size_t>(index)];
  int code = 0;
  switch (modifier) {
    case KeyModifier::None:
      code = named.plain;
      break;
    case KeyModifier::Shift:
      code = named.shift;
      break;
    case KeyModifier::Ctrl:
      code = named.ctrl;
      break;
    case KeyModifier::Alt:
      code = named.alt;
      break;
  }
  return code > 0 ? code : -1;
}

int pcCharacterCode(int ch, KeyModifier modifier) {
  // The test for ASCII comes first, so accented letters of code page 437 count as neither letter
  // nor digit and have no Ctrl or Alt code.
  bool letter = ch < 128 && std::isalpha(ch);
  bool digit = ch < 128 && std::isdigit(ch);
  switch (modifier) {
    case KeyModifier::None:
      return ch;
    case KeyModifier::Shift:
      return letter ? std::toupper(ch) : ch;
    case KeyModifier::Ctrl:
      // Ctrl+C gives 3, the value of key::CtrlC.
      return letter ? std::tolower(ch) - 'a' + 1 : -1;
    case KeyModifier::Alt:
      if (letter) return sc(kLetterScan[size_t(std::tolower(ch) - 'a')]);
      // The digit row runs 1 to 9 and then 0: Alt+1 is 120, Alt+9 is 128, Alt+0 is 129.
      if (digit) return sc(ch == '0' ? 129 : 120 + ch - '1');
      return -1;
  }
  return -1;
}

int keyCodeOfName(std::string_view name) {
  KeyModifier modifier = KeyModifier::None;
  constexpr std::array<std::pair<std::string_view, KeyModifier>, 3> kPrefixes = {
      {{"Shift+", KeyModifier::Shift}, {"Ctrl+", KeyModifier::Ctrl}, {"Alt+", KeyModifier::Alt}}};
  for (auto [text, m] : kPrefixes) {
    // Something must follow the prefix, so "Ctrl+" alone is not stripped and ends as -1. Only one
    // prefix is taken: "Ctrl+Alt+X" leaves "Alt+X", which matches nothing.
    if (name.size() > text.size() && equalsNoCase(name.substr(0, text.size()), text)) {
      modifier = m;
      name.remove_prefix(text.size());
      break;
    }
  }
  for (size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (equalsNoCase(name, kNamedKeys[i].name)) return pcKeyCode(static_cast<PcKey>(i), modifier);
  }
  if (int n = functionKeyNumber(name)) {
    return pcKeyCode(static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1), modifier);
  }
  int ch = singleCharacter(name);
  return ch < 0 ? -1 : pcCharacterCode(ch, modifier);
}

}  // namespace vemo
