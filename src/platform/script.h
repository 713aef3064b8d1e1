// The script language of the headless runner: one command a line, parsed completely
// before anything runs so that a faulty script changes nothing.
//
//   key NAME [N]       Enter Esc Space Tab Backspace Delete Insert Up Down Left Right PgUp
//                      PgDn Home End F1..F10, optionally Shift+, Alt+ or Ctrl+ in front;
//                      or one character (Alt+ and Ctrl+ take letters, Alt+ also digits);
//                      N times (1..99) as N lines of it would give it
//   type TEXT          every character of TEXT (the rest of the line) as a key
//   mouse X Y [B]      pointer to screen pixel X, Y with buttons B held (0, 1 left, 2 right)
//   click X Y [right]  press and release there (two input states)
//   screenshot FILE    the screen as a 640 x 480 PNG
//   textdump FILE      the text screen as 34 lines of 80 characters, UTF-8
//   expect TEXT        input polls pass until TEXT (the rest of the line) stands in one row
//                      of the text screen; then the next line applies
//   expect-pixel X Y C the same until screen pixel X, Y has colour C (0..15)
//   wheel N            turns the mouse wheel N notches (1..99 up, -1..-99 down)
//   clipboard TEXT     the clipboard holds TEXT (the rest of the line, UTF-8) from now on
//   expect-clipboard TEXT  input polls pass until the clipboard holds exactly TEXT
//   run COMMAND        at the program's next wait for input, COMMAND (the rest of the
//                      line) through /bin/sh, as another program acting meanwhile; an
//                      exit status other than 0 ends the run as an unmet expect line
//
// A line whose first non-blank character is "#" is a comment, as is anything from a word
// beginning with "#" after the arguments of key, mouse, click, screenshot, textdump and
// expect-pixel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace vemo {

enum class ScriptOp {
  Keys,
  Mouse,
  Screenshot,
  Textdump,
  Expect,
  ExpectPixel,
  Wheel,
  Clipboard,
  ExpectClipboard,
  Run
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Keys;
  std::vector<int> keys;  // Keys: the codes queued together
  MouseState mouse;       // Mouse: the new pointer state
  std::string file;       // Screenshot, Textdump
  std::string text;       // Expect: code page 437 bytes to find in one text row;
                          // Clipboard, ExpectClipboard: the clipboard's text in UTF-8;
                          // Run: the command, UTF-8
  int wheel = 0;          // Wheel: notches, + up
  int x = 0, y = 0;       // ExpectPixel: the screen pixel ...
  int colour = 0;         // ... and the colour it must have
  int line = 0;           // line number in the script, from 1
};

// The key code of a key name as the script writes it, or -1 when there is none.
int scriptKeyCode(std::string_view name);

// Parses a whole script. On a faulty line returns false with `error` = "line N: ...".
bool parseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace vemo
