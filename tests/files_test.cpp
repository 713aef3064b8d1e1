// The DOS file layer: names without regard to case, drives, queries, directory search
// and the error numbers of failed opens.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "fixtures.h"
#include "platform/datafile.h"
#include "platform/errors.h"
#include "platform/temporaries.h"

namespace fs = std::filesystem;

namespace vemo {
namespace {

// A temporary directory made the working directory for the test:
//   karte.kte  Liste.DBF  notes  Karten/ (Sub.kte)  .hidden
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "Karten");
    for (const char* f : {"karte.kte", "Liste.DBF", "notes", "Karten/Sub.kte", ".hidden"})
      testing::writeFile(root_ / f, "x");
  }
  std::vector<std::pair<int, std::string>> search(const std::string& pattern, int attribute) {
    std::vector<std::pair<int, std::string>> out;
    DirSearch s;
    for (dirSearch(s, pattern, attribute); s.state > 0; dirSearch(s, pattern, attribute))
      out.push_back({s.attribute, s.name});
    return out;
  }
  testing::TempDir root_{testing::WorkingDir::Enter};
};

TEST_F(DosFilesTest, NamesResolveWithoutCaseAndBackslashes) {
  std::string host;
  ASSERT_EQ(resolveName("KARTE.KTE", host), 0);
  EXPECT_EQ(host, "karte.kte");
  ASSERT_EQ(resolveName("c:karten\\SUB.KTE", host), 0);
  EXPECT_EQ(host, "Karten/Sub.kte");
  ASSERT_EQ(resolveName("KARTEN\\NEU.KTE", host), 0);
  EXPECT_EQ(host, "Karten/NEU.KTE");  // a new file keeps the name as given
  ASSERT_EQ(resolveName("C:" + (root_ / "KARTEN").string(), host), 0);
  EXPECT_EQ(host, (root_ / "Karten").string());
  EXPECT_EQ(resolveName("D:\\DATEN\\LISTE.DBF", host), kErrNoSuchDrive);
  EXPECT_EQ(resolveName("", host), 64);
}

TEST_F(DosFilesTest, FileTestDrivesAndCurrentDirectory) {
  EXPECT_EQ(fileTest("LISTE.dbf"), kIsFile);
  EXPECT_EQ(fileTest("karten"), kIsDirectory);
  EXPECT_EQ(fileTest("C:"), kIsDirectory);
  EXPECT_EQ(fileTest("fehlt.txt"), kNothingThere);
  EXPECT_EQ(fileTest("fehlt\\x.txt"), kNothingThere);
  EXPECT_EQ(fileTest("A:\\X"), -kErrNoSuchDrive);
  EXPECT_EQ(currentDrive(), 3);
  EXPECT_EQ(driveError(3), 0);
  EXPECT_EQ(driveError(1), kErrNoSuchDrive);
  EXPECT_EQ(driveError(4), kErrNoSuchDrive);
  std::string expected = root_.path().string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(currentDirectory(3), expected);
  EXPECT_EQ(currentDirectory(4), "");
}

// A working directory removed under the running program: the queries answer as for an
// empty directory shown as the root, and nothing throws past the error path.
TEST_F(DosFilesTest, RemovedWorkingDirectoryAnswersWithoutThrowing) {
  fs::path gone = root_.path() / "weg";
  fs::create_directories(gone);
  fs::path back = fs::current_path();
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  fs::remove(gone);
  std::string dir = "x", host;
  EXPECT_NO_THROW(dir = currentDirectory(3));
  EXPECT_EQ(dir, "");
  EXPECT_NO_THROW(resolveName("KARTE.KTE", host));
  DirSearch s;
  EXPECT_NO_THROW(dirSearch(s, "*.*", 0));
  fs::current_path(back);
}

