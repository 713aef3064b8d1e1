// The critical-error report: the tables are closed and the settings written first, then
// the screen is cleared and the report names the last three menu entries, the error
// number and its text, and says whether everything could be saved.
#include "shell/critical.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/font8x14.h"
#include "shell/datasetup.h"
#include "shell/error_report.h"

namespace vemo {

namespace {

void clearTextScreen(TextScreen& text) {
  for (auto& cell : text.cells) cell = TextCell{' ', 0x07};
}

void showLines(ProgramState& st, const std::vector<std::string>& lines) {
  Screen& screen = st.platform.screen;
  screen.view = Viewport{};
  clearScreen(screen, 0);
  clearTextScreen(st.platform.text);
  if (st.kit.font == nullptr) setFont(st.kit, kFont8x14);
  if (st.kit.platform == nullptr) st.kit.platform = &st.platform;
  for (size_t row = 0; row < lines.size() && row < kTextRows; ++row) {
    const std::string& line = lines[row];
    for (size_t col = 0; col < line.size() && col < kTextColumns; ++col) {
      putCell(st.kit, static_cast<int>(col) + 1, static_cast<int>(row) + 1,
              static_cast<uint8_t>(line[col]), 0x07);
    }
  }
}

// In a window the report stays until the user has read it; headless, the run just ends.
void holdReport(ProgramState& st) {
  if (!st.holdReport) return;
  try {
    presentNow(st.platform);
    while (pollKey(st.platform) == 0) waitInput(st.platform);
  } catch (const CloseRequested&) {
  }
}

}  // namespace

int criticalError(ProgramState& st, int code) {
  SavedAfterError saved = saveAfterError(st);  // dataSetup(kSetupCriticalEnd)
  fillErrorTable(st.textLines);
  std::vector<std::string> lines =
      errorReportLines(code, st.lastMenuItems, st.textLines, saved.tables && saved.settings);
  if (!saved.tables) lines.push_back("Die Tabellen konnten nicht fehlerfrei geschlossen werden.");
  if (!saved.settings) lines.push_back("Die Einstellungen konnten nicht gesichert werden.");
  for (const auto& line : lines) std::fprintf(stderr, "%s\n", cp437ToUtf8(line).c_str());
  showLines(st, lines);
  holdReport(st);
  return 1;
}

}  // namespace vemo
