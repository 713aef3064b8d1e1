// The window kit driven by scripted input through the headless display: focus and
// activation by keyboard and mouse, input-field editing, pick lists, pop-up restore,
// colour-marked printing and scrolling.
#include "windowkit/windowkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/headless_display.h"
#include "platform/platform.h"

namespace vemo {
namespace {

struct Kit {
  Platform platform;
  std::unique_ptr<HeadlessDisplay> display;
  WindowKit kit;
  int window = 0;

  explicit Kit(const std::string& script) {
    display = std::make_unique<HeadlessDisplay>(script);
    platform.display = display.get();
    setupWindowKit(kit, platform);
  }
  // A pop-up dialog at columns 11-60, rows 6-25 whose interior starts at pixel (88, 84).
  void openDialog(SaveBuffer& save) {
    openWindow(kit, 11, 6, 60, 25, 49, 0x70, "Test", window, &save);
  }
  // The screen pixel of an interior cell's centre.
  static int cellX(int column) { return 88 + column * 8 + 4; }
  static int cellY(int row) { return 84 + row * 14 + 7; }
  std::string rowText(int screenRow, int from, int count) const {
    std::string s;
    for (int c = from; c < from + count; ++c)
      s += static_cast<char>(platform.text.at(c, screenRow).ch);
    return s;
  }
};

struct Ev {
  int field;
  bool activated;
  int key;
};

void expectEvents(Kit& k, const std::vector<Ev>& expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    FormEvent e = waitEvent(k.kit);
    EXPECT_EQ(e.field, expected[i].field) << "event " << i;
    EXPECT_EQ(e.activated, expected[i].activated) << "event " << i;
    EXPECT_EQ(e.key, expected[i].key) << "event " << i;
  }
}

TEST(WindowKit, KeyboardMovesFocusInIdOrderAndActivates) {
  // Field 3 is never added: Tab skips it and wraps from 4 to 1.
  Kit k("key Tab\nkey Tab\nkey Tab\nkey Shift+Tab\nkey Enter\nkey Space\nkey Esc\nkey F1\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 4, 1);
  addButton(k.kit, 1, 1, 1, 0, 0, kOkPictures);
  addTextButton(k.kit, 2, 10, 1, 0x71, " zwei ", 0x74);
  addCheckBox(k.kit, 4, 1, 5, 0x70, "Haken", 0x71, 0);
  expectEvents(k, {{2, false, key::Tab},
                   {4, false, key::Tab},
                   {1, false, key::Tab},
                   {4, false, key::ShiftTab},
                   {4, true, key::Enter},
                   {4, true, key::Space},
                   {4, false, key::Esc},
                   {4, false, key::F1}});
  EXPECT_EQ(fieldValue(k.kit, 4), 0);  // ticked by Enter, cleared by Space
  EXPECT_EQ(k.kit.form.focus, 4);
  // The focused text button shows in its highlight colour.
  setFocus(k.kit, 2);
  EXPECT_EQ(k.platform.text.at(12 + 10, 7 + 1).attr, 0x74);
}

TEST(WindowKit, UpAndDownMoveTheFocusWhereTheFieldDoesNotUseThem) {
  // Button 1, input field 2, check box 3: Down and Up move like Tab and Shift+Tab,
  // wrapping. Number field 4 counts with them and pick list 5 moves its line there: the
  // focus stays on them.
  for (int start : {1, 4}) {
    SCOPED_TRACE(start);
    Kit k(start == 1 ? "key Down\nkey Down\nkey Up\nkey Up\nkey Up\nkey Down\nkey Down\n"
                       "key Down\nkey Tab\n"
                     : "key Up\nkey Up\nkey Down\n");
    SaveBuffer save;
    k.openDialog(save);
    std::vector<std::string> list = {"eins", "zwei", "drei"};
    beginForm(k.kit, k.window, 5, start);
    addButton(k.kit, 1, 1, 1, 0, 0, kOkPictures);
    addInputField(k.kit, 2, 2, 5, "Ort :", 0x71, 0x71, "", "abc");
    addCheckBox(k.kit, 3, 1, 7, 0x70, "Haken", 0x71, 0);
    addNumberField(k.kit, 4, 1, 9, 10, 5, 0x71, "N:");
    addPickList(k.kit, 5, list,
                {.column = 1,
                 .row = 11,
                 .columnWidth = 6,
                 .rows = 3,
                 .columns = 1,
                 .first = 0,
                 .count = 3,
                 .colour = 0x71});
    if (start == 1) {
      expectEvents(k, {{2, false, key::Down},
                       {3, false, key::Down},
                       {2, false, key::Up},
                       {1, false, key::Up},
                       {5, false, key::Up},
                       {5, false, key::Down},
                       {5, false, key::Down},
                       {5, false, key::Down},
                       {1, false, key::Tab}});
      EXPECT_EQ(fieldValue(k.kit, 5), 3);  // from line 1 down to the last, no further
    } else {
      expectEvents(k, {{4, false, key::Up}, {4, false, key::Up}, {4, false, key::Down}});
      EXPECT_EQ(fieldValue(k.kit, 4), 6);
    }
  }
}

TEST(WindowKit, SpaceIsReportedWhenTheFormReservesIt) {
  Kit k("key Space\nkey Enter\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addButton(k.kit, 1, 1, 1, 0, 0, kMenuPictures);
  reserveSpaceKey(k.kit);
  expectEvents(k, {{1, false, key::Space}, {1, true, key::Enter}});
}

TEST(WindowKit, RadioGroupsFollowArrowsAndActivation) {
  Kit k("key Down\nkey Down\nkey Up\nkey Enter\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 4, 1);
  addOption(k.kit, 1, 1, 1, 0x70, "eins", 0x71, 1, 1);
  addOption(k.kit, 2, 1, 2, 0x70, "zwei", 0x71, 1, 0);
  addOption(k.kit, 3, 1, 3, 0x70, "drei", 0x71, 1, 0);
  addButton(k.kit, 4, 1, 5, 2, 0, kCheckBoxPictures);  // another group: untouched
  expectEvents(k, {{2, false, key::Down}, {3, false, key::Down}, {2, false, key::Up}});
  EXPECT_EQ(fieldValue(k.kit, 1), 0);
  EXPECT_EQ(fieldValue(k.kit, 2), 1);
  EXPECT_EQ(fieldValue(k.kit, 3), 0);
  EXPECT_EQ(fieldValue(k.kit, 4), 0);
  expectEvents(k, {{2, true, key::Enter}});
  EXPECT_EQ(fieldValue(k.kit, 2), 1);
}

TEST(WindowKit, InputFieldEditing) {
  struct Case {
    const char* name;
    std::string start, allowed, script, expected;
  };
  const std::vector<Case> cases = {
      {"typing into blanks", "      ", "", "type abc\n", "abc   "},
      {"insert in the middle", "abef  ", "", "key Home\nkey Right\nkey Right\ntype cd\n", "abcdef"},
      {"insert drops the last cell", "abcdef", "", "key Home\ntype X\n", "Xabcde"},
      {"overwrite after Insert", "abcdef", "", "key Home\nkey Insert\ntype XY\n", "XYcdef"},
      {"backspace and delete", "abcdef", "", "key End\nkey Backspace\nkey Home\nkey Delete\n",
       "bcdf  "},
      {"backspace at the start does nothing", "abc   ", "", "key Home\nkey Backspace\n", "abc   "},
      {"typing stops at the last cell", "   ", "", "type abcd\n", "abd"},
      {"filter refuses other characters", "      ", "0123456789", "type 1a2-3\n", "123   "},
      {"umlauts are one byte", "    ", "", "type Mü\n", std::string("M\x81  ")},
      // A paste types its characters at the cursor, in the field's mode, up to the last
      // cell and the first character code page 437 lacks.
      {"Ctrl+V pastes at the cursor", "ab    ", "",
       "clipboard XY\nkey Home\nkey Right\nkey Ctrl+V\n", "aXYb  "},
      {"Shift+Insert pastes over in overwrite mode", "abcdef", "",
       "clipboard XY\nkey Home\nkey Insert\nkey Shift+Insert\n", "XYcdef"},
      {"a paste stops at the last cell", "ab    ", "", "clipboard 123456789\nkey End\nkey Ctrl+V\n",
       "ab1234"},
      {"a paste takes only the allowed characters", "      ", "0123456789",
       "clipboard 8x0-33 1\nkey Ctrl+V\n", "80331 "},
      {"a paste ends at a character code page 437 lacks", "      ", "",
       "clipboard Mü€nchen\nkey Ctrl+V\n", std::string("M\x81    ")},
      {"an empty clipboard pastes nothing", "ab    ", "", "key Ctrl+V\n", "ab    "},
  };
  for (const Case& c : cases) {
    Kit k(c.script + "key Enter\n");
    SaveBuffer save;
    k.openDialog(save);
    std::string bound = c.start;
    beginForm(k.kit, k.window, 1, 1);
    addInputField(k.kit, 1, 2, 2, "Ort / PLZ :", 0x71, 0x71, c.allowed, c.start, &bound);
    FormEvent e;
    do e = waitEvent(k.kit);
    while (!e.activated);
    EXPECT_EQ(e.key, key::Enter) << c.name;
    EXPECT_EQ(fieldText(k.kit, 1), c.expected) << c.name;
    EXPECT_EQ(bound, c.expected) << c.name;
    // the buffer sits one blank after the label and shows on the text screen
    EXPECT_EQ(k.rowText(7 + 2, 12 + 14, static_cast<int>(c.expected.size())), c.expected) << c.name;
  }
}

TEST(WindowKit, PickListScrollsByKeysAndPages) {
  // 2 rows x 2 columns over 9 names; the trailing blank entries are not lines.
  std::vector<std::string> names = {"anna", "bert", "carl", "dora", "emil", "frau",
                                    "gert", "hans", "ida",  "    ", ""};
  Kit k(
      "key Down\nkey Right\nkey PgDn\nkey PgDn\nkey PgDn\nkey End\nkey Down\nkey PgUp\nkey Home\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addPickList(k.kit, 1, names,
              {.column = 1,
               .row = 4,
               .columnWidth = 6,
               .rows = 2,
               .columns = 2,
               .first = 0,
               .count = static_cast<int>(names.size()),
               .colour = 0x74});
  auto step = [&](int line, const std::string& firstRow) {
    FormEvent e = waitEvent(k.kit);
    EXPECT_EQ(e.field, 1);
    EXPECT_FALSE(e.activated);
    EXPECT_EQ(fieldValue(k.kit, 1), line) << "after key " << e.key;
    EXPECT_EQ(k.rowText(7 + 4, 12 + 1, 12), firstRow) << "after key " << e.key;
  };
  step(3, "anna  bert  ");  // Down: one row
  step(4, "anna  bert  ");  // Right: one entry
  step(8, "emil  frau  ");  // PgDn: a page
  step(9, "gert  hans  ");  // PgDn: to the last line; the view stops where it is full
  step(9, "gert  hans  ");  // PgDn at the end
  step(9, "gert  hans  ");  // End
  step(9, "gert  hans  ");  // Down past the end
  step(5, "carl  dora  ");  // PgUp
  step(1, "anna  bert  ");  // Home
  // The cursor line shows in the swapped colour, the others in the list's colour.
  EXPECT_EQ(k.platform.text.at(12 + 1, 7 + 4).attr, 0x47);
  EXPECT_EQ(k.platform.text.at(12 + 7, 7 + 4).attr, 0x74);
}

TEST(WindowKit, PasteEndsAtALineBreakAndTheMiddleButtonTakesThePrimarySelection) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(parseScript("key Ctrl+V\nkey Enter\n", commands, error));
  ScriptCommand middle = commands[0];
  middle.keys = {key::PastePrimary};
  commands.insert(commands.begin() + 1, middle);
  Kit k("");
  k.display = std::make_unique<HeadlessDisplay>(std::move(commands));
  k.platform.display = k.display.get();
  k.display->setClipboardText("01067\r\nDresden");
  k.display->setPrimarySelectionText("-Nord\tx");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addInputField(k.kit, 1, 2, 2, "", 0x71, 0x71, "", std::string(12, ' '));
  waitForActivation(k.kit);
  EXPECT_EQ(fieldText(k.kit, 1), "01067-Nord  ");
}

TEST(WindowKit, CtrlCCopiesTheInputFieldInUtf8) {
  Kit k("key Ctrl+C\ntype Gro\xc3\x9f \nkey Ctrl+C\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addInputField(k.kit, 1, 2, 2, "", 0x71, 0x71, "", std::string(8, ' '));
  expectEvents(k, {{1, false, key::CtrlC}});
  EXPECT_EQ(k.display->clipboardText(), "") << "a blank field copies nothing";
  for (int i = 0; i < 5; ++i) waitEvent(k.kit);
  expectEvents(k, {{1, false, key::CtrlC}});
  EXPECT_EQ(k.display->clipboardText(), "Groß");
}

TEST(WindowKit, F1PressesTheHelpButtonAndLeavesTheFocus) {
  Kit k("key F1\nkey F1\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 3, 1);
  addInputField(k.kit, 1, 2, 2, "", 0x71, 0x71, "", std::string(8, ' '));
  addButton(k.kit, 2, 2, 4, 0, 0, kOkPictures);
  addButton(k.kit, 3, 20, 4, 0, 0, kHelpPictures);
  expectEvents(k, {{3, true, key::F1}});
  EXPECT_EQ(focusedField(k.kit), 1);
  beginForm(k.kit, k.window, 1, 1);  // a window without a help button
  addButton(k.kit, 1, 2, 4, 0, 0, kOkPictures);
  expectEvents(k, {{1, false, key::F1}});
}

TEST(WindowKit, TheWheelMovesThePickListUnderThePointerThreeRowsANotch) {
  // 2 rows x 2 columns over 9 names: three rows a notch reach the last view at once.
  std::vector<std::string> names = {"anna", "bert", "carl", "dora", "emil",
                                    "frau", "gert", "hans", "ida"};
  Kit k(
      "mouse 300 300\nwheel -1\n"  // beside the list, the focus on the button: nothing
      "key Tab\n"
      "mouse 100 259\nwheel -1\nwheel -1\nwheel 1\n"  // over the list (its first row)
      "key Enter\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 2, 2);
  addPickList(k.kit, 1, names,
              {.column = 1,
               .row = 12,
               .columnWidth = 6,
               .rows = 2,
               .columns = 2,
               .first = 0,
               .count = static_cast<int>(names.size()),
               .colour = 0x74});
  addButton(k.kit, 2, 30, 1, 0, 0, kOkPictures);
  expectEvents(k, {{1, false, key::Tab}, {1, false, 0}});
  EXPECT_EQ(k.rowText(7 + 12, 12 + 1, 12), "gert  hans  ");
  EXPECT_EQ(fieldValue(k.kit, 1), 7) << "the cursor follows onto the lines shown";
  expectEvents(k, {{1, false, 0}});  // already at the end: the second notch moves nothing
  EXPECT_EQ(k.rowText(7 + 12, 12 + 1, 12), "anna  bert  ");
  EXPECT_EQ(fieldValue(k.kit, 1), 4);
  expectEvents(k, {{1, true, key::Enter}});
}

TEST(WindowKit, OneButtonBoxesCloseWithEscAndOptionallyAClickBeside) {
  Kit k("key Esc\nclick 20 20\nclick 150 100\nclick 20 20\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addButton(k.kit, 1, 7, 1, 0, 0, kOkPictures);
  // Each click is two lines, press and release; a wait ends with the press it takes.
  waitForActivation(k.kit);  // Esc
  EXPECT_EQ(k.display->linesLeft(), 6u);
  waitForActivation(k.kit);  // the click beside it does not count, the one on OK does
  EXPECT_EQ(k.display->linesLeft(), 3u);
  reportClicksOutside(k.kit);
  waitForActivation(k.kit);  // now the click beside it does
  EXPECT_EQ(k.display->linesLeft(), 1u);
}

TEST(WindowKit, PickListOfBlankEntriesHasLineOne) {
  std::vector<std::string> names(20);
  Kit k("key Down\nkey Enter\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 1, 1);
  addPickList(k.kit, 1, names,
              {.column = 1,
               .row = 4,
               .columnWidth = 11,
               .rows = 4,
               .columns = 5,
               .first = 0,
               .count = 20,
               .colour = 0x74});
  expectEvents(k, {{1, false, key::Down}, {1, true, key::Enter}});
  EXPECT_EQ(fieldValue(k.kit, 1), 1);
}

TEST(WindowKit, MouseClickFocusesAndActivates) {
  // Interior of the dialog starts at pixel (88, 84); cells are 8 x 14.
  const std::string script =
      "click 150 100\n"        // the OK picture at column 7, row 1 (56 x 26 from 144, 98)
      "click 300 100\n"        // nothing there
      "click 300 147\n"        // number field position 3 (label "N:" at 20, positions from 24)
      "click 220 189\n"        // the input field's third cell (column 16, row 7)
      "click 100 273\n"        // pick list line 2 (column 1, row 13)
      "click 100 273 right\n"  // right button, released before the caller looks
      "mouse 100 273\n";       // the script goes on while the caller reads the mouse
  Kit k(script);
  SaveBuffer save;
  k.openDialog(save);
  std::vector<std::string> list = {"eins", "zwei"};
  beginForm(k.kit, k.window, 5, 2);
  addButton(k.kit, 1, 7, 1, 0, 0, kOkPictures);
  addLabel(k.kit, 1, 7, 0, 0x77, 0x7F, ".");
  addNumberField(k.kit, 2, 20, 4, 5, 1, 0x71, "N:");
  addInputField(k.kit, 3, 2, 7, "Ort / PLZ :", 0x71, 0x71, "", "abcdefghij");
  addPickList(k.kit, 4, list,
              {.column = 1,
               .row = 12,
               .columnWidth = 5,
               .rows = 2,
               .columns = 1,
               .first = 0,
               .count = 2,
               .colour = 0x71});
  addTextButton(k.kit, 5, 30, 1, 0x71, " ok ", 0x74);
  expectEvents(k, {{1, true, 0}, {2, true, 0}, {3, false, 0}, {4, true, 0}, {0, false, 0}});
  EXPECT_EQ(fieldValue(k.kit, 2), 3);
  EXPECT_EQ(fieldValue(k.kit, 3), 3);  // cursor on the third cell
  EXPECT_EQ(fieldValue(k.kit, 4), 2);
  EXPECT_EQ(k.kit.form.focus, 4);
  EXPECT_EQ(mouseStatus(k.kit).buttons, 2);
}

TEST(WindowKit, PointerVisibilityReachesTheBackend) {
  Kit k("");
  EXPECT_TRUE(k.display->pointerShown()) << "shown once the kit is set up";
  hideMouse(k.kit);
  EXPECT_FALSE(k.display->pointerShown());
  showMouse(k.kit);
  EXPECT_TRUE(k.display->pointerShown());
}

TEST(WindowKit, PopUpsRestoreScreenAndTextCellsExactly) {
  Kit k("");
  int permanent = 0;
  openWindow(k.kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", permanent);
  printText(k.kit, permanent, 0, 3, 0x74, "Hamburg");
  for (int i = 0; i < 5000; ++i)
    setPixel(k.platform.screen, (i * 37) % 640, (i * 91) % 480, uint8_t(i % 16));
  const std::vector<uint8_t> pixels = k.platform.screen.pixels;
  const TextScreen text = k.platform.text;

  SaveBuffer save;
  int outer = 0, inner = 0;
  openWindow(k.kit, 40, 5, 79, 33, 54, 0xFD, "", outer, &save);  // shadow reaches column 80
  printMarked(k.kit, outer, 1, 2, 0xFC, "    Computer aktiv   ");
  openWindow(k.kit, 50, 10, 70, 20, 182, 0x4F, "W A R N U N G ! ! !", inner, &save);
  EXPECT_NE(inner, outer);
  EXPECT_NE(k.platform.screen.pixels, pixels);
  closeWindow(k.kit, inner);
  closeWindow(k.kit, outer);
  EXPECT_EQ(k.platform.screen.pixels, pixels);
  for (size_t i = 0; i < text.cells.size(); ++i) {
    ASSERT_EQ(k.platform.text.cells[i].ch, text.cells[i].ch) << "cell " << i;
    ASSERT_EQ(k.platform.text.cells[i].attr, text.cells[i].attr) << "cell " << i;
  }
  EXPECT_TRUE(save.areas.empty());
  // A closed handle is free again; the permanent window is untouched by the pop-ups.
  EXPECT_FALSE(windowOpen(k.kit, outer));
  EXPECT_TRUE(windowOpen(k.kit, permanent));
}

TEST(WindowKit, PrintMarkedSwitchesAttributes) {
  Kit k("");
  int w = 0;
  openWindow(k.kit, 10, 12, 65, 27, 49, 0x70, "Hilfe", w);
  printMarked(k.kit, w, 1, 1, 0, "ab\\s74cd\\s70e\\sZZ\\s1");
  // interior starts at column 11, row 13
  EXPECT_EQ(k.rowText(14, 12, 11), "abcde\\sZZ\\s");
  const int expected[] = {0x70, 0x70, 0x74, 0x74, 0x70, 0x70};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(k.platform.text.at(12 + i, 14).attr, expected[i]) << i;
  // The pixels follow the attribute: background grey, the glyph of 'c' in red.
  int x = (12 + 2 - 1) * 8, y = (14 - 1) * 14;
  bool red = false;
  for (int dy = 0; dy < 14; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      uint8_t px = getPixel(k.platform.screen, x + dx, y + dy);
      EXPECT_TRUE(px == 7 || px == 4);
      red = red || px == 4;
    }
  EXPECT_TRUE(red);
}

TEST(WindowKit, ScrollMovesTextAndPixelsAndBlanksTheNewLine) {
  Kit k("");
  int w = 0;
  openWindow(k.kit, 46, 7, 80, 29, 2, 0x70, "", w);
  for (int r = 0; r < 21; ++r) printText(k.kit, w, 0, r, 0x70, "Zeile " + std::to_string(r));
  std::vector<uint8_t> row5(k.platform.screen.pixels.begin() + (7 + 5) * 14 * 640,
                            k.platform.screen.pixels.begin() + (7 + 6) * 14 * 640);
  scrollWindow(k.kit, w, 1, 0);
  EXPECT_EQ(k.rowText(8, 47, 7), "Zeile 1");
  EXPECT_EQ(k.rowText(28, 47, 7), "       ");
  std::vector<uint8_t> row4(k.platform.screen.pixels.begin() + (7 + 4) * 14 * 640,
                            k.platform.screen.pixels.begin() + (7 + 5) * 14 * 640);
  EXPECT_EQ(row4, row5);
  scrollWindow(k.kit, w, 2, 1);
  EXPECT_EQ(k.rowText(8, 47, 7), "       ");
  EXPECT_EQ(k.rowText(10, 47, 7), "Zeile 1");
  EXPECT_EQ(k.platform.text.at(46, 8).ch, 186);  // the frame stays
}

TEST(WindowKit, MessageBoxWaitsForItsButtonAndKeepsTheForm) {
  Kit k("key Tab\nkey Enter\nkey Tab\n");
  SaveBuffer save;
  k.openDialog(save);
  beginForm(k.kit, k.window, 2, 1);
  addButton(k.kit, 1, 1, 1, 0, 0, kOkPictures);
  addButton(k.kit, 2, 10, 1, 0, 0, kCancelPictures);
  const std::vector<uint8_t> pixels = k.platform.screen.pixels;
  SaveBuffer busy;
  EXPECT_EQ(messageBox(k.kit, " OK ", 49, 0x47, " kein Hilfe-Text vorhanden ", busy, 40, 228), 1);
  EXPECT_EQ(k.platform.screen.pixels, pixels);
  expectEvents(k, {{2, false, key::Tab}});  // the dialog's form is back
}

}  // namespace
}  // namespace vemo
