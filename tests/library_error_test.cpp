// The whole program in-process: an error of the language library that reaches the top
// (here out of memory while the map screen waits) still ends in the critical-error report
// with the settings written.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "fixtures.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

class OutOfMemoryDisplay : public HeadlessDisplay {
 public:
  OutOfMemoryDisplay() : HeadlessDisplay("") {}
  // The first input read comes from the map screen's event wait.
  void poll(InputState&, bool) override { throw std::bad_alloc(); }
};

std::string textRow(const TextScreen& text, int row, int length) {
  std::string s;
  for (int column = 1; column <= length; ++column) s += char(text.at(column, row).ch);
  return s;
}

TEST(Program, LibraryErrorEndsInTheReportWithTheSettingsWritten) {
  testing::TempDir dir(testing::WorkingDir::Enter);
  dir.copyFromRunDir({"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"});

  Platform platform;
  OutOfMemoryDisplay display;
  display.attach(platform.screen, platform.text);
  platform.display = &display;
  const int status = runProgram(platform);

  EXPECT_NE(status, 0);
  EXPECT_EQ(textRow(platform.text, 1, 21), "Kritischer Fehler !!!");
  EXPECT_EQ(textRow(platform.text, 9, 15), "Fehlercode:  7 ");
  EXPECT_EQ(textRow(platform.text, 10, 32), "Fehlerbezeichnung: kein Speicher");
  EXPECT_EQ(fs::file_size("C1.PDT"), 128u);
}

}  // namespace
}  // namespace vemo
