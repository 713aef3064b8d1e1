// Reading and writing the window's state file.
#include "platform/windowstate.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace vemo {

namespace {

// The state file is a few short lines; anything much longer is not one.
constexpr size_t kMaxStateBytes = 4096;

// The whole word must be the number: std::from_chars skips no leading blanks and takes no plus
// sign, and the comparison of `end` refuses anything left over. So "12 ", "+5" and an empty word
// all give nullopt, as does a number too large for int, which is reported through `ec`.
std::optional<int> parseNumber(std::string_view word, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// Sets the named value of `state`; false for an unknown name or an unsound value.
bool setValue(std::string_view name, std::string_view word, WindowState& state) {
  constexpr int kMinWidth = 640, kMinHeight = 480;
  // Stays empty for an unknown name, so the one test at the end covers both kinds of failure.
  std::optional<int> v;
  if (name == "x" || name == "y") {
    v = parseNumber(word, -kWindowStateMaxOffset, kWindowStateMaxOffset);
    if (v) (name == "x" ? state.x : state.y) = *v;
  } else if (name == "width") {
    v = parseNumber(word, kMinWidth, kWindowStateMaxSize);
    if (v) state.width = *v;
  } else if (name == "height") {
    v = parseNumber(word, kMinHeight, kWindowStateMaxSize);
    if (v) state.height = *v;
  } else if (name == "fullscreen") {
    v = parseNumber(word, 0, 1);
    if (v) state.fullScreen = *v == 1;
  }
  return v.has_value();
}

}  // namespace

bool parseWindowState(std::string_view text, WindowState& state) {
  if (text.size() > kMaxStateBytes) return false;
  constexpr std::string_view kNames[] = {"x", "y", "width", "height", "fullscreen"};
  unsigned seen = 0;
  WindowState parsed;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Without a final newline this lands one past the end of the text, which also ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Only the first blank separates; a second one stays in the value, and parseNumber refuses it.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, blank);
    if (!setValue(name, line.substr(blank + 1), parsed)) return false;
    // Bit i of `seen` stands for kNames[i], so a repeated name shows as a bit already set.
    for (unsigned i = 0; i < std::size(kNames); ++i) {
      if (kNames[i] != name) continue;
      if (seen & (1u << i)) return false;  // a name twice
      seen |= 1u << i;
    }
  }
  // Five names need the bits 11111, that is 31; a missing pair leaves a gap and the text is
  // refused.
  if (seen != (1u << std::size(kNames)) - 1) return false;
  // Copied only after every check, so a refused text leaves the caller's state untouched.
  state = parsed;
  return true;
}

std::string windowStateText(const WindowState& state) {
  std::ostringstream out;
  out << "x " << state.x << "\ny " << state.y << "\nwidth " << state.width << "\nheight "
      << state.height << "\nfullscreen " << (state.fullScreen ? 1 : 0) << "\n";
  return out.str();
}

std::string windowStateFile() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/vemo/window";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config/vemo/window";
  return "";
}

bool readWindowState(const std::string& path, WindowState& state) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // One byte more than the limit: a longer file then arrives as 4097 bytes and is refused for its
  // size, rather than being cut to 4096 and parsed.
  std::string text(kMaxStateBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  return parseWindowState(text, state);
}

bool writeWindowState(const std::string& path, const WindowState& state) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // The error is not looked at here: if the directory is still missing, opening the temporary
  // fails and is caught below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temporary = path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << windowStateText(state);
    // Closing flushes the buffer, so a full disk shows in fail() before the rename replaces the
    // old file.
    file.close();
    if (file.fail()) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The temporary lies in the target's directory, so the rename stays within it and the old file
  // remains until the new one is complete.
  fs::rename(temporary, target, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  return false;
}

}  // namespace vemo
