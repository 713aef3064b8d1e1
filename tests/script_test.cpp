// The headless runner's script parser and how the headless display applies scripts.
#include "platform/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "platform/headless_display.h"
#include "platform/inkey.h"
#include "platform/platform.h"

namespace vemo {
namespace {

// A character key is its code page 437 code, while an extended key has its scan code in the high
// byte and zero below, so Up is 72 << 8 = 4800h and cannot collide with the letter H. Key names
// ignore case, as "enter" shows; a single letter keeps it unless Shift raises it.
TEST(ScriptKeys, NamesAndPrefixesGiveFormEventCodes) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"Enter", 13},
      {"Esc", 27},
      {"Space", 32},
      {"Tab", 9},
      {"Backspace", 8},
      {"Delete", 83 << 8},
      {"Up", 72 << 8},
      {"Down", 80 << 8},
      {"Left", 75 << 8},
      {"Right", 77 << 8},
      {"PgUp", 73 << 8},
      {"PgDn", 81 << 8},
      {"Home", 71 << 8},
      {"End", 79 << 8},
      {"F1", 59 << 8},
      {"F10", 68 << 8},
      {"Shift+F1", 84 << 8},
      {"Shift+F10", 0x5D00},
      {"Ctrl+F1", 94 << 8},
      {"Alt+F10", 113 << 8},
      {"Shift+Tab", 15 << 8},
      {"Alt+N", 0x3100},
      {"Alt+d", 0x2000},
      {"Alt+V", 0x2F00},
      {"Alt+1", 120 << 8},
      {"Ctrl+A", 1},
      {"Ctrl+z", 26},
      {"Shift+a", 'A'},
      {"a", 'a'},
      {"#", '#'},
      {"ü", 0x81},
      {"ß", 0xE1},
      {"enter", 13},
  };
  for (const Case& c : cases) EXPECT_EQ(scriptKeyCode(c.name), c.code) << c.name;
  // -1 marks a refusal, which no real code can equal. F0 and F11 lie just outside the function
  // keys known here, "Shift+" lacks its key, and the euro sign has no code in page 437.
  for (const char* bad : {"Zz", "F0", "F11", "Ctrl+1", "Alt+ü", "Shift+", "€", ""})
    EXPECT_EQ(scriptKeyCode(bad), -1) << bad;
}

// Six command lines yield seven commands because the click becomes two. The last line has no
// newline and must still be parsed.
TEST(ScriptParse, CommandsCommentsAndClickStates) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(
      parseScript("# start\n\n  key Enter # confirm\r\ntype Bäh #1\n"
                  "mouse 10 20 1\nclick 639 479 right\nscreenshot s.png\n"
                  "textdump t.txt",
                  cmds, error))
      << error;
  ASSERT_EQ(cmds.size(), 7u);
  EXPECT_EQ(cmds[0].keys, std::vector<int>{13});
  // Comment and blank lines count too, so errors can name the line as an editor shows it.
  EXPECT_EQ(cmds[0].line, 3);
  // In typed text "#" is an ordinary character, unlike after a key name, and the UTF-8 umlaut
  // arrives as one key, 84h.
  EXPECT_EQ(cmds[1].keys, (std::vector<int>{'B', 0x84, 'h', ' ', '#', '1'}));
  EXPECT_EQ(cmds[2].op, ScriptOp::Mouse);
  EXPECT_EQ(cmds[2].mouse.buttons, 1);
  EXPECT_EQ(cmds[3].mouse.buttons, 2);  // click: press ...
  EXPECT_EQ(cmds[4].mouse.buttons, 0);  // ... and release, a state of its own
  EXPECT_EQ(cmds[4].mouse.x, 639);
  EXPECT_EQ(cmds[5].op, ScriptOp::Screenshot);
  EXPECT_EQ(cmds[6].file, "t.txt");
}

TEST(ScriptParse, ExpectTakesTheRestOfTheLineAndExpectPixelItsNumbers) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(
      parseScript("expect Haupt-Menü # no comment\nexpect-pixel 639 479 15 # one\n", cmds, error))
      << error;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].op, ScriptOp::Expect);
  // The text is converted to code page 437 while parsing, since it is later compared with the
  // character codes in the text cells.
  EXPECT_EQ(cmds[0].text, "Haupt-Men\x81 # no comment");
  EXPECT_EQ(cmds[1].op, ScriptOp::ExpectPixel);
  EXPECT_EQ(cmds[1].x, 639);
  EXPECT_EQ(cmds[1].y, 479);
  EXPECT_EQ(cmds[1].colour, 15);
  EXPECT_EQ(cmds[1].line, 2);
}

