// Where the program works: the directory rule, the shipped data folder beside the
// program, the first start's copy of the place table, the read-only files taken from the
// shipped folder, and the data versions that tell of newer shipped data.
#include "shell/workdir.h"

#include <gtest/gtest.h>

#include "data/dataversion.h"
#include "data/tablestore.h"
#include "fixtures.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::WorkingDir;
using testing::writeFile;

// The rule gets the current directory, the --dir name and both environment values as arguments, so
// the test changes neither the environment nor the process's directory. The order is: a named
// directory, unchanged even if relative; the current one if it holds the place table in either
// spelling; an absolute XDG_DATA_HOME plus vemo; then the home directory.
TEST(WorkdirTest, DirectoryRule) {
  TempDir withData, withLowerCase, without;
  writeFile(withData / "C1.MDB", "x");
  writeFile(withLowerCase / "c1.mdb", "x");
  const std::string xdg = "/xdg/data", home = "/home/anna";
  struct Case {
    const char* what;
    std::string current, named, xdgDataHome, expected;
  } cases[] = {
      {"holds C1.MDB", withData.path(), "", xdg, withData.path()},
      {"holds c1.mdb", withLowerCase.path(), "", xdg, withLowerCase.path()},
      {"--dir wins over C1.MDB here", withData.path(), "/else/where", xdg, "/else/where"},
      {"--dir without C1.MDB here", without.path(), "rel/dir", "", "rel/dir"},
      {"XDG_DATA_HOME set", without.path(), "", xdg, "/xdg/data/vemo"},
      {"XDG_DATA_HOME unset", without.path(), "", "", "/home/anna/.local/share/vemo"},
      {"XDG_DATA_HOME relative", without.path(), "", "rel", "/home/anna/.local/share/vemo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(workingDirectoryFor({c.current, c.named, c.xdgDataHome, home}), c.expected) << c.what;
  }
}

// Two layouts are found: share/vemo beside the program, as in build/vemo, and share/vemo one level
// above its bin directory, as in usr/bin/vemo. The program files are never created, so the answer
// depends on the path and the data folders alone.
TEST(WorkdirTest, ShippedFolderOfABuildAndOfAnInstall) {
  TempDir root;
  fs::create_directories(root / "build/share/vemo");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/vemo");
  fs::create_directories(root / "bare/share/vemo");  // without the place table
  writeFile(root / "build/share/vemo/C1.MDB", "x");
  writeFile(root / "usr/share/vemo/C1.MDB", "x");
  EXPECT_EQ(shippedDataDirFor((root / "build/vemo").string()),
            (root / "build/share/vemo").string());
  EXPECT_EQ(shippedDataDirFor((root / "usr/bin/vemo").string()),
            (root / "usr/share/vemo").string());
  // The folder exists but does not count without C1.MDB; an empty string means that none was
  // found.
  EXPECT_EQ(shippedDataDirFor((root / "bare/vemo").string()), "");
}

// A shipped folder with the three data files the first start concerns.
struct Shipped {
  TempDir dir;
  Shipped() {
    // Each file has its own text, so reading a copy back tells which file it came from.
    writeFile(dir / "C1.MDB", "shipped places");
    writeFile(dir / "VEMO3HLP.MDB", "shipped help");
    writeFile(dir / "STANDARD.KTE", "shipped map");
  }
};

TEST(WorkdirTest, FirstStartCopiesOnlyThePlaceTableAndNeverOverwrites) {
  Shipped shipped;
  TempDir home(WorkingDir::Enter);
  const fs::path made = home / "data/vemo";
  // Neither data nor data/vemo exists yet, so both levels have to be made. An empty result means
  // success, otherwise it is not empty.
  ASSERT_EQ(enterWorkingDirectory(made.string(), shipped.dir.path().string()), "");
  EXPECT_EQ(fs::current_path(), made);
  EXPECT_EQ(readFile(made / "C1.MDB"), "shipped places");
  EXPECT_NE(fs::status(made / "C1.MDB").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(fs::exists(made / "VEMO3HLP.MDB"));  // read from the shipped folder
  EXPECT_FALSE(fs::exists(made / "C1.PDT"));        // the program makes it
  // One entry in all: this also rules out a copy of STANDARD.KTE, which is not checked by name.
  EXPECT_EQ(std::distance(fs::directory_iterator(made), fs::directory_iterator()), 1);

  writeFile(made / "C1.MDB", "the user's places");
  // Written after the user's table, so a rule that copies whenever the shipped file is the later
  // one would fail here.
  writeFile(shipped.dir / "C1.MDB", "newer shipped places");
  ASSERT_EQ(enterWorkingDirectory(made.string(), shipped.dir.path().string()), "");
  EXPECT_EQ(readFile(made / "C1.MDB"), "the user's places");

  // A plain file in the middle of the path makes creating the directory fail whatever rights the
  // test runs with.
  writeFile(home / "blocker", "a file where the directory would be");
  EXPECT_NE(enterWorkingDirectory((home / "blocker/vemo").string(), shipped.dir.path().string()),
            "");
}

// The lookup goes from the working directory, ignoring case, to the shipped folder, and otherwise
// gives the name back.
TEST(WorkdirTest, ReadOnlyFilesFromTheWorkingDirectoryElseShipped) {
  Shipped shipped;
  TempDir work(WorkingDir::Enter);
  Platform platform;
  EXPECT_EQ(readDataFile(platform, "VEMO3HLP.MDB"), "VEMO3HLP.MDB");  // no shipped folder
  platform.shippedDataDir = shipped.dir.path().string();
  EXPECT_EQ(readDataFile(platform, "VEMO3HLP.MDB"), (shipped.dir / "VEMO3HLP.MDB").string());
  EXPECT_EQ(readDataFile(platform, "VEMO3.FNT"), "VEMO3.FNT");  // in neither: reported here
  // A directory cannot be read as a table, yet its name is enough to win over the shipped file,
  // and the result has the spelling found on disk.
  fs::create_directory("vemo3hlp.mdb");  // a copy of its own, even a broken one, is used
  EXPECT_EQ(readDataFile(platform, "VEMO3HLP.MDB"), "vemo3hlp.mdb");
  // The shipped folder does hold STANDARD.KTE, but a name with a directory in it is not looked up
  // there; only its backslash is turned into a slash.
  EXPECT_EQ(readDataFile(platform, "MAPS\\STANDARD.KTE"), "MAPS/STANDARD.KTE");  // not a bare name
}

// The shipped table stays at version 200 while the copy changes. Only a copy with a lower version
// makes the shipped data newer: 100 does, an equal 200 does not, and neither does a copy without a
// version.
TEST(WorkdirTest, NewerShippedDataByVersion) {
  TempDir shipped, work(WorkingDir::Enter);
  createDatabase((shipped / "C1.MDB").string(), {"DORTE"});
  setDataVersion((shipped / "C1.MDB").string(), 200);
  Platform platform;
  platform.shippedDataDir = shipped.path().string();
  struct Case {
    int copy;
    bool newer;
  } cases[] = {{100, true}, {200, false}, {300, false}, {kNoDataVersion, false}};
  for (const Case& c : cases) {
    // Starting from a new database keeps the version of the previous case from showing up in the
    // one that sets none.
    fs::remove("C1.MDB");
    createDatabase("C1.MDB", {"DORTE"});
    if (c.copy != kNoDataVersion) setDataVersion("C1.MDB", c.copy);
    EXPECT_EQ(dataVersionOf("C1.MDB"), c.copy);
    EXPECT_EQ(shippedDataIsNewer(platform), c.newer) << "copy at " << c.copy;
  }
  // An unreadable copy gives the same answer as one without a version, so no newer data is
  // announced for it.
  writeFile("C1.MDB", "not a database");
  EXPECT_EQ(dataVersionOf("C1.MDB"), kNoDataVersion);
  EXPECT_FALSE(shippedDataIsNewer(platform));
}

}  // namespace
}  // namespace vemo