TEST(DosPattern, EightThreeMatching) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"karte.kte", "*.KTE", true},
      {"karte.kte", "*.*", true},
      {"notes", "*.*", true},
      {"notes", "*", true},
      {"karte.kte", "*", false},
      {"karte.kte", "KARTE?.KTE", true},
      {"karte1.kte", "KARTE?.KTE", true},
      {"karte12.kte", "KARTE?.KTE", false},
      {"liste.dbf", "*.db?", true},
      {"liste.db", "*.db?", true},
      {"liste.dbf", "*.kte", false},
      {"a.b.kte", "*.kte", true},
      {"..", "*.*", true},
      {"..", "*.kte", false},
      {"ab.txt", "A?B.TXT", false},
      {"axxbyyc.txt", "A*B*C.*", true},
      {"axxbyyd.txt", "A*B*C.*", false},
      // Many stars against a long name: found or refused in a moment, never by trying
      // every way of placing the stars.
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.txt",
       "*A*A*A*A*A*A*A*A*A*A*A*A*A*B.TXT", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab.txt",
       "*A*A*A*A*A*A*A*A*A*A*A*A*A*B.TXT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesDosPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(DosFilesTest, DirectorySearchFiltersByPatternAndAttribute) {
  using Found = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(search("*.*", 0x00),
            (Found{{0x20, "Liste.DBF"}, {0x20, "karte.kte"}, {0x20, "notes"}}));
  EXPECT_EQ(search("C:*.*", 0x10), (Found{{0x10, "."},
                                          {0x10, ".."},
                                          {0x10, "Karten"},
                                          {0x20, "Liste.DBF"},
                                          {0x20, "karte.kte"},
                                          {0x20, "notes"}}));
  EXPECT_EQ(search("*.dbf", 0x10), (Found{{0x20, "Liste.DBF"}}));
  EXPECT_EQ(search("KARTEN\\*.KTE", 0x10), (Found{{0x20, "Sub.kte"}}));
  EXPECT_EQ(search("*.xyz", 0x10), Found{});
  EXPECT_EQ(search("B:\\*.*", 0x10), Found{});
  EXPECT_EQ(search("*.*", 0x02).size(), 4u);                              // the hidden file too
  EXPECT_EQ(search("\\*.*", 0x10).front().second.front() == '.', false);  // root: no ".."
}

TEST_F(DosFilesTest, OpeningMapsFailuresToErrorNumbers) {
  DosFile f;
  EXPECT_EQ(tryOpenFile("fehlt.txt", OpenMode::Read, f), 53);
  EXPECT_EQ(tryOpenFile("fehlt\\x.txt", OpenMode::Read, f), 76);
  EXPECT_EQ(tryOpenFile("fehlt\\x.txt", OpenMode::Create, f), 76);
  EXPECT_EQ(tryOpenFile("KARTEN", OpenMode::Read, f), 70);
  EXPECT_EQ(tryOpenFile("E:\\X", OpenMode::Read, f), kErrNoSuchDrive);
  if (geteuid() != 0) {
    fs::permissions("notes", fs::perms::none);
    EXPECT_EQ(tryOpenFile("NOTES", OpenMode::Read, f), 70);
  }
  EXPECT_EQ(testing::errorOf([] { openFile("fehlt.txt", OpenMode::Read); }), 53);
  EXPECT_EQ(errorNumberOfErrno(ENOSPC), 61);
  EXPECT_EQ(errorNumberOfErrno(EMFILE), 67);
  EXPECT_EQ(errorNumberOfErrno(ENAMETOOLONG), 64);
  EXPECT_EQ(errorNumberOfErrno(EIO), 57);
}

// A file's handle is closed when its last owner goes away, and when another file is
// opened into it.
TEST_F(DosFilesTest, AFileClosesItsHandleWhenItGoesAway) {
  auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
  int first = 0, second = 0;
  {
    DosFile f = openFile("karte.kte", OpenMode::Read);
    first = ::fileno(f.handle);
    DosFile owner = std::move(f);
    EXPECT_EQ(f.handle, nullptr);
    ASSERT_EQ(tryOpenFile("notes", OpenMode::Read, f), 0);
    second = ::fileno(f.handle);
    EXPECT_TRUE(isOpen(first));
    ASSERT_EQ(tryOpenFile("Liste.DBF", OpenMode::Read, owner), 0);
    EXPECT_FALSE(isOpen(first));
  }
  EXPECT_FALSE(isOpen(second));
}