// A run line's command is the rest of the line as the shell is to read it, UTF-8 and "#"
// included; one without a command is refused.
TEST(ScriptParse, RunTakesTheRestOfTheLine) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(parseScript("run  test -e Größe # no comment\n", cmds, error)) << error;
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].op, ScriptOp::Run);
  // Of the two blanks after "run" the first separates and the second belongs to the command.
  EXPECT_EQ(cmds[0].text, " test -e Größe # no comment");
  EXPECT_FALSE(parseScript("key Enter\nrun   \n", cmds, error));
  // rfind from position 0 can match at the very start only, so this checks the prefix.
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

TEST(ScriptParse, FaultyLineIsNamedAndNothingIsKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"key Enter\nkey Zz\n", "line 2: "},
      {"jump 1 2", "line 1: "},
      {"key", "line 1: "},
      {"key Enter Esc", "line 1: "},
      {"key Tab 0", "line 1: "},
      {"key Tab 100", "line 1: "},
      {"key Tab 2 3", "line 1: "},
      {"\nmouse 640 0", "line 2: "},
      {"mouse 1 2 4", "line 1: "},
      {"mouse -1 2", "line 1: "},
      {"click 1 2 left", "line 1: "},
      {"mouse 1", "line 1: "},
      {"screenshot", "line 1: "},
      {"type", "line 1: "},
      {"type €", "line 1: "},
      {"expect", "line 1: "},
      {"expect €", "line 1: "},
      {"expect-pixel 1 2", "line 1: "},
      {"expect-pixel 1 480 0", "line 1: "},
      {"expect-pixel 1 2 16", "line 1: "},
      {"wheel", "line 1: "},
      {"wheel 0", "line 1: "},
      {"wheel -100", "line 1: "},
      {"wheel 1 2", "line 1: "},
  };
  for (auto [script, prefix] : cases) {
    // The vector starts with one element so that the final size tells the outcomes apart: 0 would
    // mean it was cleared, 2 that a partial result was appended.
    std::vector<ScriptCommand> cmds(1);
    std::string error;
    EXPECT_FALSE(parseScript(script, cmds, error)) << script;
    EXPECT_TRUE(error.starts_with(prefix)) << script << " -> " << error;
    EXPECT_EQ(cmds.size(), 1u) << "the caller's commands stay as they were";
  }
  // The display parses in its constructor, so a faulty script stops before any of its lines has
  // run.
  EXPECT_THROW(HeadlessDisplay("key Zz"), std::invalid_argument);
}

TEST(ScriptParse, DisplayNames) {
  VideoAdapter a{};
  ASSERT_TRUE(videoAdapterOfName("hercules+vga", a));
  EXPECT_EQ(a, VideoAdapter::HerculesVga);
  ASSERT_TRUE(videoAdapterOfName("ega-mono", a));
  EXPECT_EQ(a, VideoAdapter::EgaMono);
  EXPECT_FALSE(videoAdapterOfName("vga", a));
}

// A platform driven by a script, as the window kit's tests use it.
struct Scripted {
  // The platform holds the address of the display beside it, so a Scripted must stay where it was
  // built: in a copy, p.display would still point at the old object's display.
  explicit Scripted(std::string_view script, HeadlessOptions o = {}) : display(script, o) {
    p.display = &display;
  }
  // Declared before p, and therefore destroyed after it, so the pointer in p outlives nothing it
  // refers to.
  HeadlessDisplay display;
  Platform p;
};

TEST(Headless, NextLineOnlyAfterTheProgramHasSeenTheInput) {
  Scripted s("type ab\nmouse 5 6 1\nkey Esc\n");
  EXPECT_EQ(pollKey(s.p), 'a');
  EXPECT_EQ(pollKey(s.p), 'b');
  EXPECT_EQ(pollKey(s.p), 0);  // the mouse line applies; no key yet
  EXPECT_EQ(pollKey(s.p), 0);  // the mouse is unread: the script waits for the program
  EXPECT_EQ(s.display.linesLeft(), 1u);
  // Reading the mouse is what releases the script; the Esc line can apply from here on.
  MouseState m = readMouse(s.p);
  EXPECT_EQ(m.x, 5);
  EXPECT_EQ(m.buttons, 1);
  EXPECT_EQ(waitKey(s.p), key::Esc);
  EXPECT_THROW(waitKey(s.p), ScriptEnded);
}

