// The settings record's bytes and the settings file: layout, round trip, reserved bytes,
// short and missing files.
#include "state/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "fixtures.h"
#include "platform/errors.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

using testing::errorOf;
using testing::readFile;
using testing::writeFile;

// Every byte value 0..126 at its own offset: decoding and encoding must give it back.
std::string distinctRecord() {
  // Each byte is i * 37 + 11 modulo 256: 11, 48, 85 and so on, and offset 7 wraps from 270 to 14.
  // As 37 is odd, no value repeats within 256 offsets, so a byte moved to another offset shows up.
  std::string r(kSettingsLength, 0);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(i * 37 + 11);
  return r;
}

// The leading :: reaches GoogleTest, because plain testing means vemo::testing here.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Only the path is set; the file does not exist until a test or the code under test creates it.
  void SetUp() override { pdt = (dir / "C1.PDT").string(); }
  testing::TempDir dir;
  std::string pdt;
};

TEST(SettingsRecord, RoundTripByteForByte) {
  std::string r = distinctRecord();
  // Equality needs every byte of the record to survive in ProgramSettings, reserved ones too, not
  // just the named fields.
  SettingsBytes b = encodeSettings(decodeSettings(r));
  EXPECT_EQ(std::string(b.begin(), b.end()), r);
}

TEST(SettingsRecord, FieldsAtTheirOffsets) {
  ProgramSettings s = defaultSettings();
  s.homeNorth = 55.3f;
  s.colourSea = 0x0102;
  s.showNeighbours = -2;
  setText(s.lastMapFile, "KARTE.KTE");
  setText(s.printResolution, "300");
  s.printerPort = 3;
  s.markerScale = 0x1234;
  SettingsBytes b = encodeSettings(s);
  // Numbers are stored low byte first: 55.3f is 0x425d3333, so 33 comes first and 42 last.
  EXPECT_EQ(std::string(b.data() + 4, 4), std::string("\x33\x33\x5d\x42", 4));  // 55.3f
  EXPECT_EQ(std::string(b.data() + 18, 2), std::string("\x02\x01", 2));
  // Texts fill their field with spaces: 9 characters and 21 spaces make the 30 cells from offset
  // 40.
  EXPECT_EQ(std::string(b.data() + 40, 30), "KARTE.KTE" + std::string(21, ' '));
  // This field is 32 bits wide, so -2 takes four bytes, fe ff ff ff; the colours and the marker
  // scale take two.
  EXPECT_EQ(std::string(b.data() + 74, 4), std::string("\xfe\xff\xff\xff", 4));
  EXPECT_EQ(std::string(b.data() + 80, 3), "300");
  // The explicit length is needed, as a string built from the literal alone would end before the
  // zero byte.
  EXPECT_EQ(std::string(b.data() + 83, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(std::string(b.data() + 89, 2), std::string("\x34\x12", 2));
  EXPECT_EQ(std::string(b.data() + 91, 30), ";" + std::string(29, ' '));
}

TEST(SettingsRecord, ShortRecordTakesTheRestFromTheDefaults) {
  ProgramSettings d = defaultSettings();
  std::string r = distinctRecord();
  ProgramSettings s = decodeSettings(r.substr(0, 20));  // up to and with colourRivers
  SettingsBytes b = encodeSettings(s);
  SettingsBytes db = encodeSettings(d);
  EXPECT_EQ(std::string(b.data(), 20), r.substr(0, 20));
  // The 20 bytes given and the 107 from the defaults make up the whole record of 127.
  EXPECT_EQ(std::string(b.data() + 20, 107), std::string(db.data() + 20, 107));
  EXPECT_EQ(decodeSettings("").markerScale, 108);
}

TEST(SettingsRecord, Defaults) {
  ProgramSettings d = defaultSettings();
  EXPECT_EQ(d.markerScale, 108);
  EXPECT_EQ(d.showNeighbours, 1);
  EXPECT_EQ(d.roundPlz, 0);
  EXPECT_EQ(d.countHits, 0);
  EXPECT_EQ(d.printerPort, 1);
  // getText keeps the padding, so an unset resolution is three spaces; trimmedText below drops it.
  EXPECT_EQ(getText(d.printResolution), "   ");
  EXPECT_EQ(trimmedText(d.lastMapFile), "STANDARD.KTE");
  EXPECT_EQ(trimmedText(d.delimiterText), ";");
  // Every map colour is a palette index, and land, sea and borders differ.
  for (int c : {d.colourBorders, d.colourSea, d.colourRivers, d.colourLand, d.colourPlaces,
                d.colourRoads, d.colourText, d.colourPlacesHighlighted, d.colourFilePlaces,
                d.colourFilePlacesHighlighted}) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 15);
  }
  EXPECT_NE(d.colourLand, d.colourSea);
  EXPECT_NE(d.colourLand, d.colourBorders);
  EXPECT_NE(d.colourSea, d.colourBorders);
  EXPECT_NE(d.colourPlaces, d.colourLand);
  EXPECT_NE(d.colourText, d.colourPlaces);  // a name is never lost in its own disc
  EXPECT_NE(d.colourText, d.colourLand);
}

