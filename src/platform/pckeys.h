// The PC keyboard as the program sees it: the code every key gives, plain and with
// Shift, Ctrl or Alt, as a code page 437 character (ASCII for the control keys) or the
// scan code of an extended key times 256; and the names of the keys. The window backend
// turns real key presses into codes here, the script runner key names.
#pragma once

#include <string_view>

namespace vemo {

// Key codes as form events report them: a code page 437 character 1..255, or the
// scan code of an extended key times 256.
namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
inline constexpr int ShiftTab = 15 << 8;
inline constexpr int F1 = 59 << 8;       // F1..F10: scan codes 59..68
inline constexpr int ShiftF1 = 84 << 8;  // Shift+F1..F10: 84..93 (Shift+F10 = 0x5D00)
inline constexpr int CtrlF1 = 94 << 8;   // Ctrl+F1..F10: 94..103
inline constexpr int AltF1 = 104 << 8;   // Alt+F1..F10: 104..113
inline constexpr int Home = 71 << 8, Up = 72 << 8, PgUp = 73 << 8, Left = 75 << 8;
inline constexpr int Right = 77 << 8, End = 79 << 8, Down = 80 << 8, PgDn = 81 << 8;
inline constexpr int Insert = 82 << 8, Delete = 83 << 8;
inline constexpr int AltD = 0x20 << 8, AltN = 0x31 << 8, AltV = 0x2F << 8;
inline constexpr int CtrlC = 3, CtrlV = 22;
// Codes beyond the PC's own, for the desktop's paste keys: Shift+Insert (the PC gives it
// as Insert) and the middle mouse button, which pastes the primary selection.
inline constexpr int ShiftInsert = 0xF0 << 8, PastePrimary = 0xF1 << 8;
inline constexpr bool isExtended(int code) {
  return code >= 256;
}
inline constexpr int scanCode(int code) {
  return code >> 8;
}
}  // namespace key

// The keys that have a name rather than a character; F1 to F10 follow each other.
enum class PcKey {
  Enter,
  Esc,
  Space,
  Tab,
  Backspace,
  Delete,
  Insert,
  Up,
  Down,
  Left,
  Right,
  PgUp,
  PgDn,
  Home,
  End,
  F1,
  F10 = F1 + 9,
};

enum class KeyModifier { None, Shift, Ctrl, Alt };

// The code of a named key with a modifier, or -1 where the PC gives none.
int pcKeyCode(PcKey k, KeyModifier modifier);
// The code of a character key (a code page 437 byte) with a modifier: Shift upper-cases
// letters, Ctrl gives the control characters of letters, Alt the scan codes of letters
// and digits; -1 where the PC gives none.
int pcCharacterCode(int ch, KeyModifier modifier);

// The code of a key written by name: "Enter", "PgDn", "F5", a single character (UTF-8),
// each optionally after "Shift+", "Ctrl+" or "Alt+", names without regard to case; -1
// for anything else.
int keyCodeOfName(std::string_view name);

}  // namespace vemo
