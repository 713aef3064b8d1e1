// The help viewer on a small help table: the first page below the empty top row, line
// scrolling both ways up to the end mark, colour marks and a topic that is not there.
#include "help/help.h"

#include <gtest/gtest.h>

#include "map_rig.h"
#include "platform/display.h"

namespace vemo {
namespace {

using testing::MapRig;

// The viewer's window: columns 10-65, rows 12-27.
constexpr int kLeft = 10, kTop = 12;

void addTopic(MapRig& rig, const char* topic, int lines) {
  ProgramState& st = *rig.st;
  for (int i = 1; i <= lines + 1; ++i) {
    HelpLine row;
    setText(row.THEMA, topic);
    row.ZEILE = static_cast<int16_t>(i);
    setText(row.HELPMSG, i > lines ? std::string("XXXXX") : "  Zeile " + std::to_string(i));
    insert(st.tables, kHelpTable, row);
  }
}

// A help table with topics of 5 and 20 lines, each ending in its end mark.
void prepare(MapRig& rig) {
  createDatabase("VEMO3HLP.MDB", {"HelpText"});
  open(rig.st->tables, "VEMO3HLP.MDB", "HelpText", Layout::HelpLine, kHelpTable);
  addTopic(rig, "Kurz", 5);
  addTopic(rig, "Lang", 20);
  HelpLine marked;
  setText(marked.THEMA, "Farbe");
  setText(marked.HELPMSG, "vor \\s74rot\\s70 nach");
  insert(rig.st->tables, kHelpTable, marked);
}

std::string row(const MapRig& rig, int r) {
  return testing::textAt(rig.platform, kLeft, kTop, 1, r, 8);
}

// Shows the topic with the keys of the script; the script ends while the viewer waits.
void show(MapRig& rig, const char* topic) {
  EXPECT_THROW(showHelp(*rig.st, topic), ScriptEnded);
}

std::string keys(const char* name, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += std::string("key ") + name + "\n";
  return s;
}

TEST(HelpViewer, ShortTopicFillsItsRowsAndDoesNotScroll) {
  MapRig rig(keys("Down", 2) + keys("Up", 2));
  prepare(rig);
  show(rig, " Kurz ");
  EXPECT_EQ(row(rig, 0), std::string(8, ' '));
  EXPECT_EQ(row(rig, 1), "Zeile 1 ");
  EXPECT_EQ(row(rig, 5), "Zeile 5 ");
  EXPECT_EQ(row(rig, 6), std::string(8, ' '));
}

TEST(HelpViewer, LongTopicScrollsToItsEndMarkAndBack) {
  const struct {
    int down, up;
    int firstShown;  // line in row 0; 0: the empty top row
  } cases[] = {{7, 0, 7}, {8, 0, 7}, {8, 7, 0}, {8, 9, 0}, {3, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.down) + " down, " + std::to_string(c.up) + " up");
    MapRig rig(keys("Down", c.down) + keys("Up", c.up));
    prepare(rig);
    show(rig, "Lang");
    EXPECT_EQ(row(rig, 0), c.firstShown == 0 ? std::string(8, ' ')
                                             : "Zeile " + std::to_string(c.firstShown) + " ");
    const int last = c.firstShown + 13;
    EXPECT_EQ(row(rig, 13).substr(0, 6 + std::to_string(last).size()),
              "Zeile " + std::to_string(last));
  }
}

TEST(HelpViewer, ColourMarksSetTheAttributeAndAreNotShown) {
  MapRig rig("key x\n");
  prepare(rig);
  show(rig, "Farbe");
  EXPECT_EQ(testing::textAt(rig.platform, kLeft, kTop, 1, 1, 12), "vor rot nach");
  const TextCell before = rig.platform.text.at(kLeft + 2, kTop + 2);
  const TextCell red = rig.platform.text.at(kLeft + 2 + 4, kTop + 2);
  const TextCell after = rig.platform.text.at(kLeft + 2 + 8, kTop + 2);
  EXPECT_EQ(before.attr, 0x70);
  EXPECT_EQ(red.attr, 0x74);
  EXPECT_EQ(after.attr, 0x70);
}

TEST(HelpViewer, TopicAfterEveryOtherGivesTheMessage) {
  MapRig rig("");
  prepare(rig);
  show(rig, "Zzz");
  std::string screen;
  for (const TextCell& c : rig.platform.text.cells) screen += static_cast<char>(c.ch);
  EXPECT_NE(screen.find(" kein Hilfe-Text vorhanden "), std::string::npos);
}

TEST(HelpViewer, EscOrEnterCloseAndRestoreTheScreen) {
  MapRig rig("key Esc\nkey Enter\n");
  prepare(rig);
  const std::string before = rig.textCells();
  showHelp(*rig.st, "Kurz");
  EXPECT_EQ(rig.textCells(), before);
  showHelp(*rig.st, "Lang");
  EXPECT_EQ(rig.textCells(), before);
  showHelp(*rig.st, "   ");  // a blank name returns at once, reading no key
}

// A help opened by a mouse click in a menu is left by a click: a press of either button
// after the buttons were up closes it; the button still held from the opening press
// does not.
TEST(HelpViewer, AClickClosesButNotTheButtonThatOpenedIt) {
  {
    MapRig rig("mouse 100 100 1\nmouse 120 100 1\n");
    prepare(rig);
    show(rig, "Kurz");  // still open when the script ends
  }
  for (const char* click : {"click 100 100", "click 100 100 right"}) {
    MapRig rig(std::string("mouse 100 100 1\nmouse 100 100 0\n") + click + "\n");
    prepare(rig);
    const std::string before = rig.textCells();
    showHelp(*rig.st, "Lang");
    EXPECT_EQ(rig.textCells(), before) << click;
  }
}

}  // namespace
}  // namespace vemo
