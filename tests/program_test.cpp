// The whole program in-process on the bundled data: how a run ends and what it leaves
// in the settings file.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "state/settings.h"

namespace vemo {
namespace {

// A scratch copy of the run directory as the working directory of one test.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_.copyFromRunDir({"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"}); }
  static std::string settingsBytes() { return testing::readFile("C1.PDT"); }

  testing::TempDir dir_{testing::WorkingDir::Enter};
};

// The script's input, then the user closes the window.
class ClosingDisplay : public Display {
 public:
  explicit ClosingDisplay(std::string_view script) : script_(script) {}
  void present(const Screen& s, const TextScreen& t) override { script_.present(s, t); }
  void poll(InputState& input, bool wait) override {
    if (script_.linesLeft() == 0) throw CloseRequested{};
    script_.poll(input, wait);
  }
  bool mouseDriverPresent() const override { return true; }
  void showPointer(bool) override {}
  VideoAdapter videoAdapter() const override { return VideoAdapter::VgaColour; }

 private:
  HeadlessDisplay script_;
};

int run(Display& display) {
  Platform platform;
  platform.display = &display;
  return runProgram(platform);
}

TEST_F(ProgramRun, ClosingTheWindowInADialogEndsLikeEnde) {
  // next place, then the main menu is open when the window is closed
  ClosingDisplay display("key Tab\nkey Tab\nkey Enter\nkey Shift+Tab\nkey Shift+Tab\nkey Enter\n");
  EXPECT_EQ(run(display), 0);
  std::string bytes = settingsBytes();
  ASSERT_EQ(bytes.size(), 128u);
  ProgramSettings s = decodeSettings(bytes);
  EXPECT_EQ(std::string(s.delimiterText.data() + 19, 6), "01062 ");
  EXPECT_EQ(s.delimiterText[0], ';');
}

TEST_F(ProgramRun, EndeKeepsReservedBytesAndWritesTheHomeWindow) {
  ProgramSettings start = defaultSettings();
  start.homeWest = 1;
  start.homeNorth = 2;
  start.homeEast = 3;
  start.homeSouth = 4;
  setText(start.reserved32, "ab");
  setText(start.reserved70, "cd");
  setText(start.reserved125, "ef");
  setText(start.delimiterText, ",");
  writeSettingsFile("C1.PDT", start);

  // main menu, then "Ende" (the fifth entry)
  HeadlessDisplay display("key Enter\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
  EXPECT_EQ(run(display), 0);
  ProgramSettings end = decodeSettings(settingsBytes());
  EXPECT_FLOAT_EQ(end.homeWest, 5.7f);
  EXPECT_FLOAT_EQ(end.homeNorth, 55.3f);
  EXPECT_FLOAT_EQ(end.homeEast, 15.5f);
  EXPECT_FLOAT_EQ(end.homeSouth, 47.0f);
  EXPECT_EQ(getText(end.reserved32), "ab");
  EXPECT_EQ(getText(end.reserved70), "cd");
  EXPECT_EQ(getText(end.reserved125), "ef");
  EXPECT_EQ(std::string(end.delimiterText.data(), 19), "," + std::string(18, ' '));
  EXPECT_EQ(std::string(end.delimiterText.data() + 19, 6), "01001 ");
}

}  // namespace
}  // namespace vemo