// Only a regular file (or a link to one) is opened as data, and the open never waits: a
// named pipe without a writer would block it for good, a device would never end.
TEST_F(DosFilesTest, DataFilesAreRegularFilesOnly) {
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  fs::create_symlink("/dev/zero", "zero.txt");
  fs::create_symlink("karte.kte", "link.kte");
  fs::create_symlink("nowhere", "dangling.txt");
  // The error of the data open, and of the DOS open, which refuses a directory as DOS does.
  const struct {
    const char* name;
    int error, dosError;
  } cases[] = {
      {"karte.kte", 0, 0},
      {"link.kte", 0, 0},
      {"pipe.txt", kErrNotRegularFile, kErrNotRegularFile},
      {"zero.txt", kErrNotRegularFile, kErrNotRegularFile},
      {"Karten", kErrBadFileName, kErrPermissionDenied},
      {"fehlt.txt", kErrFileNotFound, kErrFileNotFound},
      {"dangling.txt", kErrFileNotFound, kErrFileNotFound},
      {"fehlt/x.txt", kErrPathNotFound, kErrPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* stream = nullptr;
    long long size = -1;
    ASSERT_EQ(openDataStream(c.name, stream, size), c.error);
    if (c.error == 0) {
      EXPECT_EQ(size, 1);
      EXPECT_EQ(std::fgetc(stream), 'x');  // the descriptor reads as usual again
      std::fclose(stream);
    }
    DosFile f;
    EXPECT_EQ(tryOpenFile(c.name, OpenMode::Read, f), c.dosError);
    if (f.handle) closeFile(f);
  }
  // The databases' check before they are opened refuses the same.
  EXPECT_EQ(fileAccessErrorNumber("pipe.txt"), kErrNotRegularFile);
  EXPECT_EQ(fileAccessErrorNumber("zero.txt"), kErrNotRegularFile);
}

// A temporary is created only where nothing of its name is: never through a link, also
// one that leads nowhere yet, and never over a file.
TEST_F(DosFilesTest, TemporariesAreCreatedExclusivelyAndNeverThroughALink) {
  fs::create_symlink("notes", "link~vemo");
  fs::create_symlink("../planted.txt", "dangling~vemo");
  for (const char* name : {"link~vemo", "dangling~vemo", "karte.kte"}) {
    SCOPED_TRACE(name);
    errno = 0;
    EXPECT_EQ(createTemporary(name), -1);
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(testing::readFile("notes"), "x");
  EXPECT_FALSE(fs::exists("../planted.txt"));

  std::string first, second;
  const int a = createTemporaryBeside("karte.kte", first),
            b = createTemporaryBeside("karte.kte", second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ::close(a);
  ::close(b);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("karte.kte~vemo." + std::to_string(::getpid()) + ".", 0), 0u) << first;
  // Both are this process's, which keeps none between two commands: left by a killed run.
  // A temporary of a running process and names of other forms are not.
  testing::writeFile(root_ / temporaryPath("karte.kte", "1.abcdefghijkl"), "running");
  for (const char* other : {"karte.kte~vemo", "karte.kte~vemo.12.short", "x~vemo.12.ABCDEFGHIJKL"})
    testing::writeFile(root_ / other, "not ours");
  std::vector<std::string> left;
  for (const LeftTemporary& t : leftTemporaries(".")) {
    left.push_back(t.path);
    EXPECT_EQ(t.finalPath, "karte.kte");
  }
  std::sort(left.begin(), left.end());
  std::vector<std::string> made{first, second};
  std::sort(made.begin(), made.end());
  EXPECT_EQ(left, made);
}

TEST_F(DosFilesTest, RandomRecordsAreCreatedReadAndWrittenInPlace) {
  DosFile f = openFile("NEU.PDT", OpenMode::Random);
  const uint8_t second[4] = {1, 2, 3, 4};
  writeRecord(f, 2, 4, second);
  uint8_t buf[4];
  EXPECT_EQ(readRecord(f, 1, 4, buf), 4u);  // the gap before record 2 reads as zeros
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(readRecord(f, 2, 4, buf), 4u);
  EXPECT_EQ(buf[3], 4);
  EXPECT_EQ(readRecord(f, 3, 4, buf), 0u);
  closeFile(f);
  EXPECT_TRUE(fs::exists("NEU.PDT"));
  EXPECT_EQ(fs::file_size("NEU.PDT"), 8u);
  DosFile again = openFile("neu.pdt", OpenMode::Random);  // keeps what is there
  EXPECT_EQ(readRecord(again, 2, 4, buf), 4u);
  EXPECT_EQ(buf[1], 2);
  closeFile(again);
}

}  // namespace
}  // namespace vemo