TEST_F(SettingsFileTest, MissingFileIsCreatedEmptyAndGivesDefaults) {
  ProgramSettings s = readSettingsFile(pdt);
  EXPECT_TRUE(fs::exists(pdt));
  EXPECT_EQ(fs::file_size(pdt), 0u);
  EXPECT_EQ(encodeSettings(s), encodeSettings(defaultSettings()));
  writeSettingsFile(pdt, s);
  std::string bytes = readFile(pdt);
  // The file is one byte longer than the 127-byte record; that last byte is zero when there was no
  // earlier content to keep.
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes[127], 0);
}

TEST_F(SettingsFileTest, RewriteKeepsReservedAndPaddingBytes) {
  // The 128th byte is not part of the encoded record, so a value other than zero shows whether a
  // rewrite keeps it.
  std::string original = distinctRecord() + "\x5a";
  writeFile(pdt, original);
  ProgramSettings s = readSettingsFile(pdt);
  s.colourSea = 3;
  s.markerScale = 54;
  writeSettingsFile(pdt, s);
  std::string bytes = readFile(pdt);
  ASSERT_EQ(bytes.size(), 128u);
  std::string expected = original;
  // Just these four bytes may change: both fields are two bytes, low byte first, so 54 becomes 54,
  // 0 at offsets 89 and 90.
  expected[18] = 3, expected[19] = 0, expected[89] = 54, expected[90] = 0;
  EXPECT_EQ(bytes, expected);
}

TEST_F(SettingsFileTest, ShortFileKeepsWhatItHas) {
  writeFile(pdt, distinctRecord().substr(0, 50));
  ProgramSettings s = readSettingsFile(pdt);
  // Offset 49 is the last byte in the file and lies inside the map name at 40 to 69, so even a
  // field cut in the middle keeps the bytes it has. The marker scale at 89 is past the cut and
  // takes its default.
  EXPECT_EQ(encodeSettings(s)[49], distinctRecord()[49]);
  EXPECT_EQ(s.markerScale, 108);
  writeSettingsFile(pdt, s);
  EXPECT_EQ(readFile(pdt).size(), 128u);
}

// A disk that fills up during the write (here a file-size limit) fails with "disk full"
// and leaves the old record whole, with no temporary file beside it.
TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFile) {
  std::string old = distinctRecord() + "Z";
  writeFile(pdt, old);
  // The size limit holds for a whole process and a lowered hard limit cannot simply be raised
  // again, so the write runs in a child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit; when it is ignored, the write call
    // returns an error instead, which the code under test can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is less than the 128 of a settings file, so the write cannot complete.
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Stays 0 if the write raises no error, which then fails the parent's comparison of the exit
    // status.
    int code = 0;
    try {
      writeSettingsFile(pdt, defaultSettings());
    } catch (const CriticalError& e) {
      code = e.code;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kErrDiskFull);
  EXPECT_EQ(readFile(pdt), old);
  // One entry in the directory means that C1.PDT is alone there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A write leaves no temporary behind and touches no other file beside the settings, not
// even names like those of a temporary ("C1.PDT." and six letters or digits).
TEST_F(SettingsFileTest, WriteLeavesNoTemporaryAndOtherFilesAlone) {
  for (const char* name : {"C1.PDT.a1B2c3", "C1.PDT.backup", "C1.PDT.201912"})
    testing::writeFile(dir / name, "x");
  writeSettingsFile(pdt, defaultSettings());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  // A directory is listed in no particular order, so the names are sorted before the comparison;
  // digits come before small letters.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"C1.PDT", "C1.PDT.201912", "C1.PDT.a1B2c3",
                                             "C1.PDT.backup"}));
}

TEST_F(SettingsFileTest, FileErrors) {
  std::string noDir = (dir / "missing" / "C1.PDT").string();
  // Reading creates a missing file but not a missing directory.
  EXPECT_EQ(errorOf([&] { readSettingsFile(noDir); }), 76);
  EXPECT_EQ(errorOf([&] { writeSettingsFile(noDir, defaultSettings()); }), 76);
  EXPECT_EQ(errorOf([&] { readSettingsFile(dir.path().string()); }), 64);  // a directory
  // On Linux each write to /dev/full fails as if the disk had no space left.
  EXPECT_EQ(errorOf([&] { writeSettingsFile("/dev/full", defaultSettings()); }), 61);
}

}  // namespace
}  // namespace vemo
