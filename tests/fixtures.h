// Fixtures the unit tests share: a temporary directory of one test (its working
// directory too, where the program's files are opened), the error number a call raises,
// colour counts on the screen, and reading and writing whole files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/screen.h"

namespace vemo::testing {

namespace fs = std::filesystem;

// The whole file as bytes; "" when it cannot be read.
inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with exactly these bytes.
inline void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << p;
}

enum class WorkingDir { Keep, Enter };

// A fresh, empty directory named after the process, the running test and a count, so
// that tests running side by side never share one; removed with all it holds when the
// object goes. With WorkingDir::Enter it is the working directory for that time.
class TempDir {
 public:
  explicit TempDir(WorkingDir wd = WorkingDir::Keep) {
    static int made = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vemo_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    if (test) name += std::string("_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised test names
    path_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
    if (wd == WorkingDir::Enter) {
      previous_ = fs::current_path();
      fs::current_path(path_);
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }
  // Copies files of the built run directory (the bundled data) in.
  void copyFromRunDir(std::initializer_list<const char*> names) const {
    for (const char* name : names) fs::copy_file(fs::path(VEMO_RUN_DIR) / name, path_ / name);
  }

 private:
  fs::path path_, previous_;
};

// The error number `f` raises through raiseError, or 0 when it returns normally.
template <class F>
int errorOf(F&& f) {
  try {
    f();
  } catch (const CriticalError& e) {
    return e.code;
  }
  return 0;
}

// How many pixels of the screen (or of the inclusive rectangle) have the colour.
inline int countColour(const Screen& s, uint8_t colour) {
  int n = 0;
  for (uint8_t p : s.pixels) n += p == colour;
  return n;
}
inline int countColour(const Screen& s, uint8_t colour, Rect r) {
  int n = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) n += s.pixels[pixelIndex(x, y)] == colour;
  return n;
}

}  // namespace vemo::testing