// The queue is empty before every wait, so the three presses are not queued as a block: the
// display hands over the next one when the program asks again.
TEST(Headless, KeyWithACountGivesEachPressOnceTheLastWasRead) {
  Scripted s("key Tab 3 # the fourth field\nkey Enter\n");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.p.input.keys.size(), 0u);
    EXPECT_EQ(waitKey(s.p), key::Tab);
  }
  EXPECT_EQ(waitKey(s.p), key::Enter);
  EXPECT_THROW(waitKey(s.p), ScriptEnded);
}

TEST(Headless, UsedUpScriptEndsTheRunAtTheNextWait) {
  Scripted s("key a\n");
  EXPECT_EQ(pollKey(s.p), 'a');
  EXPECT_EQ(pollKey(s.p), 0);  // reads that do not wait get nothing new ...
  EXPECT_EQ(readMouse(s.p).buttons, 0);
  EXPECT_THROW(waitKey(s.p), ScriptEnded);  // ... the next wait ends the run
  Scripted polling("");
  // The loop has no exit but the exception, so a display that failed to throw would hang this test
  // instead of failing it.
  EXPECT_THROW(for (;;) pollKey(polling.p), ScriptEnded);  // and a program that only polls ends too
}

TEST(Headless, ClickIsTwoStatesAndWaitInputReturnsOnEach) {
  Scripted s("click 100 200\n");
  // The wait returns with the press still unread. Reading it lets the second wait move on to the
  // release, which keeps the position of the click.
  waitInput(s.p);
  EXPECT_EQ(readMouse(s.p).buttons, 1);
  waitInput(s.p);
  MouseState up = readMouse(s.p);
  EXPECT_EQ(up.buttons, 0);
  EXPECT_EQ(up.y, 200);
  EXPECT_THROW(waitInput(s.p), ScriptEnded);
}

TEST(Headless, ClipboardLinesRunAtOnceAndTheWheelIsInput) {
  // The clipboard's text is kept as UTF-8, characters code page 437 lacks included.
  Scripted s(
      "clipboard 80331 M\xc3\xbcnchen \xe2\x82\xac\nwheel -3\nexpect-clipboard copied\nkey a\n");
  // The clipboard line needs no reading by the program, so this single wait passes it and returns
  // at the wheel line.
  waitInput(s.p);
  EXPECT_EQ(s.display.clipboardText(), "80331 M\xc3\xbcnchen \xe2\x82\xac");
  readMouse(s.p);
  EXPECT_EQ(takeWheel(s.p), -3);
  EXPECT_EQ(takeWheel(s.p), 0) << "taken once";
  for (int i = 0; i < 50; ++i) ASSERT_EQ(pollKey(s.p), 0) << "held until the clipboard holds it";
  s.display.setClipboardText("copied");
  EXPECT_EQ(waitKey(s.p), 'a');
}

// Unlike pollKey, which holds the script at an unread mouse state, waitKey moves past both states
// by itself; otherwise this wait could not reach the key.
TEST(Headless, WaitKeySkipsMouseLinesItDoesNotRead) {
  Scripted s("mouse 1 1\nmouse 2 2\nkey x\n");
  EXPECT_EQ(waitKey(s.p), 'x');
}

TEST(Headless, ExpectLetsPollsPassUntilTheTextStandsInOneRow) {
  Scripted s("expect Menü\nkey a\nexpect-pixel 3 4 9\nkey b\n");
  // Expectations are checked against the attached screen and text, so attaching comes before the
  // first poll.
  s.display.attach(s.p.screen, s.p.text);
  // Fifty polls stay below the bound at which an unmet expectation fails.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(pollKey(s.p), 0);
  // Columns 79 and 80 of row 1 followed by columns 1 and 2 of row 2 would read as the word if the
  // search ran on across the row end.
  s.p.text.at(79, 1).ch = 'M';  // "Menü" split over two rows is not met
  s.p.text.at(80, 1).ch = 'e';
  s.p.text.at(1, 2).ch = 'n';
  s.p.text.at(2, 2).ch = 0x81;
  EXPECT_EQ(pollKey(s.p), 0);
  s.p.text.at(3, 2).ch = 'n';
  s.p.text.at(4, 2).ch = 0x81;
  s.p.text.at(2, 2).ch = 'e';
  s.p.text.at(1, 2).ch = 'M';
  EXPECT_EQ(pollKey(s.p), 'a');  // met: the next line applies in the same poll
  EXPECT_EQ(pollKey(s.p), 0);
  s.p.screen.pixels[pixelIndex(3, 4)] = 9;
  EXPECT_EQ(waitKey(s.p), 'b');
}

