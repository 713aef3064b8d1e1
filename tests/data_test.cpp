// The data files the build puts into the run directory: the map font's layout and
// glyphs, and the help topics as the help viewer reads them through the "MThema" index.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "data/tablestore.h"
#include "fixtures.h"
#include "platform/cp437.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

const fs::path kRunDir = VEMO_RUN_DIR;

// The characters become unsigned bytes, so a column byte such as 0xFF compares as 255 whether or
// not char is signed.
std::vector<uint8_t> readFont() {
  const std::string bytes = testing::readFile(kRunDir / "VEMO3.FNT");
  return {bytes.begin(), bytes.end()};
}

// Codes start at 32 and take four bytes after the unused first one: 'A' (65) is at 1 + 4 * 33 =
// 133. There is no bounds check, so a code below 32 or a short file reads outside the vector.
std::array<uint8_t, 4> glyph(const std::vector<uint8_t>& font, uint8_t code) {
  size_t at = 1 + 4 * size_t(code - 32);
  return {font[at], font[at + 1], font[at + 2], font[at + 3]};
}

class MapFontFile : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no glyph is looked up in an empty
  // font.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kRunDir / "VEMO3.FNT")) << "VEMO3.FNT not built in " << kRunDir;
    font = readFont();
  }
  std::vector<uint8_t> font;
};

TEST_F(MapFontFile, HasOneByteUnusedAndFourColumnBytesPerCode) {
  // 1 + 4 * 224 = 897 bytes cover the codes 32 to 255. The ASSERT stops the test before glyph()
  // could index a shorter file.
  ASSERT_EQ(font.size(), 897u);
  EXPECT_EQ(font[0], 0);
  EXPECT_EQ(glyph(font, ' '), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(MapFontFile, GlyphsDecodeAsDrawn) {
  // 'A' in rows 1-6: ".#." "#.#" "#.#" "###" "#.#" "#.#", bit 7 = top row.
  EXPECT_EQ(glyph(font, 'A'), (std::array<uint8_t, 4>{0x3E, 0x48, 0x3E, 0x00}));
  // Full block and the upper half block.
  EXPECT_EQ(glyph(font, 219), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  // With bit 7 as the top row, 0xF0 sets the upper four of eight rows.
  EXPECT_EQ(glyph(font, 223), (std::array<uint8_t, 4>{0xF0, 0xF0, 0xF0, 0xF0}));
  // Descenders reach the bottom row, capitals leave it free.
  auto usesBottomRow = [&](uint8_t c) {
    for (uint8_t b : glyph(font, c))
      if (b & 1) return true;
    return false;
  };
  for (char c : std::string("gjpqy")) EXPECT_TRUE(usesBottomRow(uint8_t(c))) << c;
  // Q is not in this list, so its tail may use the bottom row.
  for (char c : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ"))
    EXPECT_FALSE(usesBottomRow(uint8_t(c))) << c;
}

TEST_F(MapFontFile, NameCharactersHaveDistinctGlyphs) {
  // Each char of the string picks one glyph, so the text has to be in the one-byte code page; in
  // UTF-8 an umlaut would be two chars.
  std::string chars =
      cp("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
         "ÄÖÜäöüßéèáàç.-/()'");
  std::set<std::array<uint8_t, 4>> seen;
  for (char c : chars) {
    auto g = glyph(font, static_cast<uint8_t>(c));
    EXPECT_NE(g, (std::array<uint8_t, 4>{0, 0, 0, 0})) << cp437ToUtf8(std::string(1, c));
    EXPECT_TRUE(seen.insert(g).second) << "same glyph again: " << cp437ToUtf8(std::string(1, c));
  }
}

const char* const kTopics[] = {"Hauptmenu", "OrteMenu",     "KarteMenu", "DateiMenu",
                               "OrtSuchen", "Ortaussuchen", "Parameter", "Farben"};

class HelpDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kRunDir / "VEMO3HLP.MDB")) << "VEMO3HLP.MDB not built in " << kRunDir;
    open(store, (kRunDir / "VEMO3HLP.MDB").string(), "HelpText", Layout::HelpLine, 3);
    setIndex(store, 3, "MThema");
  }
  // gtest also runs this when SetUp failed, so closeAll can meet a store in which nothing was
  // opened.
  void TearDown() override { closeAll(store); }

  // The topic's messages in "MThema" order, as the viewer loads them; checks ZEILE.
  std::vector<std::string> topicLines(const std::string& topic) {
    std::vector<std::string> lines;
    // For a topic that is absent the seek lands on another topic or at the end, and the result is
    // empty.
    seekGe(store, 3, topic);
    HelpLine row;
    while (!eof(store, 3)) {
      retrieve(store, 3, row);
      if (trimmedText(row.THEMA) != topic) break;
      // The size is taken before the push, so the first row must have ZEILE 1; a gap or a repeated
      // number fails here.
      EXPECT_EQ(row.ZEILE, static_cast<int>(lines.size()) + 1) << topic;
      lines.push_back(trimmedText(row.HELPMSG));
      moveNext(store, 3);
    }
    return lines;
  }
  TableStore store;
};

TEST_F(HelpDatabase, EveryTopicRunsInLineOrderToItsEndMark) {
  for (const char* topic : kTopics) {
    std::vector<std::string> lines = topicLines(topic);
    // An ASSERT, because lines.back() below needs at least one line.
    ASSERT_GE(lines.size(), 11u) << topic;
    EXPECT_EQ(lines.back(), "XXXXX") << topic;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_NE(lines[i].substr(0, 5), "XXXXX") << topic << " line " << i + 1;
  }
}

TEST_F(HelpDatabase, EmphasisIsUsedAndEndsWithinItsLine) {
  for (const char* topic : kTopics) {
    int emphasised = 0;
    for (const std::string& line : topicLines(topic)) {
      // Looking at the last start mark is enough: if "\s70" follows it, no emphasis is open at the
      // end of the line.
      size_t red = line.rfind("\\s74");
      if (red == std::string::npos) continue;
      ++emphasised;
      EXPECT_NE(line.find("\\s70", red), std::string::npos) << topic << ": " << cp437ToUtf8(line);
    }
    // Without this count the test would pass on topics that have no emphasis at all.
    EXPECT_GT(emphasised, 0) << topic;
  }
}

}  // namespace
}  // namespace vemo
