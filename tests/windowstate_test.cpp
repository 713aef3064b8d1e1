// The window's state file: what the reader takes and refuses, and the round trip through
// the file in the configuration directory.
#include "platform/windowstate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vemo {
namespace {

// Every text is parsed into a fresh state, so the loop checks the verdict and the effect of a
// refusal together. The values taken over are checked once, after the loop.
TEST(WindowStateText, TakesTheFivePairsAndRefusesAnythingElse) {
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"x 120\ny 80\nwidth 1280\nheight 960\nfullscreen 1\n", true},
      {"fullscreen 0\r\nheight 480\r\nwidth 640\r\ny -50\r\nx 2000", true},  // any order, CR LF
      {"", false},
      {"x 120\ny 80\nwidth 1280\nheight 960\n", false},                     // one missing
      {"x 120\ny 80\nwidth 1280\nheight 960\nfullscreen 1\nx 5\n", false},  // one twice
      {"x 120\ny 80\nwidth 639\nheight 960\nfullscreen 1\n", false},        // below the screen
      {"x 120\ny 80\nwidth 1280\nheight 99999\nfullscreen 0\n", false},
      {"x 12a\ny 80\nwidth 1280\nheight 960\nfullscreen 0\n", false},
      {"x 120\ny 80\nwidth 1280\nheight 960\nfullscreen 2\n", false},
      {"x 120\ny 80\nwidth 1280\nheight 960\nfullscreen 0\ncolour 3\n", false},
      {"x  120\ny 80\nwidth 1280\nheight 960\nfullscreen 0\n", false},
      {"\x89PNG\r\n\x1a\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WindowState state;
    // None of the texts gives a width of 7, so finding it afterwards shows that nothing was
    // stored, even where a good width of 1280 comes before the bad line, as with "fullscreen 2".
    state.width = 7;  // a refused text leaves the state as it was
    EXPECT_EQ(parseWindowState(c.text, state), c.taken);
    if (!c.taken) {
      EXPECT_EQ(state.width, 7);
    }
  }
  WindowState state;
  // Picked by its position in the table: reversed order, CR LF, no final line end, a negative y
  // and the smallest size taken, 640 by 480.
  ASSERT_TRUE(parseWindowState(cases[1].text, state));
  EXPECT_EQ(state.x, 2000);
  EXPECT_EQ(state.y, -50);
  EXPECT_EQ(state.width, 640);
  EXPECT_EQ(state.height, 480);
  EXPECT_FALSE(state.fullScreen);
}

class WindowStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running side by side apart. The directory is only
    // cleared, not created, so writing has to make it too.
    dir_ = std::filesystem::temp_directory_path() / ("vemo-state-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    // The variable is removed, not put back to an earlier value. This also runs after a skipped
    // test.
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(WindowStateFile, WrittenIntoTheConfigurationDirectoryAndReadBack) {
  const std::string path = windowStateFile();
  EXPECT_EQ(path, (dir_ / "vemo" / "window").string());
  WindowState state;
  EXPECT_FALSE(readWindowState(path, state));  // missing: the default window
  const WindowState saved{-30, 40, 1920, 1440, true};
  ASSERT_TRUE(writeWindowState(path, saved));  // makes vemo/ first
  ASSERT_TRUE(readWindowState(path, state));
  EXPECT_EQ(state.x, -30);
  EXPECT_EQ(state.y, 40);
  EXPECT_EQ(state.width, 1920);
  EXPECT_EQ(state.height, 1440);
  EXPECT_TRUE(state.fullScreen);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  // The temporary stream is closed at the end of this statement, so the damaged text is on disk
  // before the next read.
  std::ofstream(path, std::ios::trunc) << "x 1\ny 2\nwid";  // damaged: the default again
  WindowState fresh;
  EXPECT_FALSE(readWindowState(path, fresh));
  EXPECT_EQ(fresh.width, 0);
}

TEST_F(WindowStateFile, ARelativeConfigurationHomeFallsBackToHome) {
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  const char* home = std::getenv("HOME");
  // Checked before the expectation, because building a std::string from a null pointer is
  // undefined.
  if (home == nullptr || home[0] == '\0') GTEST_SKIP() << "no HOME";
  EXPECT_EQ(windowStateFile(), std::string(home) + "/.config/vemo/window");
}

}  // namespace
}  // namespace vemo