TEST(Headless, UnmetExpectFailsNamingItsLine) {
  {
    Scripted s("key a\nexpect-pixel 0 0 5\nkey b\n");
    s.display.attach(s.p.screen, s.p.text);
    EXPECT_EQ(waitKey(s.p), 'a');
    try {
      waitKey(s.p);  // nothing ever draws: the wait ends after the bounded polls
      FAIL() << "the wait did not end";
    } catch (const ScriptExpectFailed& e) {
      EXPECT_EQ(e.line, 2);
      EXPECT_NE(e.message.find("expect-pixel 0 0 5"), std::string::npos) << e.message;
    }
  }
  // At the program's own end the screen it ended with decides at once.
  Scripted ended("expect Ende\n");
  ended.display.attach(ended.p.screen, ended.p.text);
  // finish does not grant the further polls a wait would. The failed line stays pending, which is
  // why the same display can finish properly once the word has been written below.
  EXPECT_THROW(ended.display.finish(), ScriptExpectFailed);
  ended.p.text.at(10, 34).ch = 'E';
  ended.p.text.at(11, 34).ch = 'n';
  ended.p.text.at(12, 34).ch = 'd';
  ended.p.text.at(13, 34).ch = 'e';
  ended.display.finish();
  EXPECT_EQ(ended.display.linesLeft(), 0u);
}

TEST(Headless, MouseLimitsAndDriverOption) {
  // Without a driver the display reports no mouse, yet the script's mouse line still applies and
  // can be read.
  Scripted s("mouse 600 10\n", {.mouse = false, .adapter = VideoAdapter::Cga});
  EXPECT_FALSE(s.display.mouseDriverPresent());
  EXPECT_EQ(s.display.videoAdapter(), VideoAdapter::Cga);
  s.p.mouseLimitLeft = 2;
  s.p.mouseLimitRight = 358;
  // The limits were set after the script was loaded and still hold: x 600 is clamped to 358 when
  // the mouse is read.
  EXPECT_EQ(readMouse(s.p).x, 358);
}

TEST(Headless, OutputsRunAtOnceWithTheCurrentScreen) {
  testing::TempDir dir;
  auto png = (dir / "s.png").string(), txt = (dir / "t.txt").string();
  Scripted s("screenshot " + png + "\ntextdump " + txt + "\nkey q\n");
  s.display.attach(s.p.screen, s.p.text);
  s.p.screen.pixels[0] = 15;
  s.p.text.at(1, 1).ch = 0x84;  // ä
  s.p.text.at(80, 34).ch = 'Z';
  EXPECT_EQ(pollKey(s.p), 'q');  // both outputs ran, then the key line
  EXPECT_EQ(s.display.linesLeft(), 0u);

  std::ifstream t(txt);
  std::vector<std::string> lines;
  for (std::string line; std::getline(t, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 34u);
  // The umlaut is two bytes in UTF-8 but one column, so 79 blanks complete the 80 columns.
  // Trailing blanks are kept in the dump.
  EXPECT_EQ(lines[0], "ä" + std::string(79, ' '));
  EXPECT_EQ(lines[33], std::string(79, ' ') + "Z");

  const std::string bytes = testing::readFile(png);
  // The PNG signature and the header chunk take 8 + 25 = 33 bytes; asserting more keeps the substr
  // calls below within the string.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Width and height are big-endian: 0280h is 640 and 01E0h is 480. The explicit length is needed
  // because the literal begins with a zero byte.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8));  // 640 x 480
}

TEST(Headless, RefreshPresentsOnlyOnChange) {
  Scripted s("key a\n");
  presentNow(s.p);
  EXPECT_EQ(s.display.presents(), 1);
  presentNow(s.p);
  refreshDisplay(s.p);
  EXPECT_EQ(s.display.presents(), 1);
  // Raising the counter is enough to cause a present, although no pixel differs here.
  ++s.p.screen.changes;
  waitKey(s.p);  // presents before waiting
  EXPECT_EQ(s.display.presents(), 2);
}

TEST(Inkey, ExtendedKeysAsZeroAndScanCode) {
  // The length 2 is given because the leading zero would otherwise end the string at once. H is
  // 72, the scan code of Up.
  EXPECT_EQ(inkeyText(key::Up), std::string("\0H", 2));
  EXPECT_EQ(inkeyText('a'), "a");
  EXPECT_EQ(inkeyText(0), "");
  // Nine keys after Shift+F1 is Shift+F10: 84 + 9 = 93 = 5Dh. The code must survive the way
  // through the two-character text and back.
  EXPECT_EQ(keyCodeOfInkey(inkeyText(key::ShiftF1 + (9 << 8))), 0x5D00);
}

}  // namespace
}  // namespace vemo
